#include "engine/tree/file_kind.hpp"

#include <string>
#include <unordered_map>

#include "platform/localized.hpp"

namespace velmora {
namespace {

struct KindList {
    FileKind kind;
    std::string_view extensions;
};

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

ExtensionTable buildExtensionTable() {
    ExtensionTable table;
    for (const auto& list : kindLists) {
        std::string_view rest = list.extensions;
        while (!rest.empty()) {
            const auto space = rest.find(' ');
            const auto piece = rest.substr(0, space);
            if (!piece.empty()) {
                table.insert_or_assign(piece, list.kind);
            }
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
    }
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
    if (raw < 0 || raw >= static_cast<std::int64_t>(fileKindCount)) {
        return std::nullopt;
    }
    return static_cast<FileKind>(raw);
}

std::optional<FileKind> extensionKinds(std::string_view lowercasedExtension) {
    static const ExtensionTable table = buildExtensionTable();
    const auto found = table.find(lowercasedExtension);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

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
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

FileKind kindForFileName(std::string_view name) {
    // Extensions in the table are short; anything longer cannot match, so skip the copy.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot > 16) {
        return FileKind::other;
    }
    return extensionKinds(lowercasedExtension(name)).value_or(FileKind::other);
}

}  // namespace velmora
