#include "platform/application_lookup.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/desktop_entry.hpp"

namespace velmora {
namespace {

// Desktop entries are small; anything larger is not one.
constexpr std::size_t maxEntryBytes = std::size_t{256} * 1024;

enum class ReadResult { missing, read, unusable };

// Reads a regular file (links followed: entries are often links into other packages). Opened
// without blocking, so a FIFO or a device named like an entry is refused instead of waited on.
ReadResult readEntry(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return ReadResult::missing;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > maxEntryBytes) {
        ::close(fd);
        return ReadResult::unusable;
    }
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got < 0) {
            ::close(fd);
            return ReadResult::unusable;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    ::close(fd);
    return ReadResult::read;
}

}  // namespace

DesktopEntryLookup::DesktopEntryLookup(std::vector<std::string> applicationFolders)
    : folders_(std::move(applicationFolders)) {}

DesktopEntryLookup DesktopEntryLookup::fromDataFolders(const std::string& dataHome,
                                                       const std::vector<std::string>& dataDirs) {
    std::vector<std::string> folders;
    folders.push_back(dataHome + "/applications");
    for (const auto& dir : dataDirs) {
        folders.push_back(dir + "/applications");
    }
    return DesktopEntryLookup(std::move(folders));
}

std::optional<std::string> DesktopEntryLookup::applicationName(std::string_view identifier) const {
    if (identifier.empty() || identifier.find('/') != std::string_view::npos ||
        identifier.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string text;
    for (const auto& folder : folders_) {
        std::string path = folder;
        path.push_back('/');
        path.append(identifier);
        path.append(".desktop");
        const ReadResult result = readEntry(path, text);
        if (result == ReadResult::missing) {
            continue;
        }
        // The first entry with this identifier shadows the ones in later folders.
        return result == ReadResult::read ? nameFromDesktopEntry(text) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntryLookup::nameFromDesktopEntry(std::string_view text) {
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(text);
    if (!entry || entry->boolean("Hidden") == true) {
        return std::nullopt;
    }
    std::optional<std::string> name = entry->string("Name");
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return name;
}

}  // namespace velmora
