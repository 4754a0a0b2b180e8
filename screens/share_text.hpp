#pragma once

#include <QString>

namespace velmora {

// A share as a percentage with no or one fraction digit in the given locale (an ICU or Qt locale
// name such as "de_DE"; "C" and "" mean English): 0.125 is "12.5%", 0.07 is "7%", and in German
// 0.125 is "12,5 %". Qt has no percent format, so this goes through ICU.
QString shareText(double fraction, const QString& localeName);

// The same in the current locale, read at each call so a change of locale shows at once.
QString shareText(double fraction);

}  // namespace velmora
