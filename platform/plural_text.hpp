#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// The plural categories a language's rules can choose (CLDR): English uses `one` and `other`,
// other languages up to all six.
enum class PluralCategory { zero, one, two, few, many, other };

// The category that `language`'s plural rules (ICU) choose for `count`; `other` for a language
// ICU does not know.
PluralCategory pluralCategory(std::string_view language, std::int64_t count);

// The English forms of a text that names a count: "%1 item" and "%1 items". Both must be
// literals (static storage); "%1" is the count, "%2" to "%9" further values.
struct PluralForms {
    std::string_view one;
    std::string_view other;
};

// The form of `forms` that the plural rules of the texts' language choose for `count`, looked up
// so a translation can replace it, with "%1" filled with `shownCount` (the count as the caller
// formats it, with the locale's grouping) and "%2" onwards with `values`. The rules are those of
// the language the texts are written in, not of the user's locale: English forms under a locale
// without a singular would otherwise say "1 items".
std::string pluralText(std::int64_t count, PluralForms forms, std::string_view shownCount,
                       std::initializer_list<std::string_view> values = {});

}  // namespace velmora
