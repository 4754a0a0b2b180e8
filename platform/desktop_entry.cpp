/*
 * Parses grouped "key=value" text into the lines of one main group and answers lookups from those
 * lines. Parsing checks the format and stores raw values; escapes are decoded later by the typed
 * getters, so one stored value can be read as a string, a list or a flag. Localized getters try a
 * list of locales from most to least specific and take the first line that matches. Separate
 * helpers split a command line into arguments and read the user's locale from the environment.
 */
#include "platform/desktop_entry.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/atomic_file.hpp"

namespace velmora {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // The carriage return is dropped at the end only, which lets text with CR LF line ends parse
    // like text with plain LF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool isKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// "de_DE.UTF-8@euro" → "de_DE@euro": the encoding never decides which value is meant.
std::string withoutEncoding(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return std::string(locale);
    }
    const auto at = locale.find('@', dot);
    std::string result(locale.substr(0, dot));
    if (at != std::string_view::npos) {
        result.append(locale.substr(at));
    }
    return result;
}

// The locales to try, most specific first; the unlocalized value comes after them.
std::vector<std::string> localeCandidates(std::string_view locale) {
    const std::string plain = withoutEncoding(locale);
    if (plain.empty() || plain == "C" || plain == "POSIX") {
        return {};
    }
    const auto at = plain.find('@');
    const std::string modifier = at == std::string::npos ? std::string() : plain.substr(at);
    // Without an "@" or "_" the position is `npos`, which as a length takes the whole text: for
    // "de" both `langCountry` and `lang` are "de".
    const std::string langCountry = plain.substr(0, at);
    const auto underscore = langCountry.find('_');
    const std::string lang = langCountry.substr(0, underscore);
    std::vector<std::string> candidates;
    const auto add = [&](std::string candidate) {
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
            candidates.push_back(std::move(candidate));
        }
    };
    // A locale without a country skips the first two steps: "sr@latin" gives "sr@latin", then
    // "sr".
    if (underscore != std::string::npos && !modifier.empty()) {
        add(langCountry + modifier);
    }
    if (underscore != std::string::npos) {
        add(langCountry);
    }
    if (!modifier.empty()) {
        add(lang + modifier);
    }
    add(lang);
    return candidates;
}

// Decodes the escapes of a string value; with `splitList`, also "\;" and splits at every other
// ";" (an empty last item, from a closing ";", is dropped).
std::vector<std::string> decoded(std::string_view value, bool splitList) {
    // As a list, "a;;b\;c;" gives "a", an empty item and "b;c": empty items in the middle stay,
    // and the closing ";" adds none.
    std::vector<std::string> items;
    std::string current;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (splitList && c == ';') {
            items.push_back(std::move(current));
            // A moved-from string has no specified content, so it is emptied before the next item
            // is gathered.
            current.clear();
            continue;
        }
        // A backslash as the very last character has nothing to pair with and is kept as it is.
        if (c != '\\' || i + 1 == value.size()) {
            current.push_back(c);
            continue;
        }
        const char next = value[i + 1];
        switch (next) {
            case 's':
                current.push_back(' ');
                break;
            case 'n':
                current.push_back('\n');
                break;
            case 't':
                current.push_back('\t');
                break;
            case 'r':
                current.push_back('\r');
                break;
            case '\\':
                current.push_back('\\');
                break;
            case ';':
                // Outside a list "\;" is no escape, so the backslash stays in front of the
                // semicolon.
                if (!splitList) {
                    current.push_back('\\');
                }
                current.push_back(';');
                break;
            default:
                current.push_back('\\');
                current.push_back(next);
                break;
        }
        // Steps over the second character of the pair, so that an escaped backslash followed by
        // "n" gives a backslash and "n", not a line break.
        ++i;
    }
    // A value that is not a list gives exactly one item, even when it is empty. `string` and
    // `localeString` call `front()` on the result and depend on this.
    if (!splitList || !current.empty()) {
        items.push_back(std::move(current));
    }
    return items;
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text, std::string_view group) {
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    DesktopEntry entry;
    bool sawMainGroup = false;
    bool sawAnyGroup = false;
    bool inMainGroup = false;
    std::set<std::string, std::less<>> groups;
    // Holds the locale as written, with its encoding. "Name[de]" and "Name[de.UTF-8]" therefore do
    // not count as a repeat; both are stored under "de", and `find` returns the earlier one.
    std::set<std::pair<std::string, std::string>> keysInGroup;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        // A last line without a line break leaves `text` empty, which ends the loop.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // The comparison counts as 1 when the closing bracket is there: "[A]" has 3
            // characters, so 3 - 1 - 1 = 1 is taken. A lone "[" gives an empty name, which is
            // refused below.
            const std::string_view name = line.substr(1, line.size() - 1 - (line.back() == ']'));
            if (line.back() != ']' || name.empty() || name.find_first_of("[]") != name.npos) {
                entry.wellFormed_ = false;
                // Entries under a broken header must not be added to the main group that came
                // before it.
                inMainGroup = false;
                continue;
            }
            const bool isMain = name == group;
            // The name is recorded first, whatever the second test says. `sawAnyGroup` still
            // speaks of the headers before this one, so that test fails a text whose first group
            // is not the main one.
            if (!groups.emplace(name).second || (!sawAnyGroup && !isMain)) {
                entry.wellFormed_ = false;
            }
            sawAnyGroup = true;
            // A repeated main group adds nothing: its first appearance is the entry.
            inMainGroup = isMain && !sawMainGroup;
            // Has to come after `inMainGroup` is set; the other way round, the first main group
            // would look like a repeated one.
            sawMainGroup = sawMainGroup || isMain;
            // Keys need to be unique within their own group only.
            keysInGroup.clear();
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || !sawAnyGroup) {
            entry.wellFormed_ = false;
            continue;
        }
        std::string_view key = trimmed(line.substr(0, equals));
        std::string_view locale;
        const auto open = key.find('[');
        if (open != std::string_view::npos) {
            // Refuses an empty locale: "Name[]" has its bracket at 4 and 6 characters, and 4 + 2 >
            // 5. "Name[d]" has 7, and 6 > 6 is false, so it passes with the locale "d".
            if (key.back() != ']' || open + 2 > key.size() - 1) {
                entry.wellFormed_ = false;
                continue;
            }
            locale = key.substr(open + 1, key.size() - open - 2);
            key = key.substr(0, open);
        }
        // A key such as "X_Y" marks the text as badly formed, but its line is still stored and can
        // be looked up. An empty key is not stored.
        if (key.empty() || !std::all_of(key.begin(), key.end(), isKeyCharacter)) {
            entry.wellFormed_ = false;
        }
        if (!keysInGroup.emplace(std::string(key), std::string(locale)).second) {
            entry.wellFormed_ = false;
            continue;
        }
        if (inMainGroup && !key.empty()) {
            // The encoding is cut here because lookups compare against locales that have theirs
            // cut as well.
            entry.lines_.push_back({std::string(key), withoutEncoding(locale),
                                    std::string(trimmed(line.substr(equals + 1)))});
        }
    }
    if (!sawMainGroup) {
        return std::nullopt;
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::readFile(const std::string& path) {
    const std::optional<std::string> text = readSmallFile(path, maxFileBytes, LastLink::follow);
    return text ? parse(*text) : std::nullopt;
}

// Scans in file order, so the first of several equal lines wins. The pointer reaches into `lines_`
// and is valid no longer than this object is.
const DesktopEntry::Line* DesktopEntry::find(std::string_view key, std::string_view locale) const {
    const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.key == key && line.locale == locale;
    });
    return found == lines_.end() ? nullptr : &*found;
}

