/*
 * Turns arbitrary bytes into valid UTF-8 and back without loss, with NUL as the escape mark.
 * validSequenceLength decides for both the validity test and the escaping what may stand as it is;
 * because it rejects NUL, a NUL in the input is escaped too, and a NUL in escaped text therefore
 * starts an escape. unescapedUtf8 relies on that when it reverses the work.
 */
#include "platform/utf8_escape.hpp"

namespace velmora {
namespace {

// Length of the valid UTF-8 sequence at the start of `bytes` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), 0 when it does not start with one. NUL counts as invalid
// here: it is the escape mark.
std::size_t validSequenceLength(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80,
                                  unsigned char high = 0xbf) {
        return i < bytes.size() && byte(i) >= low && byte(i) <= high;
    };
    // Needs at least one byte; both callers loop only while bytes remain.
    const unsigned char lead = byte(0);
    if (lead == 0) {
        return 0;
    }
    if (lead < 0x80) {
        return 1;
    }
    // The leads c0 and c1 are left out because they could only begin overlong forms, and 80 to bf
    // are continuation bytes.
    if (lead >= 0xc2 && lead <= 0xdf) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        // After e0 a second byte below a0 would encode something under U+0800, an overlong form;
        // after ed one above 9f would give a surrogate.
        const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;
        const unsigned char high = lead == 0xed ? 0x9f : 0xbf;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // After f0 the second byte starts at 90 to exclude values under U+10000; after f4 it stops
        // at 8f, which ends the range at U+10FFFF.
        const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// Uppercase digits are refused, since escapedUtf8 writes lowercase ones.
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        // Skipped here because validSequenceLength reports 0 for NUL, which would make the text
        // invalid.
        if (bytes.front() == '\0') {
            bytes.remove_prefix(1);
            continue;
        }
        const std::size_t length = validSequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

std::string escapedUtf8(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = validSequenceLength(bytes);
        if (length > 0) {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        const auto stray = static_cast<unsigned char>(bytes.front());
        // One byte becomes three, and scanning resumes at the next byte: e2 82 41 gives an escape
        // for e2, one for 82, then a plain "A".
        text.push_back('\0');
        text.push_back(digits[stray >> 4]);
        text.push_back(digits[stray & 0x0f]);
        bytes.remove_prefix(1);
    }
    return text;
}

std::optional<std::string> unescapedUtf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\0') {
            bytes.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: with the mark at 0 and a size of 2, only one
        // follows and the text is refused.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The digits "e2" give 14 * 16 + 2 = 226, the byte e2.
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

}  // namespace velmora
