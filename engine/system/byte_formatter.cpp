/*
 * Turns byte counts into short decimal size texts using integer arithmetic alone. `string` and
 * `formatSignedBytes` settle the sign and leave the digits to `stringOfMagnitude`, which goes up
 * the unit table until the rounded value fits.
 */
#include "engine/system/byte_formatter.hpp"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <string_view>

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

// 128 bits hold bytes x 100 x 2 for every 64-bit count, so rounding needs no floating point.
__extension__ using Wide = unsigned __int128;

struct Unit {
    std::string_view name;
    int fractionDigits;
};

constexpr std::array<Unit, 6> units = {{
    {"KB", 0},
    {"MB", 1},
    {"GB", 2},
    {"TB", 2},
    {"PB", 2},
    {"EB", 2},
}};

std::string environmentDecimalSeparator() {
    // newlocale instead of std::locale(""): an unknown locale name is a null result here, not an
    // exception, and the process's own locale stays untouched.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) {
        return ".";
    }
    // Copied into a string before `freelocale`, because the returned text belongs to the locale
    // object.
    std::string separator = nl_langinfo_l(RADIXCHAR, numeric);
    freelocale(numeric);
    return separator.empty() ? "." : separator;
}

}  // namespace

ByteFormatter::ByteFormatter(std::string decimalSeparator)
    : decimalSeparator_(std::move(decimalSeparator)) {}

std::string ByteFormatter::string(std::int64_t bytes) const {
    if (bytes < 0) {
        std::string text = "-";
        // Converting before negating avoids signed overflow: unsigned subtraction wraps, so the
        // most negative value gives 2^63.
        text += stringOfMagnitude(0 - static_cast<std::uint64_t>(bytes));
        return text;
    }
    return stringOfMagnitude(static_cast<std::uint64_t>(bytes));
}

std::string ByteFormatter::stringOfMagnitude(std::uint64_t bytes) const {
    if (bytes < 1000) {
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    }
    Wide unitBytes = 1000;
    for (std::size_t u = 0; u < units.size(); ++u, unitBytes *= 1000) {
        std::uint64_t scale = 1;
        for (int d = 0; d < units[u].fractionDigits; ++d) {
            scale *= 10;
        }
        // Round half up.
        const Wide scaled = (bytes * static_cast<Wide>(scale) * 2 + unitBytes) / (unitBytes * 2);
        // 999,950 bytes round to 1000 in KB, so the loop goes on to MB, where `scaled` is 10
        // tenths and the text "1 MB". The last unit is taken whatever its value.
        if (scaled >= Wide{1000} * scale && u + 1 < units.size()) {
            continue;
        }
        auto whole = static_cast<std::uint64_t>(scaled / scale);
        auto fraction = static_cast<std::uint64_t>(scaled % scale);
        int digits = units[u].fractionDigits;
        // 1,500,000,000 bytes give `scaled` 150 in GB; the fraction 50 becomes 5 with one digit
        // left, hence "1.5 GB". A zero fraction loses all its digits, and the separator with them.
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        std::string text = std::to_string(whole);
        if (digits > 0) {
            std::string fractionText = std::to_string(fraction);
            text += decimalSeparator_;
            // Puts back leading zeros that the number lost: 1,050,000,000 bytes leave the fraction
            // 5 with two digits, which must read "1.05 GB", not "1.5 GB".
            text.append(static_cast<std::size_t>(digits) - fractionText.size(), '0');
            text += fractionText;
        }
        text += ' ';
        text += units[u].name;
        return text;
    }
    return {};
}

const ByteFormatter& byteFormatter() {
    // Initialized once, even when threads race to the first call; later changes to the
    // environment's locale are not picked up.
    static const ByteFormatter shared(environmentDecimalSeparator());
    return shared;
}

std::string formatSignedBytes(std::int64_t delta) {
    std::string text = delta < 0 ? "\u2212" : "+";
    text += byteFormatter().stringOfMagnitude(unsignedMagnitude(delta));
    return text;
}

}  // namespace velmora
