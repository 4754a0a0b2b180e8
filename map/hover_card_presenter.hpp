#pragma once

#include <QLocale>
#include <QString>

#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// The item the hover card describes: the hovered one, else the selected one; none without a
// focus.
FileNode* hoverCardSubject(FileNode* hovered, FileNode* selected, const FileNode* focus);

// One fact under the card's name: a formatted value over its caption.
struct CardFact {
    QString value;
    QString label;
};

// The folder an item's share is taken against: the focus when the item is the focus or lies in
// it; otherwise (a search result, one of the largest files) the item's own folder, and the focus
// for the root, which has none.
const FileNode& shareFolder(const FileNode& node, const FileNode& focus);

// "Size" always; "Of this folder" (the share of `shareFolder`, not capped) when that folder holds
// at least a byte; "Modified" when the node has a date.
std::vector<CardFact> hoverCardFacts(const FileNode& node, const FileNode& focus,
                                     const QLocale& locale);

// Day, abbreviated month and year as `locale` arranges them ("Mar 14, 2026" in US English), in
// the local time zone.
QString shortDateText(FileNode::Date date, const QLocale& locale);

}  // namespace velmora
