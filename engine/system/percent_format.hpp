#pragma once

#include <string>

namespace velmora {

// `fraction` as a percentage in the percent style of a locale, with between `minimumDigits` and
// `maximumDigits` digits after the separator: 0.734 with none reads "73%" in English, "73 %" in
// German, "%73" in Turkish. `localeName` is an ICU name ("de_DE"); empty means the process's
// default locale. The value is not clamped, so 1.3 reads 130 %. A value that is not a number
// gives "–". The one percent formatter of the program and the desktop widget.
std::string formatPercent(double fraction, int minimumDigits, int maximumDigits,
                          const std::string& localeName = {});

}  // namespace velmora
