#include "platform/login_item.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/atomic_file.hpp"
#include "platform/desktop_entry.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

// An autostart entry is a few hundred bytes; anything far larger is not ours to parse.
constexpr std::size_t maxEntryBytes = std::size_t{64} * 1024;

std::string ownExecutable() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

}  // namespace

namespace detail {

std::string execArgument(std::string_view argument) {
    // First the quoting of the Exec key itself...
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    // ...then the escapes every string value of the file goes through.
    std::string value;
    for (const char c : quoted) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            default:
                value += c;
        }
    }
    return value;
}

std::string autostartEntry(std::string_view executable) {
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Velmora\n"
        "Exec=";
    entry += execArgument(executable);
    entry += ' ';
    entry += autostartArgument;
    entry +=
        "\n"
        "Icon=velmora\n"
        "Terminal=false\n";
    return entry;
}

std::string loginExecutable(std::string_view own, std::string_view installed) {
    std::string program(installed);
    if (program.starts_with('/') && ::access(program.c_str(), X_OK) == 0) {
        return program;
    }
    return std::string(own);
}

}  // namespace detail

std::string_view installedProgram() {
    return VELMORA_INSTALLED_PROGRAM;
}

LoginItem::LoginItem(std::string autostartFolder, std::string applicationId, std::string executable)
    : autostartFolder_(std::move(autostartFolder)),
      applicationId_(std::move(applicationId)),
      executable_(std::move(executable)) {}

LoginItem LoginItem::forThisProgram() {
    return LoginItem(configHome() + "/autostart", std::string(programId),
                     detail::loginExecutable(ownExecutable(), installedProgram()));
}

std::string LoginItem::entryPath() const {
    return autostartFolder_ + "/" + applicationId_ + ".desktop";
}

LoginItemStatus LoginItem::status() const {
    const std::optional<std::string> contents = readStoreFile(entryPath(), maxEntryBytes);
    if (!contents) {
        return LoginItemStatus::notRegistered;
    }
    // The desktop skips an entry it cannot read as a whole, as it skips a hidden one.
    // GNOME's session settings switch an entry off with their own key instead of Hidden.
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(*contents);
    if (!entry || !entry->isWellFormed() || entry->boolean("Hidden") == true ||
        entry->boolean("X-GNOME-Autostart-enabled") == false) {
        return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

bool LoginItem::exists() const {
    struct stat info {};
    return ::lstat(entryPath().c_str(), &info) == 0;
}

bool LoginItem::registerItem() const {
    if (executable_.empty() || executable_.front() != '/') {
        return false;
    }
    return writeStoreFile(entryPath(), detail::autostartEntry(executable_));
}

bool LoginItem::followThisProgram() const {
    if (executable_.empty()) {
        return false;
    }
    const std::optional<std::string> contents = readStoreFile(entryPath(), maxEntryBytes);
    const std::optional<DesktopEntry> entry =
        contents ? DesktopEntry::parse(*contents) : std::nullopt;
    const std::optional<std::string> exec = entry ? entry->string("Exec") : std::nullopt;
    const auto arguments = exec ? execArguments(*exec) : std::nullopt;
    if (!arguments || arguments->size() != 2 || arguments->front() == executable_) {
        return false;
    }
    // Only an entry exactly as the program wrote it: one the user turned off or changed in any
    // way (their own command, a delay, keys of their own) is theirs and stays as it is.
    if (*contents != detail::autostartEntry(arguments->front())) {
        return false;
    }
    return registerItem();
}

bool LoginItem::unregister() const {
    // An autostart folder that leads into another account's folder holds nothing of ours.
    if (!isOwnFolder(autostartFolder_)) {
        return !exists();
    }
    return ::unlink(entryPath().c_str()) == 0 || errno == ENOENT;
}

}  // namespace velmora
