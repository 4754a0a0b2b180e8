/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Encoding
 * indexes the alphabet, and decoding uses a reverse table built from that same alphabet at compile
 * time, so the two cannot drift apart.
 */
#include "platform/base64.hpp"

#include <array>
#include <cstdint>

namespace velmora {
namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodingTable() {
    std::array<std::int8_t, 256> table{};
    // -1 marks each byte outside the alphabet, '=' included, so one test in the decoder refuses
    // them all.
    table.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto sextets = decodingTable();

}  // namespace

std::string base64Encoded(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // `char` may be signed; without the inner cast a byte such as 0xFF would spread its sign
        // bits over the whole group.
        const std::uint32_t group =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
            static_cast<unsigned char>(bytes[i + 2]);
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += alphabet[group >> 6 & 63];
        text += alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "=". "M" is 0x4D, so the
        // group is 0x4D0000, the indexes are 19 and 16, and the text is "TQ==".
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]))
                              << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += rest == 2 ? alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // The length is a multiple of 4 here, so a text that is not empty has at least four characters
    // and `size() - 2` is in range.
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding shifts in zero bits to keep the group 24 bits wide: "TQ==" gives 0x4D0000,
            // of which only the top byte is kept. An '=' anywhere else goes to the table and is
            // refused, as in "A===", where the second character comes too early.
            if (c == '=' && last && j >= 4 - padding) {
                group <<= 6;
                continue;
            }
            const std::int8_t value = sextets[static_cast<unsigned char>(c)];
            if (value < 0) {
                return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16 & 0xFF);
        if (!last || padding < 2) {
            bytes += static_cast<char>(group >> 8 & 0xFF);
        }
        if (!last || padding < 1) {
            bytes += static_cast<char>(group & 0xFF);
        }
    }
    return bytes;
}

}  // namespace velmora
