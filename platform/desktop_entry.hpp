#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The [Desktop Entry] group of a desktop entry file (the `.desktop` files that describe
// applications, autostart items and links). Only reads: nothing here runs an entry.
//
// The text is lines of four kinds: blank, comments ("#"), group headers ("[Name]") and entries
// ("Key=Value", spaces around "=" ignored). A key may carry a locale, "Name[de_DE@euro]".
// Values are kept as written and decoded when asked for, by the type the caller reads them as.
class DesktopEntry {
  public:
    // Nothing when the text holds a NUL byte or has no [Desktop Entry] group. A file that breaks
    // the format elsewhere (another group first, a line of no kind, a key twice) still gives its
    // main group; `isWellFormed` tells. Of a key written twice the first counts. Other files of
    // the same format name their main group otherwise (`group`, without brackets).
    static std::optional<DesktopEntry> parse(std::string_view text,
                                             std::string_view group = "Desktop Entry");

    // Desktop entries are small; anything larger is not one.
    static constexpr std::size_t maxFileBytes = std::size_t{256} * 1024;

    // The entry in a regular file of at most `maxFileBytes`. Links are followed (exported entries
    // are often links into the package that owns them); the file is opened without blocking, so a
    // FIFO or device is refused rather than waited on. Nothing when missing, unreadable, not a
    // regular file, too large or not an entry.
    static std::optional<DesktopEntry> readFile(const std::string& path);

    // True when the whole text keeps the format: [Desktop Entry] is the first group (comments
    // and blank lines may come before it), every line is of one of the four kinds, keys use only
    // A-Z, a-z, 0-9 and "-", and no group or key (with its locale) appears twice.
    bool isWellFormed() const { return wellFormed_; }

    // The value exactly as written (spaces around it removed). `key` is the bare key; `locale`
    // the text between the brackets, empty for the unlocalized value.
    std::optional<std::string> rawValue(std::string_view key, std::string_view locale = {}) const;

    // The value with the escapes \s \n \t \r \\ decoded; any other backslash is kept as written.
    std::optional<std::string> string(std::string_view key) const;

    // The value for `locale` (as in LC_MESSAGES: lang_COUNTRY.ENCODING@MODIFIER), falling back
    // from lang_COUNTRY@MODIFIER to lang_COUNTRY, lang@MODIFIER, lang and the unlocalized value.
    // The encoding is ignored on both sides. Decoded as `string`.
    std::optional<std::string> localeString(std::string_view key, std::string_view locale) const;

    // A list separated by ";" (a last ";" is optional); "\;" is a semicolon inside an item.
    // Items decoded as `string`; an empty value gives an empty list.
    std::optional<std::vector<std::string>> stringList(std::string_view key) const;
    std::optional<std::vector<std::string>> localeStringList(std::string_view key,
                                                             std::string_view locale) const;

    // "true" or "false" (and the older "1" or "0"); nothing for any other value.
    std::optional<bool> boolean(std::string_view key) const;

  private:
    struct Line {
        std::string key;
        std::string locale;  // without its encoding
        std::string value;
    };

    const Line* find(std::string_view key, std::string_view locale) const;
    const Line* findLocalized(std::string_view key, std::string_view locale) const;

    std::vector<Line> lines_;
    bool wellFormed_ = true;
};

// The arguments of an Exec value as `string` gives it: split at spaces, an argument in double
// quotes kept whole, with \" \` \$ \\ inside the quotes standing for the character. Nothing
// when a quote is left open. Field codes ("%f", "%U", ...) are kept as they stand.
std::optional<std::vector<std::string>> execArguments(std::string_view exec);

// The locale that localized values are chosen for: the first of $LC_ALL, $LC_MESSAGES and $LANG
// that is set and not empty; empty for none, "C" or "POSIX".
std::string messagesLocale();

}  // namespace velmora
