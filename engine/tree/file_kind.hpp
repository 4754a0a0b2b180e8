#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/enum_cases.hpp"

namespace velmora {

// What a file holds, chosen from its extension (or a package's extension). The raw value
// indexes a folder's eight per-kind totals and the model's colour table; the order is the
// order of the map legend.
enum class FileKind : std::uint8_t {
    video = 0,
    image = 1,
    audio = 2,
    archive = 3,
    app = 4,
    code = 5,
    document = 6,
    other = 7,
};

inline constexpr std::size_t fileKindCount = 8;

inline constexpr std::array<FileKind, fileKindCount> allFileKinds = {
    FileKind::video, FileKind::image, FileKind::audio,    FileKind::archive,
    FileKind::app,   FileKind::code,  FileKind::document, FileKind::other,
};

constexpr int rawValue(FileKind kind) {
    return static_cast<int>(kind);
}

// Whether `kind` is one of the cases; with no default, a new case must be added here, and then
// to `allFileKinds`, which sizes the per-kind totals.
constexpr bool isFileKind(FileKind kind) {
    switch (kind) {
        case FileKind::video:
        case FileKind::image:
        case FileKind::audio:
        case FileKind::archive:
        case FileKind::app:
        case FileKind::code:
        case FileKind::document:
        case FileKind::other:
            return true;
    }
    return false;
}
static_assert(listsEveryCase(allFileKinds, isFileKind));

// The plural title shown in the legend ("Videos", "Images", ...), localised.
std::string_view title(FileKind kind);

// The kind with raw value `raw`, or nothing outside 0...7.
std::optional<FileKind> fileKindFromRaw(std::int64_t raw);

// A plain file's kind by its lowercased extension, or nothing when the extension is unknown.
// The table is built once, on first use, from any thread.
std::optional<FileKind> extensionKinds(std::string_view lowercasedExtension);

// A package's kind by its lowercased extension; other when none of the package lists has it.
FileKind forPackage(std::string_view lowercasedExtension);

// Whether a folder with this lowercased extension is a package: every extension the package
// table knows, plus the bundle formats that have no kind of their own.
bool isPackageExtension(std::string_view lowercasedExtension);

// The extension of a file name (text after the last dot), lowercased; empty when the name has
// no dot or ends in one. A leading dot alone (".profile") is not an extension.
std::string lowercasedExtension(std::string_view name);

// A plain file's kind from its name: its lowercased extension looked up, other when unknown.
FileKind kindForFileName(std::string_view name);

}  // namespace velmora
