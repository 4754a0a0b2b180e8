/*
 * Answers questions about block devices from the links and small attribute files that sysfs and
 * udev keep. `blockDeviceName` turns a mount source into the name that `isRemovableDevice` and
 * `wholeDisks` look up, while `isRotationalDevice` starts from a device number. Callers pass the
 * sysfs or label folder to search. What cannot be read ends as an empty result or no value, so
 * callers must be ready for "unknown".
 */
#include "platform/block_device.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/atomic_file.hpp"
#include "platform/file_path.hpp"

namespace velmora {
namespace {

// sysfs reports every attribute file as one page long.
constexpr std::size_t largestAttributeBytes = 8192;

// The result points into `path` and must not outlive it.
std::string_view lastComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// udev writes a byte that may not appear in a link name (a space, a slash) as \xNN.
std::string decodeHexEscapes(std::string_view name) {
    std::string decoded;
    decoded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "My\x20Disk" becomes "My Disk": 2 * 16 + 0 = 32, a space. The length test makes sure all
        // four characters are there; a backslash that starts no complete escape is copied as it
        // stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hexValue(name[i + 2]) >= 0 && hexValue(name[i + 3]) >= 0) {
            decoded += static_cast<char>(hexValue(name[i + 2]) * 16 + hexValue(name[i + 3]));
            i += 3;
        } else {
            decoded += name[i];
        }
    }
    return decoded;
}

// The attribute's text ends with a newline, so only its first character is compared. Anything but
// 0 or 1 gives no value, which lets callers look elsewhere.
std::optional<bool> readFlag(const std::string& path) {
    const auto text = readSmallFile(path, largestAttributeBytes);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    if ((*text)[0] == '0') {
        return false;
    }
    if ((*text)[0] == '1') {
        return true;
    }
    return std::nullopt;
}

