/*
 * Finds how many bytes the mounted file systems and swap partitions take, and which of them belong
 * to the startup disk rather than to a person. The list is gathered once from the mount table and
 * the swaps file, and the other functions work on the list they are handed. A swap entry carries
 * its device as its path, so searches by mount point pass over it.
 */
#include "engine/system/volume_usage.hpp"

#include <algorithm>
#include <array>
#include <sstream>

#include "platform/atomic_file.hpp"
#include "platform/block_device.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora::VolumeUsage {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view dataVolumePath = "/System/Volumes/Data";

// /proc/swaps is one line per swap area; this is far beyond any system's.
constexpr std::size_t largestSwapsBytes = std::size_t{1024} * 1024;

constexpr std::array userDataFolders = {"/home"sv, "/media"sv, "/run/media"sv, "/mnt"sv, "/srv"sv};

// Both paths standardized.
bool isAtOrBelow(std::string_view path, std::string_view folder) {
    // The character after the folder must be a slash, so "/homework" is not below "/home"; "/" is
    // a case of its own because it already ends in one. Equal paths are settled first, so the
    // index stays inside the path.
    return path == folder ||
           (path.starts_with(folder) && (folder == "/" || path[folder.size()] == '/'));
}

// Compares whole disks, not partitions, so two partitions of one disk match. One common disk is
// enough, and a mount with no known disk shares none.
bool sharesADisk(const Mounted& a, const Mounted& b) {
    return std::any_of(a.disks.begin(), a.disks.end(), [&](const std::string& disk) {
        return std::find(b.disks.begin(), b.disks.end(), disk) != b.disks.end();
    });
}

bool holdsUserData(const Mounted& mount, std::string_view homeVolume) {
    return mount.path == homeVolume ||
           std::any_of(userDataFolders.begin(), userDataFolders.end(),
                       [&](std::string_view folder) { return isAtOrBelow(mount.path, folder); });
}

// The mount point of the listed volume that holds `home`: the longest one at or above it.
std::string_view volumeHolding(std::string_view home, std::span<const Mounted> mounted) {
    std::string_view best;
    for (const Mounted& mount : mounted) {
        // With "/" and "/home" mounted, "/home/ann" fits both and the longer "/home" wins. The
        // result is a view into the list, empty when nothing fits.
        if (!mount.isSwap && isAtOrBelow(home, mount.path) && mount.path.size() > best.size()) {
            best = mount.path;
        }
    }
    return best;
}

}  // namespace

std::vector<Mounted> parseSwaps(std::string_view text) {
    std::vector<Mounted> swaps;
    // "Filename Type Size Used Priority" after a header line; sizes in KiB. A name with a space
    // is written "\040", so fields split at blanks.
    for (std::size_t lineStart = text.find('\n'); lineStart < text.size();) {
        // The position rests on a newline here, at first the header's, so the header is never
        // parsed. A text without a newline does not enter the loop.
        ++lineStart;
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        std::istringstream line{std::string(text.substr(lineStart, lineEnd - lineStart))};
        lineStart = lineEnd;
        std::string name;
        std::string type;
        std::uint64_t kibibytes = 0;
        // A line that is cut short or has no readable size fails the extraction and is skipped.
        if (line >> name >> type >> kibibytes && type == "partition" && name.starts_with("/dev/")) {
            // 2048 KiB becomes 2,097,152 bytes. The disks stay empty, since the text does not tell
            // them.
            swaps.push_back(Mounted{name, name, saturatingProduct(kibibytes, 1024), {}, true});
        }
    }
    return swaps;
}

std::vector<Mounted> mounted(const MountSystem& system) {
    std::vector<Mounted> result;
    for (const MountEntry& mount : readLocalDiskMounts(system)) {
        if (const auto space = system.space(mount)) {
            result.push_back(
                Mounted{mount.mountPoint, mount.source, space->usedBytes,
                        wholeDisks(blockDeviceName(mount.source), system.blockClassFolder)});
        }
    }
    // When the swaps file cannot be read, the mounts are still returned, without swap.
    if (const auto swaps = readSmallFile(system.swapsPath, largestSwapsBytes)) {
        for (Mounted& swap : parseSwaps(*swaps)) {
            // Filled in here because the parser sees only text; without its disks a swap partition
            // would never match the startup disk.
            swap.disks = wholeDisks(blockDeviceName(swap.device), system.blockClassFolder);
            result.push_back(std::move(swap));
        }
    }
    return result;
}

std::optional<std::int64_t> usedBytes(std::string_view root, std::span<const Mounted> mounted) {
    const std::string path = standardizedPath(root);
    if (path == "/") {
        // Stays empty until a mount matches, which keeps "no such mount" apart from a mount with 0
        // bytes used.
        std::optional<std::int64_t> total;
        for (const Mounted& mount : mounted) {
            if (!mount.isSwap && (mount.path == "/" || mount.path == dataVolumePath)) {
                total = saturatingAdd(total.value_or(0), mount.used);
            }
        }
        return total;
    }
    const auto found = std::find_if(mounted.begin(), mounted.end(), [&](const Mounted& mount) {
        return !mount.isSwap && mount.path == path;
    });
    if (found == mounted.end()) {
        return std::nullopt;
    }
    return found->used;
}

std::vector<const Mounted*> systemVolumeMounts(std::span<const Mounted> mounted,
                                               std::string_view home) {
    std::vector<const Mounted*> volumes;
    const auto startup = std::find_if(mounted.begin(), mounted.end(), [](const Mounted& mount) {
        return !mount.isSwap && mount.path == "/";
    });
    // Without a mount at "/" there is no startup disk to compare with, so nothing is listed.
    if (startup == mounted.end()) {
        return volumes;
    }
    const std::string homePath = standardizedPath(home);
    // With no home path, no volume counts as holding it, and only the fixed folders mark people's
    // files.
    const std::string_view homeVolume =
        homePath.empty() ? std::string_view() : volumeHolding(homePath, mounted);
    for (const Mounted& mount : mounted) {
        // The path test also drops a second mount at "/". Swap is judged by its disk alone, as its
        // device path says nothing about people's files. With "/" and "/boot" on one disk, "/boot"
        // is listed, but a "/home" there is not.
        if (&mount != &*startup && mount.path != "/" && sharesADisk(mount, *startup) &&
            (mount.isSwap || !holdsUserData(mount, homeVolume))) {
            volumes.push_back(&mount);
        }
    }
    return volumes;
}

std::vector<Mounted> systemVolumes(std::string_view root, std::span<const Mounted> mounted,
                                   std::string_view home) {
    std::vector<Mounted> volumes;
    // The root is standardized before the comparison; a scan of anything but "/" gets no system
    // volumes.
    if (standardizedPath(root) != "/") {
        return volumes;
    }
    for (const Mounted* mount : systemVolumeMounts(mounted, home)) {
        // An empty partition has nothing to account for.
        if (mount->used > 0) {
            // Copied, so the result does not depend on the caller's list staying alive.
            volumes.push_back(*mount);
        }
    }
    return volumes;
}

}  // namespace velmora::VolumeUsage
