#include "catalogue/property_list_shape.hpp"

#include <array>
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

constexpr std::string_view unsafeInQuotes = "<>[]";

constexpr std::array<std::string_view, 11> knownElements = {
    "plist", "dict", "array", "key", "string", "integer", "real", "true", "false", "data", "date"};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isKnownElement(std::string_view name) {
    for (const std::string_view known : knownElements) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Reads an XML property list's markup the way the parser does: comments, character data,
// processing instructions and the document type declaration (with an internal subset) are
// skipped where the parser skips them, quotes are honoured where it honours them, and an element
// tag ends at the first ">" outside quotes. What the parser would reject, or could read in two
// ways, makes the scan fail.
class XmlShape {
  public:
    explicit XmlShape(std::string_view bytes) : bytes_(bytes) {}

    bool withinLimits() {
        while ((position_ = bytes_.find('<', position_)) != std::string_view::npos) {
            const std::string_view rest = bytes_.substr(position_);
            bool read = false;
            if (rest.starts_with("<!--")) {
                read = skipPast(position_ + 4, "-->");
            } else if (rest.starts_with("<![CDATA[")) {
                read = skipPast(position_ + 9, "]]>");
            } else if (rest.starts_with("<!DOCTYPE")) {
                read = documentType(position_ + 9);
            } else if (rest.starts_with("<!")) {
                return false;
            } else if (rest.starts_with("<?")) {
                // The parser looks for the end from the "?" on, so "<?>" is a whole instruction.
                read = skipPastOutsideQuotes(position_ + 1, "?>");
            } else {
                read = elementTag();
            }
            if (!read) {
                return false;
            }
        }
        return true;
    }

  private:
    // Moves past the first `end` at or after `from`; false when there is none.
    bool skipPast(std::size_t from, std::string_view end) {
        const std::size_t found = bytes_.find(end, from);
        if (found == std::string_view::npos) {
            return false;
        }
        position_ = found + end.size();
        return true;
    }

    // The index just past the quoted span opening at `quote`, or npos when it never closes or
    // holds an unsafe character.
    std::size_t pastQuoted(std::size_t quote) const {
        const std::size_t close = bytes_.find('"', quote + 1);
        if (close == std::string_view::npos ||
            bytes_.substr(quote + 1, close - quote - 1).find_first_of(unsafeInQuotes) !=
                std::string_view::npos) {
            return std::string_view::npos;
        }
        return close + 1;
    }

    bool skipPastOutsideQuotes(std::size_t from, std::string_view end) {
        std::size_t at = from;
        while (at < bytes_.size()) {
            if (bytes_.substr(at).starts_with(end)) {
                position_ = at + end.size();
                return true;
            }
            if (bytes_[at] == '"') {
                at = pastQuoted(at);
                if (at == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            ++at;
        }
        return false;
    }

    // After "<!DOCTYPE": up to the first ">" outside quotes, or through an internal subset to the
    // first "]>" outside quotes.
    bool documentType(std::size_t from) {
        std::size_t at = from;
        while (at < bytes_.size()) {
            const char c = bytes_[at];
            if (c == '"') {
                at = pastQuoted(at);
                if (at == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            if (c == '>') {
                position_ = at + 1;
                return true;
            }
            if (c == '[') {
                return skipPastOutsideQuotes(at, "]>");
            }
            ++at;
        }
        return false;
    }

    bool elementTag() {
        std::size_t at = position_ + 1;
        while (at < bytes_.size() && !isSpace(bytes_[at]) && bytes_[at] != '<' &&
               bytes_[at] != '>') {
            ++at;
        }
        std::string_view name = bytes_.substr(position_ + 1, at - position_ - 1);
        const std::size_t nameEnd = at;
        while (at < bytes_.size() && bytes_[at] != '>') {
            if (bytes_[at] == '<') {
                return false;
            }
            if (bytes_[at] == '"') {
                at = pastQuoted(at);
                if (at == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            ++at;
        }
        if (at >= bytes_.size()) {
            return false;
        }
        // As the parser reads "<array/>": the slash before ">" makes the element empty, and is
        // part of the name only when nothing stands between them.
        const bool empty = bytes_[at - 1] == '/';
        if (empty && nameEnd == at && name.ends_with('/')) {
            name.remove_suffix(1);
        }
        position_ = at + 1;
        const bool closing = name.starts_with('/');
        if (closing) {
            name.remove_prefix(1);
        }
        if (!isKnownElement(name)) {
            return false;
        }
        if (name != "array" && name != "dict") {
            return true;
        }
        if (closing) {
            if (depth_ == 0) {
                return false;
            }
            --depth_;
        } else if (!empty && ++depth_ > maxPropertyListDepth) {
            return false;
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::size_t depth_ = 0;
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
    return XmlShape(bytes).withinLimits();
}

}  // namespace velmora::detail
