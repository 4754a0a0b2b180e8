#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Finds the installed application that an identifier (such as "org.gnome.Nautilus") names and
// gives its display name. Implementations are called from several threads at once.
class ApplicationLookup {
  public:
    virtual ~ApplicationLookup() = default;

    // The display name of the installed application with this identifier; nothing when no such
    // application is installed or the identifier cannot name one.
    virtual std::optional<std::string> applicationName(std::string_view identifier) const = 0;
};

// Answers from desktop entries: `<identifier>.desktop` in each applications folder in order, the
// first that exists deciding; its `Name=` in the [Desktop Entry] group is the display name. An
// entry marked `Hidden=true` counts as removed. Identifiers that are empty, contain "/" or a NUL
// byte are answered with nothing without touching the disk. Files are only read, never run.
class DesktopEntryLookup final : public ApplicationLookup {
  public:
    explicit DesktopEntryLookup(std::vector<std::string> applicationFolders);

    // $XDG_DATA_HOME/applications, then <each of $XDG_DATA_DIRS>/applications.
    static DesktopEntryLookup fromDataFolders(const std::string& dataHome,
                                              const std::vector<std::string>& dataDirs);

    std::optional<std::string> applicationName(std::string_view identifier) const override;

    // The `Name=` value of a desktop entry's text, escapes decoded; nothing when the [Desktop
    // Entry] group has no Name or says Hidden=true.
    static std::optional<std::string> nameFromDesktopEntry(std::string_view text);

  private:
    std::vector<std::string> folders_;
};

}  // namespace velmora
