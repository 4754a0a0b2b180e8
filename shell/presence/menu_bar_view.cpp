/*
 * Builds the tray panel: a header with the mark and name, a row for each volume, a divider and a
 * column of menu buttons. Volume figures pass through `menuBarVolumeRow` and become labels, a
 * gauge and a bar when the panel is constructed. A button's click, from the mouse or the keyboard,
 * runs the action handed in for it. The buttons paint themselves from their hover, press and focus
 * state, and the widgets belong to the panel through Qt's parent ownership.
 */
#include "shell/presence/menu_bar_view.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/system/volume_share.hpp"
#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/painted_list.hpp"
#include "kit/plain_label.hpp"
#include "kit/ring_gauge.hpp"
#include "kit/size_text.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/usage_bar.hpp"
#include "shell/presence/tray_icon.hpp"

namespace velmora {
namespace {

// Shared by the size hint and the painting, which must agree on the space the symbol takes.
constexpr int symbolPixels = 16;

QWidget* volumeRow(const MenuBarVolumeRow& row, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName("volumeRow");
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* gauge = new RingGauge(row.usedFraction, 5, true, widget);
    gauge->setObjectName("volumeGauge");
    gauge->setFixedSize(42, 42);
    layout->addWidget(gauge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // One line: a long name is cut rather than wrapped.
    auto* name = new ElidedLabel(row.name, Qt::ElideRight, widget);
    name->setFont(textFont(TextStyle::callout, QFont::DemiBold));
    name->setObjectName("volumeName");
    texts->addWidget(name);
    QLabel* detail = plainLabel(row.detail, textFont(TextStyle::caption), widget);
    detail->setObjectName("volumeDetail");
    setTextColor(detail, Theme::secondary(detail->palette()));
    texts->addWidget(detail);
    auto* bar = new UsageBar(row.usedFraction, 4, widget);
    bar->setFixedHeight(4);
    texts->addWidget(bar);
    // The stretch gives the texts all the width the fixed gauge leaves, so a long name has as much
    // room as possible before it is cut.
    layout->addLayout(texts, 1);
    return widget;
}

}  // namespace

MenuButton::MenuButton(const QString& title, const char* symbol, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The button fills the panel's width but keeps the height from `sizeHint`.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MenuButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The sum is margin, symbol, gap, text and margin. A text 100 wide in a font 18 high gives 8 +
    // 16 + 8 + 100 + 8 = 140 by 5 + 18 + 5 = 28. Change these numbers together with those in
    // `paintEvent`.
    return {8 + symbolPixels + 8 + metrics.horizontalAdvance(text()) + 8,
            5 + std::max(metrics.height(), symbolPixels) + 5};
}

void MenuButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset so the focus ring, drawn around the row's shape, stays inside the button.
    paintRowHighlight(
        painter, QRectF(rect()).adjusted(2, 2, -2, -2),
        {.hovered = hovering_ && highlightsOnHover_, .pressed = isDown(), .focused = hasFocus()},
        {.radius = 6, .hoverOpacity = 0.08, .pressedOpacity = 0.14}, palette());
    const QColor color = palette().color(QPalette::WindowText);
    // Dividing by 2.0 keeps the half pixel: in a button 29 high the symbol starts at 6.5.
    const QRectF symbolRect(8, (height() - symbolPixels) / 2.0, symbolPixels, symbolPixels);
    drawSymbol(painter, symbolRect, symbol_, symbolPixels, color);
    painter.setPen(color);
    painter.setFont(font());
    // The text starts after margin, symbol and gap, at 32, and stops 8 short of the right edge: a
    // button 268 wide leaves it 228, and a longer title is elided to that.
    const QRect textRect(8 + symbolPixels + 8, 0, width() - (8 + symbolPixels + 8) - 8, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void MenuButton::keyPressEvent(QKeyEvent* event) {
    // A row of a menu: Return chooses it, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // This emits the same clicked signal as the mouse does, so the connected action needs no
        // separate path for the keyboard.
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MenuButton::enterEvent(QEnterEvent* event) {
    // Tracked even where the hover highlight is switched off; `paintEvent` combines the two.
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

MenuBarView::MenuBarView(const std::vector<VolumeInfo>& volumes, bool hasStartupVolume,
                         const MenuBarActions& actions, const MarkFactory& mark, QWidget* parent)
    : QWidget(parent) {
    setObjectName("menuBarView");
    setFixedWidth(panelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // Without a factory an empty widget takes the mark's place, so the header keeps its layout.
    mark_ = mark ? mark(this) : new QWidget(this);
    mark_->setFixedSize(markSide, markSide);
    header->addWidget(mark_);
    // The product's name is not translated.
    header->addWidget(plainLabel(QStringLiteral("Velmora"), textFont(TextStyle::headline), this));
    header->addStretch(1);
    layout->addLayout(header);

    // Rows follow the order of the list; an empty list leaves the header directly above the
    // divider.
    for (const VolumeInfo& volume : volumes) {
        layout->addWidget(volumeRow(menuBarVolumeRow(volume), this));
    }

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // A plain QFrame line is drawn in the palette's foreground colour, so setting the text colour
    // tints the divider.
    setTextColor(divider, Theme::primary(palette(), 0.12));
    layout->addWidget(divider);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    // The action is taken by value and moved into the connection, so the buttons do not depend on
    // `actions` after the constructor returns. An empty action leaves a button that does nothing
    // when clicked.
    auto addButton = [&](const QString& title, const char* symbol, std::function<void()> action,
                         const char* name) {
        auto* button = new MenuButton(title, symbol, this);
        button->setObjectName(name);
        connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] {
            if (action) {
                action();
            }
        });
        buttons->addWidget(button);
        return button;
    };
    addButton(uiText("Open Velmora"), "macwindow", actions.openMainWindow, "openVelmora");
    // Without a startup volume the button is left out rather than shown disabled.
    if (hasStartupVolume) {
        addButton(uiText("Scan Startup Disk"), "internaldrive", actions.scanStartupDisk,
                  "scanStartupDisk");
    }
    // Only the hover highlight is switched off for this button; `paintEvent` still passes on its
    // press and focus.
    addButton(uiText("Settings…"), "gearshape", actions.openSettings, "settings")
        ->setHighlightsOnHover(false);
    addButton(uiText("Quit Velmora"), "power", actions.quit, "quit");
    layout->addLayout(buttons);
}

}  // namespace velmora
