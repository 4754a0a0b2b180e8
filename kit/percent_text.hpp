#pragma once

#include <QString>

namespace velmora {

// `fraction` as a percentage in the user's locale with `fractionDigits` digits after the
// separator (0.734 with none reads "73%" in English, "73 %" in German, "%73" in Turkish). The
// value is not clamped, so 1.3 reads 130 %. A value that is not a number gives "–".
QString percentText(double fraction, int fractionDigits = 0);

}  // namespace velmora
