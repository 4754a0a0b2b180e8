/*
 * Chooses the node to describe, hovered before selected, and turns it into captioned facts: its
 * size, its share of the focus and its modification date. The date is formatted through ICU, which
 * picks the order of day, month and year for the locale.
 */
#include "map/hover_card_rules.hpp"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <chrono>
#include <memory>

#include "map/map_text.hpp"
#include "shell/kit/display_text.hpp"
#include "shell/kit/percent_text.hpp"

namespace velmora {

FileNode* hoverCardSubject(FileNode* hovered, FileNode* selected, const FileNode* focus) {
    if (focus == nullptr) {
        return nullptr;
    }
    return hovered != nullptr ? hovered : selected;
}

std::vector<CardFact> hoverCardFacts(const FileNode& node, const FileNode& focus,
                                     const QLocale& locale) {
    std::vector<CardFact> facts;
    facts.push_back({nodeSizeText(node), uiText("Size")});
    // Skipping the share for an empty focus keeps the division away from zero.
    if (focus.size() >= 1) {
        const double share = static_cast<double>(node.size()) / static_cast<double>(focus.size());
        facts.push_back({percentText(share, 1), uiText("Of this folder")});
    }
    if (const std::optional<FileNode::Date> date = node.modified()) {
        facts.push_back({shortDateText(*date, locale), uiText("Modified")});
    }
    return facts;
}

QString shortDateText(FileNode::Date date, const QLocale& locale) {
    const icu::Locale icuLocale(locale.name().toStdString().c_str());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    // Checked before the generator is used, since a failed creation may leave nothing to call.
    if (U_FAILURE(status)) {
        return {};
    }
    // ICU calls do nothing once `status` holds a failure, so the single check below covers both
    // the pattern and the format.
    const icu::UnicodeString pattern = generator->getBestPattern("yMMMd", status);
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(milliseconds), text);
    // Both strings are UTF-16, so the units are copied as they are; the length is passed because
    // the buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace velmora
