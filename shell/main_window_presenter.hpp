#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include "engine/tree/file_node.hpp"
#include "model/app_model_types.hpp"

namespace velmora {

// The screen the main window's detail area shows.
enum class DetailScreen {
    welcome,
    scanning,
    overview,
    map,
    suggestions,
    duplicates,
    changes,
    apps,
};

// The detail switch: idle shows the apps screen for the apps tool and the welcome screen
// otherwise; scanning shows the scanning screen whatever the tool; done shows the tool's screen.
DetailScreen detailScreen(AppModelTypes::Phase phase, AppModelTypes::Tool tool);

// The glow of the detail backdrop: the tint of the focus's dominant kind while the map shows a
// focus, else the accent colour.
QColor backdropGlow(AppModelTypes::Phase phase, AppModelTypes::Tool tool, const FileNode* focus,
                    const QColor& accent);

// The protected-item alert: "“name” is already in the Trash" for an item in the Trash,
// "Velmora won't delete “name”" otherwise; the message is the explanation, a blank line and the
// impact. The name is shown as one line of display text.
QString protectedItemTitle(const AppModelTypes::ProtectedItem& item);
QString protectedItemMessage(const AppModelTypes::ProtectedItem& item);

// The main window's sizes: what it opens at where the screen has room, and its smallest.
inline constexpr QSize defaultWindowSize{1320, 840};
inline constexpr QSize minimumWindowSize{1040, 680};
// What the window manager's frame takes beyond the window's content (a title bar), guessed
// because the frame is only known once the window is shown.
inline constexpr QSize windowFrameAllowance{0, 40};

// The size a new main window opens at on a screen whose free area (less its panels) is
// `available`: the default size, made smaller where it and its frame would not fit, and never
// below the smallest size.
QSize firstWindowSize(QSize available);

// The sidebar's width when its rows need `needed` to show whole: it widens from `current`, up to
// its widest (330), as far as the detail area keeps `detailMinimum` of the `total` the two share;
// it never narrows here, so a width the user chose stays. A narrow window still takes it down to
// 240, so the window's least width does not change.
inline constexpr int sidebarIdealWidth = 264;
inline constexpr int sidebarMinimumWidth = 240;
inline constexpr int sidebarMaximumWidth = 330;
int sidebarWidth(int needed, int current, int total, int detailMinimum);

}  // namespace velmora