// Whether a sysfs device folder lies below a USB host ("usb1", "usb2", ...). A disk there can be
// unplugged even when its media is fixed: USB hard disks and SSDs report "removable" as 0.
bool isOnUsbBus(const std::string& deviceFolder) {
    // Entries in the class folder are links into the device tree, and the USB host shows up only
    // in the resolved path.
    const auto resolved = resolvedPath(deviceFolder);
    if (!resolved) {
        return false;
    }
    std::string_view rest = *resolved;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // "usb1" matches, "usb1x" does not. The length test keeps out a bare "usb", in which the
        // search for a non-digit would find nothing either.
        if (component.size() > 3 && component.starts_with("usb") &&
            component.find_first_not_of("0123456789", 3) == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A name that passes is joined to a folder as a single path component; ".." or a slash would lead
// somewhere else.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

std::string blockDeviceName(std::string_view source) {
    // Sources such as "tmpfs" or a network share have no block device. The empty name they get is
    // turned down by `isPlainName` in the lookups.
    if (!source.starts_with("/dev/")) {
        return {};
    }
    // A source like "/dev/mapper/home" is usually a link to the kernel's own name, such as
    // "/dev/dm-0", and that is the name sysfs uses.
    if (const auto resolved = resolvedPath(std::string(source))) {
        return std::string(lastComponent(*resolved));
    }
    return std::string(lastComponent(source));
}

std::optional<bool> isRemovableDevice(std::string_view name, const std::string& blockClassFolder) {
    if (!isPlainName(name)) {
        return std::nullopt;
    }
    const std::string device = blockClassFolder + "/" + std::string(name);
    // The bus is asked first, because the flag of a USB hard disk would already answer no.
    if (isOnUsbBus(device)) {
        return true;
    }
    if (const auto flag = readFlag(device + "/removable")) {
        return flag;
    }
    // A partition has no flag of its own; its disk is the folder above it in sysfs.
    if (::access((device + "/partition").c_str(), F_OK) == 0) {
        // The system follows the link to the partition's folder before it applies "..", so for
        // sda1 this reads the flag of sda and does not look in the class folder.
        return readFlag(device + "/../removable");
    }
    return std::nullopt;
}

std::optional<bool> isRotationalDevice(std::uint64_t device, const std::string& numberFolder) {
    // Folders here are named by device number, such as "8:1" for major 8 and minor 1.
    const std::string folder =
        numberFolder + "/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    if (const auto flag = readFlag(folder + "/queue/rotational")) {
        return flag;
    }
    // A partition has no queue of its own; its disk is the folder above it in sysfs.
    if (::access((folder + "/partition").c_str(), F_OK) == 0) {
        return readFlag(folder + "/../queue/rotational");
    }
    return std::nullopt;
}

namespace {

std::vector<std::string> folderNames(const std::string& path) {
    std::vector<std::string> names;
    const auto close = [](DIR* d) { ::closedir(d); };
    std::unique_ptr<DIR, decltype(close)> folder(::opendir(path.c_str()), close);
    // A folder that cannot be opened gives no names, which `wholeDisks` takes to mean that nothing
    // lies beneath the device.
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        if (isPlainName(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}

}  // namespace

std::vector<std::string> wholeDisks(std::string_view name, const std::string& blockClassFolder) {
    std::vector<std::string> disks;
    if (!isPlainName(name)) {
        return disks;
    }
    // Stacked device-mapper layers (encryption over LVM) are a few devices in all; the bound
    // keeps a malformed sysfs from looping.
    constexpr int mostDevices = 256;
    // Devices still to be looked at. With dm-1 over dm-0 over sda2, each layer is replaced by its
    // slaves until sda2, which has none, yields its disk sda.
    std::vector<std::string> pending{std::string(name)};
    for (int step = 0; !pending.empty() && step < mostDevices; ++step) {
        const std::string device = std::move(pending.back());
        pending.pop_back();
        std::string folder = blockClassFolder;
        folder += '/';
        folder += device;
        if (auto slaves = folderNames(folder + "/slaves"); !slaves.empty()) {
            pending.insert(pending.end(), slaves.begin(), slaves.end());
            continue;
        }
        std::string disk = device;
        if (::access((folder + "/partition").c_str(), F_OK) == 0) {
            // For sda1 this is the folder of sda in the device tree, whose last component is the
            // disk's name. If it cannot be resolved, only this device is left out.
            const auto parent = resolvedPath(folder + "/..");
            if (!parent) {
                continue;
            }
            disk = std::string(lastComponent(*parent));
        }
        // Two partitions of one disk, or two layers over the same device, lead to the same name,
        // which is listed once.
        if (std::find(disks.begin(), disks.end(), disk) == disks.end()) {
            disks.push_back(std::move(disk));
        }
    }
    // `readdir` promises no order; sorting gives the same list for the same disks.
    std::sort(disks.begin(), disks.end());
    return disks;
}

std::unordered_map<std::string, std::string> labelsByDevice(const std::string& labelFolder) {
    std::unordered_map<std::string, std::string> labels;
    const auto close = [](DIR* d) { ::closedir(d); };
    std::unique_ptr<DIR, decltype(close)> folder(::opendir(labelFolder.c_str()), close);
    if (folder == nullptr) {
        return labels;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        char target[PATH_MAX];
        const ssize_t length =
            ::readlinkat(::dirfd(folder.get()), entry->d_name, target, sizeof target);
        // `readlinkat` adds no NUL and cuts a long target without an error, so a result that fills
        // the buffer may be incomplete and is skipped.
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
            continue;
        }
        // The target reads like "../../sda1", and only its last component is needed, so the device
        // itself is not opened.
        const std::string_view device =
            lastComponent(std::string_view(target, static_cast<std::size_t>(length)));
        if (isPlainName(device)) {
            // `emplace` keeps the label already stored when a second link leads to the same
            // device.
            labels.emplace(std::string(device), decodeHexEscapes(name));
        }
    }
    return labels;
}

}  // namespace velmora