const DesktopEntry::Line* DesktopEntry::findLocalized(std::string_view key,
                                                      std::string_view locale) const {
    for (const auto& candidate : localeCandidates(locale)) {
        if (const Line* line = find(key, candidate)) {
            return line;
        }
    }
    return find(key, {});
}

std::optional<std::string> DesktopEntry::rawValue(std::string_view key,
                                                  std::string_view locale) const {
    // No fallback here: "de_DE.UTF-8" finds a line for "de_DE", but not one for "de".
    const Line* line = find(key, withoutEncoding(locale));
    return line ? std::optional<std::string>(line->value) : std::nullopt;
}

std::optional<std::string> DesktopEntry::string(std::string_view key) const {
    const Line* line = find(key, {});
    return line ? std::optional<std::string>(decoded(line->value, false).front()) : std::nullopt;
}

std::optional<std::string> DesktopEntry::localeString(std::string_view key,
                                                      std::string_view locale) const {
    const Line* line = findLocalized(key, locale);
    return line ? std::optional<std::string>(decoded(line->value, false).front()) : std::nullopt;
}

std::optional<std::vector<std::string>> DesktopEntry::stringList(std::string_view key) const {
    const Line* line = find(key, {});
    return line ? std::optional<std::vector<std::string>>(decoded(line->value, true))
                : std::nullopt;
}

std::optional<std::vector<std::string>> DesktopEntry::localeStringList(
    std::string_view key, std::string_view locale) const {
    const Line* line = findLocalized(key, locale);
    return line ? std::optional<std::vector<std::string>>(decoded(line->value, true))
                : std::nullopt;
}

std::optional<bool> DesktopEntry::boolean(std::string_view key) const {
    const Line* line = find(key, {});
    if (line == nullptr) {
        return std::nullopt;
    }
    // Compares the raw value, and case counts: "True" gives nothing.
    if (line->value == "true" || line->value == "1") {
        return true;
    }
    if (line->value == "false" || line->value == "0") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> execArguments(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    // Kept apart from `current` being empty, so that a pair of quotes with nothing inside still
    // gives an empty argument. Quotes do not end an argument either: a"b c"d is the single
    // argument "ab cd".
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                // Takes the escaped character and moves past it, so an escaped quote does not
                // close the argument. Before other characters the backslash is kept, as it is
                // outside quotes.
                current.push_back(exec[++i]);
            } else {
                current.push_back(c);
            }
        } else if (c == ' ' || c == '\t') {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
        } else if (c == '"') {
            quoted = true;
            inArgument = true;
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    // The last argument has no space behind it to end it. Text that is empty or all spaces gives
    // an empty list, not a missing one.
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::string messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            const std::string_view locale(value);
            // The first variable with a value ends the search, even when it is "C", so LC_ALL=C
            // hides LANG. "C.UTF-8" is returned unchanged, and `localeCandidates` gives no
            // candidates for it.
            return locale == "C" || locale == "POSIX" ? std::string() : std::string(locale);
        }
    }
    return {};
}

}  // namespace velmora
