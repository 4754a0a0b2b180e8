#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// Every user-facing text of the engine and the catalogue passes through here, so that a
// translation can replace it. English is the source; `english` must have static storage
// (a literal), and the returned view is valid for the life of the process.
std::string_view localized(std::string_view english);

// The language of the texts `localized` returns (a BCP 47 tag): "en" while English is the only
// table. Plural rules are those of this language, whatever the user's locale.
std::string_view textLanguage();

// A localized text with its placeholders "%1" to "%9" replaced by `values` in one pass, so a
// value that itself contains "%2" is left as it is. A translation may reorder the placeholders;
// one without a value is dropped.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values);

// A text kept as its English source, with the value for its "%1", until it is shown: every text
// is translated at that one moment, in the language of that moment, wherever it was made.
// `english` must have static storage (a literal); `value` is already displayable.
struct SourceText {
    std::string_view english;
    std::string value;  // used only when `takesValue`
    bool takesValue = false;

    // A text shown exactly as it is in every language, such as a name.
    static SourceText verbatim(std::string text) { return {"%1", std::move(text), true}; }

    bool operator==(const SourceText&) const = default;
};

// The text as shown now: looked up whole, its "%1" filled with the value.
std::string shownText(const SourceText& text);

}  // namespace velmora
