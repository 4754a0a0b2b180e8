/*
 * Maps extensions to a FileKind, and kinds to their localised titles. Plain files and packages go
 * through separate tables, which may answer differently for the same extension. The word lists in
 * kindLists are split once into a hash map; extensionKinds queries it directly, and
 * kindForFileName copies it into a second table keyed by two machine words. Package questions walk
 * packageRows from the top instead. Apart from kindForFileName, which lowercases for itself, the
 * lookups expect an extension already in lower case, as lowercasedExtension returns it.
 */
#include "engine/tree/file_kind.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/localized.hpp"

namespace velmora {
namespace {

struct KindList {
    FileKind kind;
    std::string_view extensions;
};

// Extensions are separated by spaces and written in lower case: buildExtensionTable leaves case
// alone, so an upper-case entry would be missed by extensionKinds when it is given a lowercased
// query.
constexpr KindList kindLists[] = {
    {FileKind::video, "mp4 mov m4v avi mkv wmv flv webm mpg mpeg 3gp mts m2ts prores braw r3d"},
    {FileKind::image,
     "jpg jpeg png gif heic heif tif tiff bmp webp raw cr2 cr3 nef arw dng psd ai svg ico icns "
     "exr"},
    {FileKind::audio, "mp3 m4a aac wav aiff aif flac ogg opus alac caf mid midi"},
    {FileKind::archive,
     "zip rar 7z tar gz tgz bz2 xz zst dmg pkg iso img sparseimage sparsebundle xip jar"},
    {FileKind::app, "dylib so a o ipa apk"},
    {FileKind::code,
     "swift m mm h c cc cpp hpp js ts tsx jsx py rb go rs java kt cs php sh zsh json yaml yml "
     "toml xml html css scss sql lock map wasm"},
    {FileKind::document,
     "pdf doc docx xls xlsx ppt pptx txt md rtf csv pages numbers key epub odt ods"},
};

using ExtensionTable = std::unordered_map<std::string_view, FileKind>;

// The keys are views into the string literals of kindLists, which live as long as the program, so
// the map owns no text.
ExtensionTable buildExtensionTable() {
    ExtensionTable table;
    for (const auto& list : kindLists) {
        std::string_view rest = list.extensions;
        while (!rest.empty()) {
            // With "mp3 m4a" the first pass takes "mp3" and leaves "m4a"; then find returns npos,
            // substr takes all that remains, and rest becomes empty, which ends the loop.
            const auto space = rest.find(' ');
            const auto piece = rest.substr(0, space);
            if (!piece.empty()) {
                // An extension named in two lists would take the kind of the later one.
                table.insert_or_assign(piece, list.kind);
            }
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
    }
    return table;
}

// An extension of at most 16 bytes, lowercased, as two words: the scanner looks one up per file,
// so a lookup builds no string and hashes two words.
struct PackedExtension {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool operator==(const PackedExtension&) const = default;
};

constexpr std::size_t packedBytes = sizeof(PackedExtension);

// Nothing when the extension is longer than 16 bytes, so cannot be in the table.
std::optional<PackedExtension> packedLowercase(std::string_view extension) {
    if (extension.size() > packedBytes) {
        return std::nullopt;
    }
    std::array<char, packedBytes> bytes{};
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const char c = extension[i];
        bytes[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    PackedExtension packed;
    // The machine's byte order does not matter, since stored and queried keys both come through
    // this function.
    std::memcpy(&packed.low, bytes.data(), sizeof packed.low);
    std::memcpy(&packed.high, bytes.data() + sizeof packed.low, sizeof packed.high);
    return packed;
}

// The extension table in open addressing over packed keys; an empty slot has an all-zero key,
// which no extension packs to.
class PackedKindTable {
  public:
    explicit PackedKindTable(const ExtensionTable& table) {
        for (const auto& [extension, kind] : table) {
            const auto key = packedLowercase(extension);
            if (!key) {
                continue;
            }
            std::size_t slot = slotOf(*key);
            // A taken slot sends the key on to the next one, wrapping from 511 to 0. The search in
            // find must step in the same way, or it would miss keys that were pushed along.
            while (slots_[slot].key != PackedExtension{}) {
                slot = (slot + 1) % slotCount;
            }
            slots_[slot] = {*key, kind};
        }
    }

    std::optional<FileKind> find(PackedExtension key) const {
        // The loop has no bound of its own: it ends because the table keeps empty slots. Entries
        // are never removed, so reaching an empty slot proves the key was not stored further on.
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) % slotCount) {
            if (slots_[slot].key == key) {
                return slots_[slot].kind;
            }
            if (slots_[slot].key == PackedExtension{}) {
                return std::nullopt;
            }
        }
    }

  private:
    // At most a quarter full, so a probe ends within a few slots.
    static constexpr std::size_t slotCount = 512;

    static std::size_t slotOf(PackedExtension key) {
        const std::uint64_t mixed =
            (key.low ^ (key.high * 0xff51afd7ed558ccdULL)) * 0x9e3779b97f4a7c15ULL;
        // The shift by 55 keeps the top 9 of 64 bits, giving 0 to 511, which matches slotCount. A
        // larger slotCount needs a smaller shift, or the upper slots would never be a starting
        // point.
        return static_cast<std::size_t>(mixed >> 55) % slotCount;
    }

    struct Slot {
        PackedExtension key;
        FileKind kind = FileKind::other;
    };
    std::array<Slot, slotCount> slots_{};
};

const ExtensionTable& extensionTable() {
    static const ExtensionTable table = buildExtensionTable();
    return table;
}

struct PackageRow {
    std::initializer_list<std::string_view> extensions;
    FileKind kind;
};

// Tested in this order; the first row that names the extension decides.
const PackageRow packageRows[] = {
    {{"app", "appex", "prefpane", "plugin", "bundle", "framework", "xcarchive"}, FileKind::app},
    {{"photoslibrary", "photolibrary"}, FileKind::image},
    {{"musiclibrary", "band", "logicx"}, FileKind::audio},
    {{"fcpbundle", "imovielibrary", "tvlibrary"}, FileKind::video},
    {{"xcodeproj", "xcworkspace", "playground"}, FileKind::code},
    {{"pages", "numbers", "key", "rtfd"}, FileKind::document},
};

// Bundle formats that are packages on disk but have no kind of their own.
constexpr std::string_view kindlessPackages[] = {"sparsebundle", "backupbundle", "kext", "xpc",
                                                 "dsym"};

}  // namespace

std::string_view title(FileKind kind) {
    switch (kind) {
        case FileKind::video:
            return localized("Videos");
        case FileKind::image:
            return localized("Images");
        case FileKind::audio:
            return localized("Audio");
        case FileKind::archive:
            return localized("Archives");
        case FileKind::app:
            return localized("Apps");
        case FileKind::code:
            return localized("Code");
        case FileKind::document:
            return localized("Documents");
        case FileKind::other:
            break;
    }
    return localized("Other");
}

std::optional<FileKind> fileKindFromRaw(std::int64_t raw) {
    // Checked at full width before the cast: 256 would otherwise be cut to the eight-bit value 0
    // and pass for video.
    if (raw < 0 || raw >= static_cast<std::int64_t>(fileKindCount)) {
        return std::nullopt;
    }
    return static_cast<FileKind>(raw);
}

std::optional<FileKind> extensionKinds(std::string_view lowercasedExtension) {
    const auto found = extensionTable().find(lowercasedExtension);
    if (found == extensionTable().end()) {
        return std::nullopt;
    }
    return found->second;
}

// "sparsebundle" shows the difference from the plain table: extensionKinds gives archive, but no
// package row names it, so the answer here is other, although isPackageExtension accepts it.
FileKind forPackage(std::string_view lowercasedExtension) {
    for (const auto& row : packageRows) {
        for (const auto extension : row.extensions) {
            if (extension == lowercasedExtension) {
                return row.kind;
            }
        }
    }
    return FileKind::other;
}

bool isPackageExtension(std::string_view lowercasedExtension) {
    if (lowercasedExtension.empty()) {
        return false;
    }
    for (const auto& row : packageRows) {
        for (const auto extension : row.extensions) {
            if (extension == lowercasedExtension) {
                return true;
            }
        }
    }
    for (const auto extension : kindlessPackages) {
        if (extension == lowercasedExtension) {
            return true;
        }
    }
    return false;
}

std::string lowercasedExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return {};
    }
    std::string extension(name.substr(dot + 1));
    // Only ASCII letters change, so the bytes of other UTF-8 characters pass through untouched and
    // the locale plays no part: "a.tar.GZ" gives "gz".
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

FileKind kindForFileName(std::string_view name) {
    // Built on the first call from the same map that extensionKinds uses, so one edit to kindLists
    // reaches both lookups.
    static const PackedKindTable table(extensionTable());
    // As `lowercasedExtension` finds it: after the last dot, unless the dot leads or ends the
    // name. Extensions in the table are short; anything longer cannot match.
    const auto dot = name.rfind('.');
    // The difference counts the dot too, so an extension of 15 bytes passes and one of 16 does
    // not; the longest one listed, "sparsebundle", has 12.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ||
        name.size() - dot > 16) {
        return FileKind::other;
    }
    const auto key = packedLowercase(name.substr(dot + 1));
    return key ? table.find(*key).value_or(FileKind::other) : FileKind::other;
}

}  // namespace velmora
