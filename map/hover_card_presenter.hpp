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

// "Size" always; the share of the focus, the folder on screen, not capped, when it holds at least
// a byte: "Of this folder" for the focus and what lies in it, otherwise (a search result or one of
// the largest files elsewhere, a folder above the focus) "Of “name”" with the focus's name, so it
// never reads as a share of the item's own folder; "Modified" when the node has a date.
std::vector<CardFact> hoverCardFacts(const FileNode& node, const FileNode& focus,
                                     const QLocale& locale);

// Day, abbreviated month and year as `locale` arranges them ("Mar 14, 2026" in US English), in
// the local time zone.
QString shortDateText(FileNode::Date date, const QLocale& locale);

}  // namespace velmora
