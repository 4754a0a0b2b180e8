/*
 * Reads the kernel's mount table, reduces it to local disks and measures the space on them. Text
 * goes through parseMountInfo, which turns each line into an entry, and then localDiskMounts,
 * which drops network, FUSE and device-less mounts and repeats of one file system. Sizes are asked
 * for separately, by path or for a table entry; the latter first confirms that the entry's mount
 * is still in place. Failures come back as an empty list or no value.
 */
#include "platform/mount_table.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "platform/atomic_file.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

// A host running many containers has thousands of mounts; this is far beyond that.
constexpr std::size_t largestMountTableBytes = std::size_t{64} * 1024 * 1024;

using namespace std::string_view_literals;

// Types are compared whole, so a variant such as "nfs4" needs its own entry beside "nfs".
constexpr std::array networkTypes = {
    "nfs"sv, "nfs4"sv, "cifs"sv,      "smb3"sv,   "smbfs"sv, "ncpfs"sv, "9p"sv,
    "afs"sv, "ceph"sv, "glusterfs"sv, "lustre"sv, "davfs"sv, "coda"sv,  "orangefs"sv,
};

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes space, tab, newline and backslash in these fields as \ooo.
std::string decodeOctalEscapes(std::string_view field) {
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte: \040 gives 0 * 64 + 4 * 8 +
        // 0 = 32, a space, and \377 gives 255. Anything else, including a backslash too near the
        // end, is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] <= '3' &&
            isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2]) &&
            isOctalDigit(field[i + 3])) {
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0'));
            // The loop's own step passes the backslash, so only the three digits are skipped here.
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

// The views point into `line`, which must outlive them. Runs of spaces yield no empty fields, so
// positions count only real ones.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

// The whole text must be digits that fit 32 bits: "8" passes, while "", "8a" and "4294967296"
// fail.
bool parseNumber(std::string_view text, std::uint32_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<MountEntry> parseLine(std::string_view line) {
    const auto fields = splitFields(line);
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type,
    // source, super options.
    const auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
    // The number of optional fields varies, so type and source are found from the "-". With one
    // optional field it stands at index 7, type at 8 and source at 9. A missing "-" leaves a
    // distance of 0 to the end and fails the last test.
    if (fields.size() < 6 || separator - fields.begin() < 6 || fields.end() - separator < 3) {
        return std::nullopt;
    }
    MountEntry entry;
    std::uint32_t mountId = 0;
    if (!parseNumber(fields[0], mountId)) {
        return std::nullopt;
    }
    entry.mountId = mountId;
    const std::string_view device = fields[2];
    const auto colon = device.find(':');
    if (colon == std::string_view::npos ||
        !parseNumber(device.substr(0, colon), entry.deviceMajor) ||
        !parseNumber(device.substr(colon + 1), entry.deviceMinor)) {
        return std::nullopt;
    }
    entry.root = decodeOctalEscapes(fields[3]);
    entry.mountPoint = decodeOctalEscapes(fields[4]);
    entry.type = decodeOctalEscapes(separator[1]);
    entry.source = decodeOctalEscapes(separator[2]);
    return entry;
}

bool isNetworkType(std::string_view type) {
    return std::find(networkTypes.begin(), networkTypes.end(), type) != networkTypes.end();
}

// "fuseblk" mounts can have a /dev/ source, so the source test alone would let them through.
bool isFuseType(std::string_view type) {
    return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (auto entry = parseLine(text.substr(start, end - start))) {
            entries.push_back(std::move(*entry));
        }
        start = end + 1;
    }
    return entries;
}

bool isLocalDiskMount(const MountEntry& entry) {
    // Must come before the type tests, so that a root on overlay, which has no device node, is
    // still kept.
    if (entry.mountPoint == "/") {
        return true;
    }
    return !isNetworkType(entry.type) && !isFuseType(entry.type) &&
           entry.source.starts_with("/dev/");
}

std::vector<MountEntry> localDiskMounts(std::span<const MountEntry> entries) {
    std::vector<MountEntry> kept;
    std::unordered_map<std::string, std::size_t> indexOfMountPoint;
    for (const MountEntry& entry : entries) {
        if (!isLocalDiskMount(entry)) {
            continue;
        }
        // Looked up before the device test: a later mount on a listed mount point overwrites that
        // slot, keeping its position, even when both share a device.
        if (const auto hidden = indexOfMountPoint.find(entry.mountPoint);
            hidden != indexOfMountPoint.end()) {
            kept[hidden->second] = entry;
            continue;
        }
        const bool sameFileSystemListed =
            std::any_of(kept.begin(), kept.end(), [&](const MountEntry& listed) {
                return listed.deviceMajor == entry.deviceMajor &&
                       listed.deviceMinor == entry.deviceMinor;
            });
        // With 8:1 on /, 8:2 on /home and 8:1 again on /srv, the first two are kept and /srv is
        // dropped.
        if (sameFileSystemListed && entry.mountPoint != "/") {
            continue;
        }
        // The size before the push is the new entry's index; it stays valid because nothing is
        // ever removed from `kept`.
        indexOfMountPoint.emplace(entry.mountPoint, kept.size());
        kept.push_back(entry);
    }
    return kept;
}

namespace {

FileSystemSpace spaceOf(const struct statvfs& info) {
    // Block counts are in units of f_frsize; f_bsize stands in when that is zero.
    const std::uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    FileSystemSpace space;
    space.totalBytes = saturatingProduct(info.f_blocks, unit);
    space.availableBytes = saturatingProduct(info.f_bavail, unit);
    // Free blocks include those reserved for privileged users, so used plus available can be less
    // than the total. With 1000 blocks, 200 free and 150 available, 800 count as used. More free
    // than total gives 0 instead of wrapping round.
    space.usedBytes =
        saturatingProduct(info.f_blocks >= info.f_bfree ? info.f_blocks - info.f_bfree : 0, unit);
    space.isReadOnly = (info.f_flag & ST_RDONLY) != 0;
    return space;
}

}  // namespace

// Measures whatever file system the path leads to now, without comparing it to a table entry as
// mountedSpace does.
std::optional<FileSystemSpace> fileSystemSpace(const std::string& mountPoint) {
    struct statvfs info {};
    if (::statvfs(mountPoint.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return spaceOf(info);
}

std::optional<FileSystemSpace> mountedSpace(const MountEntry& mount) {
    // One descriptor for both questions, so the sizes come from the mount that was checked even
    // if the mount changes in between.
    const FileDescriptor folder(
        ::open(mount.mountPoint.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    // Opening with O_PATH needs no read permission on the folder itself; a mount point that is now
    // a link or not a folder fails here.
    if (!folder) {
        return std::nullopt;
    }
    struct statx status {};
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so the path is not
    // looked up again.
    if (::statx(folder.get(), "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_MNT_ID, &status) != 0) {
        return std::nullopt;
    }
    // The mount's own number where the kernel gives it (a btrfs subvolume's files carry a device
    // number of their own, not the table's); the device numbers otherwise.
    const bool sameMount = (status.stx_mask & STATX_MNT_ID) != 0 && mount.mountId != 0
                               ? status.stx_mnt_id == mount.mountId
                               : status.stx_dev_major == mount.deviceMajor &&
                                     status.stx_dev_minor == mount.deviceMinor;
    if (!sameMount) {
        return std::nullopt;
    }
    struct statvfs info {};
    if (::fstatvfs(folder.get(), &info) != 0) {
        return std::nullopt;
    }
    return spaceOf(info);
}

std::vector<MountEntry> readLocalDiskMounts(const MountSystem& system) {
    const auto text = readSmallFile(system.mountInfoPath, largestMountTableBytes);
    if (!text) {
        return {};
    }
    // Entries own their strings, so they remain valid after `text` is gone.
    return localDiskMounts(parseMountInfo(*text));
}

}  // namespace velmora
