#pragma once

#include <QAbstractListModel>

#include "map/item_list_presenter.hpp"

namespace velmora {

// The listed nodes as rows of a list view. Rows are only the nodes; the row delegate reads
// everything else (tray, hover, selection, colours) from the application model when it paints.
// A drag offers the rows' paths as a "text/uri-list", copy only.
class ItemListModel : public QAbstractListModel {
  public:
    explicit ItemListModel(QObject* parent = nullptr);

    // Replaces the rows (a reset: every node of the last listing may be gone).
    void setListing(ItemListing listing);
    const ItemListing& listing() const { return listing_; }

    FileNode* nodeAt(int row) const;
    // The row of `node`, or -1 when it is not listed.
    int rowOf(const FileNode* node) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

  private:
    ItemListing listing_;
};

}  // namespace velmora
