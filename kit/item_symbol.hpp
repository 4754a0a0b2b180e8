#pragma once

#include "engine/tree/file_kind.hpp"

namespace velmora {

class FileNode;

// The symbol name that stands for a scanned item: "folder.fill" for a folder that is not a
// package, otherwise the symbol of its kind (a package of kind app gives "app.dashed").
const char* itemSymbol(bool isDirectory, bool isPackage, FileKind kind);
const char* itemSymbol(const FileNode& node);
// The symbol of a kind alone, as files of that kind show it.
const char* kindSymbol(FileKind kind);

}  // namespace velmora
