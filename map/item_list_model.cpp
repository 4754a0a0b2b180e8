/*
 * Presents a listing of nodes to a Qt view as a flat, draggable list. `setListing` replaces the
 * rows as a whole, and the other methods reach a node through `nodeAt`, which turns a bad row into
 * null. The model holds plain pointers, so a new listing must be set before the old nodes go away.
 */
#include "map/item_list_model.hpp"

#include <QMimeData>

#include <algorithm>

#include "kit/display_text.hpp"
#include "platform/desktop/file_uri.hpp"

namespace velmora {

ItemListModel::ItemListModel(QObject* parent) : QAbstractListModel(parent) {}

void ItemListModel::setListing(ItemListing listing) {
    // The swap has to sit between the two reset calls, so that views drop their indexes into the
    // old rows.
    beginResetModel();
    listing_ = std::move(listing);
    endResetModel();
}

FileNode* ItemListModel::nodeAt(int row) const {
    if (row < 0 || row >= static_cast<int>(listing_.items.size())) {
        return nullptr;
    }
    return listing_.items[static_cast<std::size_t>(row)];
}

int ItemListModel::rowOf(const FileNode* node) const {
    if (node == nullptr) {
        return -1;
    }
    // A linear search by address; the first match wins.
    const auto it = std::find(listing_.items.begin(), listing_.items.end(), node);
    return it == listing_.items.end() ? -1 : static_cast<int>(it - listing_.items.begin());
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows in a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(listing_.items.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    const FileNode* node = nodeAt(index.row());
    if (node == nullptr || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    return displayLine(node->name());
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ItemListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* ItemListModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<std::string> paths;
    for (const QModelIndex& index : indexes) {
        // An invalid index has row -1, for which `nodeAt` returns null, so it is skipped.
        if (const FileNode* node = nodeAt(index.row())) {
            paths.push_back(node->url());
        }
    }
    // With no path there is nothing to drag, and null tells the view so. Otherwise the caller
    // takes ownership of the returned data.
    if (paths.empty()) {
        return nullptr;
    }
    // The URIs are built from the paths' bytes here, not through QUrl, so a name that is not
    // UTF-8 reaches the drop target unchanged.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(uriList(paths)));
    return data;
}

Qt::DropActions ItemListModel::supportedDragActions() const {
    return Qt::CopyAction;
}

Qt::DropActions ItemListModel::supportedDropActions() const {
    return Qt::IgnoreAction;
}

}  // namespace velmora
