#include "catalogue/property_list_shape.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::detail {
namespace {

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::size_t trailerBytes = 32;

std::optional<std::uint64_t> readBigEndian(std::string_view bytes, std::uint64_t offset,
                                           std::size_t width) {
    if (width == 0 || width > 8 || offset > bytes.size() || bytes.size() - offset < width) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

struct BinaryTable {
    std::string_view bytes;
    std::size_t offsetWidth = 0;
    std::size_t referenceWidth = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t tableOffset = 0;

    std::optional<std::uint64_t> objectOffset(std::uint64_t object) const {
        auto offset = readBigEndian(bytes, tableOffset + object * offsetWidth, offsetWidth);
        if (!offset || *offset < binaryMagic.size() || *offset >= tableOffset) {
            return std::nullopt;
        }
        return offset;
    }

    // The objects a container refers to, in order; an empty list for a leaf; nothing when the
    // container runs off its bounds or refers outside the table.
    std::optional<std::vector<std::uint64_t>> references(std::uint64_t object) const {
        const auto offset = objectOffset(object);
        if (!offset) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(bytes[*offset]);
        const unsigned type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) {
            return std::vector<std::uint64_t>{};
        }
        std::uint64_t count = marker & 0xF;
        std::uint64_t position = *offset + 1;
        if (count == 0xF) {
            const auto sizeMarker = readBigEndian(bytes, position, 1);
            if (!sizeMarker || (*sizeMarker >> 4) != 0x1 || (*sizeMarker & 0xF) > 3) {
                return std::nullopt;
            }
            const std::size_t width = std::size_t{1} << (*sizeMarker & 0xF);
            const auto value = readBigEndian(bytes, position + 1, width);
            if (!value) {
                return std::nullopt;
            }
            count = *value;
            position += 1 + width;
        }
        const std::uint64_t slots = type == 0xD ? count * 2 : count;
        if (count > objectCount * 2 || slots > (tableOffset - position) / referenceWidth) {
            return std::nullopt;
        }
        std::vector<std::uint64_t> result;
        result.reserve(static_cast<std::size_t>(slots));
        for (std::uint64_t i = 0; i < slots; ++i) {
            const auto reference =
                readBigEndian(bytes, position + i * referenceWidth, referenceWidth);
            if (!reference || *reference >= objectCount) {
                return std::nullopt;
            }
            result.push_back(*reference);
        }
        return result;
    }
};

}  // namespace

bool binaryPropertyListWithinLimits(std::string_view bytes) {
    if (bytes.size() < binaryMagic.size() + trailerBytes || !bytes.starts_with(binaryMagic)) {
        return false;
    }
    const std::uint64_t trailer = bytes.size() - trailerBytes;
    BinaryTable table;
    table.bytes = bytes;
    table.offsetWidth = static_cast<unsigned char>(bytes[trailer + 6]);
    table.referenceWidth = static_cast<unsigned char>(bytes[trailer + 7]);
    table.objectCount = *readBigEndian(bytes, trailer + 8, 8);
    const std::uint64_t top = *readBigEndian(bytes, trailer + 16, 8);
    table.tableOffset = *readBigEndian(bytes, trailer + 24, 8);
    if (table.offsetWidth == 0 || table.offsetWidth > 8 || table.referenceWidth == 0 ||
        table.referenceWidth > 8 || table.objectCount == 0 || top >= table.objectCount ||
        table.tableOffset < binaryMagic.size() || table.tableOffset > trailer ||
        table.objectCount > (trailer - table.tableOffset) / table.offsetWidth) {
        return false;
    }

    // Depth and expanded size of every object, computed once each (post-order over an explicit
    // stack), so shared objects cost nothing extra and a cycle shows as an object in progress.
    enum class State : std::uint8_t { unseen, inProgress, done };
    const auto count = static_cast<std::size_t>(table.objectCount);
    std::vector<State> state(count, State::unseen);
    std::vector<std::uint32_t> depth(count, 0);
    std::vector<std::uint64_t> nodes(count, 0);
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> children;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    auto enter = [&](std::uint64_t object) {
        auto children = table.references(object);
        if (!children) {
            return false;
        }
        state[object] = State::inProgress;
        stack.push_back({object, std::move(*children)});
        return stack.size() <= maxPropertyListDepth;
    };
    if (!enter(top)) {
        return false;
    }
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next < frame.children.size()) {
            const std::uint64_t child = frame.children[frame.next++];
            if (state[child] == State::inProgress) {
                return false;
            }
            if (state[child] == State::unseen && !enter(child)) {
                return false;
            }
            continue;
        }
        std::uint32_t deepest = 0;
        std::uint64_t total = 1;
        for (std::uint64_t child : frame.children) {
            deepest = std::max(deepest, depth[child]);
            total += nodes[child];
            if (total > maxPropertyListNodes) {
                return false;
            }
        }
        depth[frame.object] = deepest + 1;
        nodes[frame.object] = total;
        state[frame.object] = State::done;
        if (depth[frame.object] > maxPropertyListDepth) {
            return false;
        }
        stack.pop_back();
    }
    return true;
}

bool xmlPropertyListWithinLimits(std::string_view bytes) {
    std::size_t depth = 0;
    std::size_t position = 0;
    auto skipPast = [&](std::string_view end) {
        const std::size_t found = bytes.find(end, position);
        if (found == std::string_view::npos) {
            return false;
        }
        position = found + end.size();
        return true;
    };
    while ((position = bytes.find('<', position)) != std::string_view::npos) {
        const std::string_view rest = bytes.substr(position);
        if (rest.starts_with("<!--")) {
            position += 4;
            if (!skipPast("-->")) {
                return false;
            }
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            position += 9;
            if (!skipPast("]]>")) {
                return false;
            }
            continue;
        }
        std::size_t nameEnd = 1;
        while (nameEnd < rest.size() && rest[nameEnd] != '>' && rest[nameEnd] != '/' &&
               rest[nameEnd] != ' ' && rest[nameEnd] != '\t' && rest[nameEnd] != '\r' &&
               rest[nameEnd] != '\n') {
            ++nameEnd;
        }
        if (nameEnd == 1 && nameEnd < rest.size() && rest[nameEnd] == '/') {
            ++nameEnd;
            while (nameEnd < rest.size() && rest[nameEnd] != '>' && rest[nameEnd] != ' ' &&
                   rest[nameEnd] != '\t' && rest[nameEnd] != '\r' && rest[nameEnd] != '\n') {
                ++nameEnd;
            }
        }
        const std::string_view name = rest.substr(1, nameEnd - 1);
        const std::size_t close = rest.find('>');
        if (close == std::string_view::npos) {
            return false;
        }
        if (rest.find('<', 1) < close) {
            return false;  // not well formed; the parser must not read it differently from us
        }
        const bool selfClosing = rest[close - 1] == '/';
        if ((name == "array" || name == "dict") && !selfClosing) {
            if (++depth > maxPropertyListDepth) {
                return false;
            }
        } else if (name == "/array" || name == "/dict") {
            if (depth == 0) {
                return false;
            }
            --depth;
        }
        position += close + 1;
    }
    return true;
}

}  // namespace velmora::detail
