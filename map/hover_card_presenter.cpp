#include "map/hover_card_presenter.hpp"

#include "kit/date_text.hpp"
#include "kit/display_text.hpp"
#include "kit/percent_text.hpp"
#include "map/map_text.hpp"

namespace velmora {

FileNode* hoverCardSubject(FileNode* hovered, FileNode* selected, const FileNode* focus) {
    if (focus == nullptr) {
        return nullptr;
    }
    return hovered != nullptr ? hovered : selected;
}

const FileNode& shareFolder(const FileNode& node, const FileNode& focus) {
    for (const FileNode* above = &node; above != nullptr; above = above->parent()) {
        if (above == &focus) {
            return focus;
        }
    }
    return node.parent() != nullptr ? *node.parent() : focus;
}

std::vector<CardFact> hoverCardFacts(const FileNode& node, const FileNode& focus,
                                     const QLocale& locale) {
    std::vector<CardFact> facts;
    facts.push_back({nodeSizeText(node), uiText("Size")});
    const FileNode& folder = shareFolder(node, focus);
    if (folder.size() >= 1) {
        const double share = static_cast<double>(node.size()) / static_cast<double>(folder.size());
        facts.push_back({percentText(share, 1), uiText("Of this folder")});
    }
    if (const std::optional<FileNode::Date> date = node.modified()) {
        facts.push_back({shortDateText(*date, locale), uiText("Modified")});
    }
    return facts;
}

QString shortDateText(FileNode::Date date, const QLocale& locale) {
    return skeletonDateText(date, "yMMMd", locale.name().toStdString());
}

}  // namespace velmora
