/*
 * Converts the formatter's UTF-8 std::string to a QString for display.
 */
#include "kit/size_text.hpp"

#include "engine/system/byte_formatter.hpp"

namespace velmora {

QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

}  // namespace velmora
