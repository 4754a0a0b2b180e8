/*
 * Turns the model's state and plain sizes into what the main window shows: its first size, the
 * detail screen, the backdrop's glow, the alert texts and the sidebar's width. The functions keep
 * nothing between calls, so a caller passes in the current state each time and may call them in
 * any order.
 */
#include "shell/main_window_presenter.hpp"

#include <algorithm>
#include <cmath>

#include "kit/display_text.hpp"
#include "kit/theme.hpp"
#include "model/node_tint.hpp"

namespace velmora {

QSize firstWindowSize(QSize available) {
    // The cap comes before the floor, so the smallest size wins on a small screen: 1366x768 leaves
    // room for 1366x728 and opens at 1320x728, while 1024x600 still gives 1040x680.
    const QSize room = available - windowFrameAllowance;
    return defaultWindowSize.boundedTo(room).expandedTo(minimumWindowSize);
}

DetailScreen detailScreen(AppModelTypes::Phase phase, AppModelTypes::Tool tool) {
    using Tool = AppModelTypes::Tool;
    // Neither switch has a default, so a compiler that checks enum switches can point out a phase
    // or tool added later.
    switch (phase) {
        case AppModelTypes::Phase::idle:
            return tool == Tool::apps ? DetailScreen::apps : DetailScreen::welcome;
        case AppModelTypes::Phase::scanning:
            return DetailScreen::scanning;
        case AppModelTypes::Phase::done:
            break;
    }
    switch (tool) {
        case Tool::overview:
            return DetailScreen::overview;
        case Tool::map:
            return DetailScreen::map;
        case Tool::suggestions:
            return DetailScreen::suggestions;
        case Tool::duplicates:
            return DetailScreen::duplicates;
        case Tool::changes:
            return DetailScreen::changes;
        case Tool::apps:
            break;
    }
    return DetailScreen::apps;
}

QColor backdropGlow(AppModelTypes::Phase phase, AppModelTypes::Tool tool, const FileNode* focus,
                    const QColor& accent) {
    if (phase == AppModelTypes::Phase::done && tool == AppModelTypes::Tool::map &&
        focus != nullptr) {
        const Tint tint = kindTint(focus->dominantKind());
        return Theme::hsb(tint.hue, tint.saturation, tint.brightness);
    }
    return accent;
}

QString protectedItemTitle(const AppModelTypes::ProtectedItem& item) {
    const QString name = displayLine(item.name);
    if (item.insight.category == StorageCategory::trash) {
        return uiText("“%1” is already in the Trash", {name});
    }
    return uiText("Velmora won't delete “%1”", {name});
}

QString protectedItemMessage(const AppModelTypes::ProtectedItem& item) {
    return QString::fromStdString(shownText(item.insight.explanation) + "\n\n" +
                                  shownText(item.insight.impact));
}

int sidebarWidth(int needed, int current, int total, int detailMinimum) {
    const int wanted = std::min(needed, sidebarMaximumWidth);
    // This may be less than `current`, or even negative; the outer max then keeps `current`. With
    // needed 400, current 264, total 1040 and detailMinimum 760, wanted is 330 and room 280, so
    // the result is 280.
    const int room = total - detailMinimum;
    return std::max(current, std::min(wanted, room));
}

}  // namespace velmora
