/*
 * Picks the symbol name for a scanned item. The node overload only reads the item's flags and kind
 * and passes them on; the flag overload settles plain folders and leaves everything else, packages
 * included, to the lookup by kind.
 */
#include "kit/item_symbol.hpp"

#include "engine/tree/file_node.hpp"

namespace velmora {

const char* kindSymbol(FileKind kind) {
    switch (kind) {
        case FileKind::video:
            return "film.fill";
        case FileKind::image:
            return "photo.fill";
        case FileKind::audio:
            return "waveform";
        case FileKind::archive:
            return "archivebox.fill";
        case FileKind::app:
            return "app.dashed";
        case FileKind::code:
            return "chevron.left.forwardslash.chevron.right";
        case FileKind::document:
            return "doc.text.fill";
        case FileKind::other:
            break;
    }
    // Reached by `other` and by a value that matches no case, so the result is never null.
    return "doc.fill";
}

const char* itemSymbol(bool isDirectory, bool isPackage, FileKind kind) {
    if (isDirectory && !isPackage) {
        return "folder.fill";
    }
    return kindSymbol(kind);
}

const char* itemSymbol(const FileNode& node) {
    return itemSymbol(node.isDirectory(), node.isPackage(), node.kind());
}

}  // namespace velmora
