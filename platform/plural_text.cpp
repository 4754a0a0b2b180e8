/*
 * Turns a count into a plural category through ICU's rules for a language, and uses that category
 * to pick one of a text's two forms before its placeholders are filled. Both public functions go
 * through categoryWith, which asks the rules for a keyword and maps it to the enum; when no rules
 * could be made, it answers `other` instead of failing. pluralCategory builds its rules on each
 * call, while pluralText keeps the set from its first call, so a later change of the text language
 * does not reach it.
 */
#include "platform/plural_text.hpp"

#include <memory>
#include <string>
#include <vector>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include "platform/localized.hpp"

namespace velmora {
namespace {

std::unique_ptr<icu::PluralRules> rulesFor(std::string_view language) {
    UErrorCode status = U_ZERO_ERROR;
    // A view need not end in a null byte, which Locale's constructor relies on, so the name is
    // copied into a string first.
    const icu::Locale locale(std::string(language).c_str());
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return rules;
}

PluralCategory categoryNamed(const icu::UnicodeString& keyword) {
    std::string name;
    keyword.toUTF8String(name);
    constexpr std::pair<std::string_view, PluralCategory> names[] = {
        {"zero", PluralCategory::zero}, {"one", PluralCategory::one},
        {"two", PluralCategory::two},   {"few", PluralCategory::few},
        {"many", PluralCategory::many},
    };
    for (const auto& [keywordName, category] : names) {
        if (name == keywordName) {
            return category;
        }
    }
    return PluralCategory::other;
}

PluralCategory categoryWith(const icu::PluralRules* rules, std::int64_t count) {
    if (rules == nullptr) {
        return PluralCategory::other;
    }
    // ICU's integer overload takes an int32_t; a double holds every count a disk can have exactly.
    return categoryNamed(rules->select(static_cast<double>(count)));
}

}  // namespace

PluralCategory pluralCategory(std::string_view language, std::int64_t count) {
    const auto rules = rulesFor(language);
    return categoryWith(rules.get(), count);
}

std::string pluralText(std::int64_t count, PluralForms forms, std::string_view shownCount,
                       std::initializer_list<std::string_view> values) {
    // Made once: select() is const and safe to call from several threads.
    static const std::unique_ptr<icu::PluralRules> rules = rulesFor(textLanguage());
    const PluralCategory category = categoryWith(rules.get(), count);
    // The English table has two forms; every category but `one` takes the plural.
    const std::string_view text =
        localized(category == PluralCategory::one ? forms.one : forms.other);
    std::vector<std::string_view> filled{shownCount};
    filled.insert(filled.end(), values.begin(), values.end());
    // Pads with empty views so that the nine indexes below exist: two values make three entries,
    // then six empty ones. Values after the eighth are cut off.
    filled.resize(9);
    return fillPlaceholders(text, {filled[0], filled[1], filled[2], filled[3], filled[4], filled[5],
                                   filled[6], filled[7], filled[8]});
}

}  // namespace velmora
