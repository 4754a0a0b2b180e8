#include "kit/percent_text.hpp"

#include "engine/system/percent_format.hpp"

namespace velmora {

QString percentText(double fraction, int fractionDigits) {
    return QString::fromStdString(formatPercent(fraction, fractionDigits, fractionDigits));
}

}  // namespace velmora
