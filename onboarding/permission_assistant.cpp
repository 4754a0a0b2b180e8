/*
 * Builds the sheet's widgets and turns clicks into controller actions. A press goes to the
 * controller first; `apply` then calls `rebuild`, which reads one layout from the controller,
 * replaces the step page and the footer, and leaves `apply` to slide the new page in if the change
 * asks for it. `refresh` reaches the same `rebuild` later, through `rebuildSoon_`. Header,
 * indicator and the two holders are made once in the constructor and only filled again. `buttons_`
 * maps each role to its button and is emptied and refilled by every rebuild, so a pointer taken
 * from it must not be kept past the next one.
 */
#include "onboarding/permission_assistant.hpp"

#include <QFontMetricsF>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "kit/clear_image.hpp"
#include "kit/display_text.hpp"
#include "kit/motion.hpp"
#include "kit/plain_label.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "onboarding/button_symbol.hpp"

namespace velmora {
namespace {

constexpr int sheetWidth = 640;
// The step frame's margins are written as plain 24 in the constructor, `rebuild` and `apply`, so
// changing this constant moves the header and the indicator but not the step.
constexpr int sheetPadding = 24;
constexpr Spring stepSpring{0.5, 1.0};

// A plain frame line is painted in the palette's foreground colour, so setting the text colour is
// what tints the divider.
QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    setTextColor(line, Theme::primary(line->palette(), 0.1));
    return line;
}

// A large symbol filled with the accent gradient, or with one colour.
class LargeSymbol : public QWidget {
  public:
    LargeSymbol(std::string symbol, double size, std::optional<QColor> color, double frameWidth)
        : symbol_(std::move(symbol)), size_(size), color_(color) {
        // Never narrower than the symbol: size 54 in a frame of 90 gives a 90 × 54 widget, while
        // size 64 in a frame of 64 gives a square.
        setFixedSize(static_cast<int>(std::max(frameWidth, size)), static_cast<int>(size));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        if (color_) {
            drawSymbol(painter, frame, symbol_, size_, *color_);
            return;
        }
        // The symbol as a mask over the gradient.
        QImage layer = clearImage(size() * devicePixelRatioF(), devicePixelRatioF());
        QPainter layerPainter(&layer);
        drawSymbol(layerPainter, frame, symbol_, size_, Qt::black);
        // SourceIn keeps the gradient only where the symbol has already been drawn, so this must
        // come after the symbol and before the fill.
        layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The gradient spans the symbol and not the whole frame: with a width of 90 and a size of
        // 54 the square starts at x = 18.
        const QRectF glyph((frame.width() - size_) / 2, 0, size_, size_);
        layerPainter.fillRect(frame, Theme::accentGradient(glyph));
        // The painter lets go of the layer before the layer itself is drawn.
        layerPainter.end();
        painter.drawImage(QPointF(0, 0), layer);
    }

  private:
    std::string symbol_;
    double size_;
    // No value means the accent gradient.
    std::optional<QColor> color_;
};

// A symbol and a text side by side in one colour ("Done", "Full Disk Access is on").
QWidget* symbolLabel(std::string_view symbol, const QString& text, const QFont& font,
                     const QColor& color) {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new QLabel;
    // The symbol is as tall as a line of the text beside it, rounded to a whole number because
    // QSize takes integers.
    const double size = std::round(QFontMetricsF(font).height());
    icon->setPixmap(buttonSymbolIcon(symbol, size, color).pixmap(QSize(size, size)));
    row->addWidget(icon);
    auto* label = plainLabel(text, font);
    setTextColor(label, color);
    row->addWidget(label);
    // Takes up spare width, so symbol and text stay together at the left in a wider column.
    row->addStretch(1);
    return widget;
}

// A numbered instruction: the number on an accent circle, then the wrapping text.
QWidget* instruction(int number, const QString& text) {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* badge = plainLabel(QString::number(number), textFont(TextStyle::caption, QFont::Bold));
    badge->setAlignment(Qt::AlignCenter);
    // The side of 20 belongs with the radius of 10 in the style sheet below: half the side makes
    // the square a circle, so change both together.
    badge->setFixedSize(20, 20);
    // The accent colour is written into the style sheet as text, so the badge keeps it until a
    // rebuild makes a new one.
    badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: "
                                        "10px; }")
                             .arg(Theme::accent(badge->palette()).name()));
    // Aligned to the top so the number stays beside the first line when the text wraps.
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* label = plainLabel(text, textFont(TextStyle::body));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return widget;
}

// Returns a button with no click handler and no entry in `buttons_`; unlike with `addButton`, the
// caller must see to both. An empty `symbol` leaves the title alone.
QPushButton* largeButton(const QString& title, std::string_view symbol, bool prominent) {
    auto* button = new QPushButton(menuSafe(title));
    if (prominent) {
        applyGlassProminentButtonStyle(button, true);
    } else {
        applyGlassButtonStyle(button, true);
    }
    if (!symbol.empty()) {
        setButtonSymbol(button, symbol, prominent);
    }
    return button;
}

// Both views point at string literals, which live as long as the program.
struct IndicatorItem {
    std::string_view title;
    std::string_view symbol;
};

// In step order: the indicator reads entry i together with `looks_[i]`.
constexpr std::array<IndicatorItem, assistantStepCount> indicatorItems = {{
    {"Choose Disk", "internaldrive"},
    {"Full Disk Access", "lock.open"},
    {"All Set", "checkmark"},
}};

}  // namespace

// Takes all the width it is offered but keeps the height of `sizeHint`.
StepIndicator::StepIndicator(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StepIndicator::setLooks(const std::array<IndicatorLook, assistantStepCount>& looks) {
    // Each rebuild passes the looks again, changed or not; the comparison saves a repaint when
    // they are the same.
    if (looks != looks_) {
        looks_ = looks;
        update();
    }
}

QSize StepIndicator::sizeHint() const {
    // 640 − 2 × 24 = 592 wide, and as tall as a circle, whose diameter is 26.
    return QSize(sheetWidth - 2 * sheetPadding, 26);
}

// Works in two passes: the first measures every item, because the row can be centred only once its
// total width is known, and the second draws from left to right.
void StepIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont regular = textFont(TextStyle::callout);
    const QFont current = textFont(TextStyle::callout, QFont::DemiBold);
    std::array<double, assistantStepCount> widths{};
    double itemsWidth = 0;
    for (int i = 0; i < assistantStepCount; ++i) {
        // The semi-bold title of the current step is wider, so it must be measured in the font the
        // second pass draws it with, or its end could be cut off.
        const QFont& font = looks_[i] == IndicatorLook::current ? current : regular;
        // The circle of 26, a gap of 6, then the title.
        widths[i] = 26 + 6 + QFontMetricsF(font).horizontalAdvance(uiText(indicatorItems[i].title));
        itemsWidth += widths[i];
    }
    // Connectors share what is left, at most 60 points each, with 10 points on either side.
    const double available = width() - itemsWidth - 4 * 10;
    // With a width of 592 and items of 500 in all, 52 is left and each connector gets 26. With
    // items of 400, 152 is left and the 76 each could have is cut to 60. When the items alone are
    // too wide the connectors shrink to 0, never below.
    const double connector = std::clamp(available / 2, 0.0, 60.0);
    const double total = itemsWidth + 2 * connector + 4 * 10;
    // In the example with items of 400 the total is 400 + 120 + 40 = 560, so the row starts at 16.
    // A row wider than the widget gets a negative start and overhangs equally on both sides.
    double x = (width() - total) / 2;
    const double centreY = height() / 2.0;
    for (int i = 0; i < assistantStepCount; ++i) {
        const IndicatorLook look = looks_[i];
        const QColor fill = look == IndicatorLook::complete  ? Theme::success()
                            : look == IndicatorLook::current ? Theme::accent(palette())
                                                             : Theme::primary(palette(), 0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF circle(x, centreY - 13, 26, 26);
        painter.drawEllipse(circle);
        // White needs the strong fill of a complete or current circle; on the pale circle of an
        // upcoming step the symbol takes the secondary text colour.
        const QColor symbolColor =
            look == IndicatorLook::upcoming ? Theme::secondary(palette()) : QColor(Qt::white);
        // A complete step shows a tick in place of its own symbol.
        drawSymbol(painter, circle,
                   look == IndicatorLook::complete ? "checkmark" : indicatorItems[i].symbol, 13,
                   symbolColor);
        const bool isCurrent = look == IndicatorLook::current;
        painter.setFont(isCurrent ? current : regular);
        painter.setPen(isCurrent ? Theme::primary(palette()) : Theme::secondary(palette()));
        // 32 is the circle and the gap from the measuring pass, so the rectangle is exactly as
        // wide as the measured title.
        painter.drawText(QRectF(x + 32, 0, widths[i] - 32, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         uiText(indicatorItems[i].title));
        x += widths[i];
        // The last item has no connector after it, which matches the 2 connectors and 4 gaps
        // counted in `total`; both counts hold for three steps only.
        if (i + 1 < assistantStepCount) {
            x += 10;
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::primary(palette(), 0.12));
            painter.drawRoundedRect(QRectF(x, centreY - 1, connector, 2), 1, 1);
            x += connector + 10;
        }
    }
}

PermissionAssistant::PermissionAssistant(AssistantHost& host, QWidget* parent)
    : QWidget(parent), controller_(host) {
    setWindowTitle(uiText("Full Disk Access"));
    setFixedWidth(sheetWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The widget always takes the size its layout asks for, so the sheet grows and shrinks with
    // the step and cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Every row is as wide as the sheet: a row that asked for more would widen the whole sheet
    // past its steps and footer.
    auto* headerRow = new QWidget;
    headerRow->setFixedWidth(sheetWidth);
    auto* header = new QHBoxLayout(headerRow);
    header->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, 0);
    header->setSpacing(16);
    header->addWidget(new TileIcon("lock.shield.fill", Theme::hsb(0.6, 0.6, 0.95), 48), 0,
                      Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = plainLabel(uiText("Let Velmora see your whole disk"),
                             textFont(TextStyle::title2, QFont::Bold));
    title->setWordWrap(true);
    titles->addWidget(title);
    subtitle_ = plainLabel(QString(), textFont(TextStyle::callout));
    subtitle_->setWordWrap(true);
    setTextColor(subtitle_, Theme::secondary(subtitle_->palette()));
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    column->addWidget(headerRow);

    indicator_ = new StepIndicator;
    auto* indicatorRow = new QVBoxLayout;
    indicatorRow->setContentsMargins(sheetPadding, 18, sheetPadding, 18);
    indicatorRow->addWidget(indicator_);
    column->addLayout(indicatorRow);
    column->addWidget(divider());

    auto* stepFrame = new QWidget;
    // 300 for the step itself and 48 for its margins of 24 above and below. Short steps therefore
    // keep the same sheet height, and only a taller one stretches it.
    stepFrame->setMinimumHeight(300 + 48);
    stepFrame->setFixedWidth(sheetWidth);
    stepHolder_ = new QVBoxLayout(stepFrame);
    stepHolder_->setContentsMargins(24, 24, 24, 24);
    column->addWidget(stepFrame);
    column->addWidget(divider());

    footerHolder_ = new QVBoxLayout;
    footerHolder_->setContentsMargins(0, 0, 0, 0);
    // An empty footer to start with, because `rebuild` removes the old footer without testing for
    // null. `stepPage_` starts as null and is tested instead.
    footer_ = new QWidget;
    footerHolder_->addWidget(footer_);
    column->addLayout(footerHolder_);
    // Comes last: it uses the subtitle, the indicator, both holders and the placeholder footer
    // made above.
    rebuild();
}

void PermissionAssistant::refresh() {
    rebuildSoon_.request();
}

void PermissionAssistant::press(AssistantButton button) {
    // The controller has already acted when `apply` runs, so the layout read there is the new one.
    apply(controller_.press(button));
}

QPushButton* PermissionAssistant::button(AssistantButton role) const {
    const auto found = buttons_.find(role);
    // Null for a role the present layout does not show, so callers must test the result.
    return found == buttons_.end() ? nullptr : found->second;
}

void PermissionAssistant::appear() {
    if (!appeared_) {
        // Set before the controller is called, so a nested call to `appear` does nothing.
        appeared_ = true;
        apply(controller_.appear());
    }
}

void PermissionAssistant::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appear();
}

void PermissionAssistant::keyPressEvent(QKeyEvent* event) {
    // Escape is "Not Now", whichever control has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Handled here and not passed on, so a dialog around this widget does not also close
        // itself on Escape. Escape with a modifier goes the usual way.
        press(AssistantButton::notNow);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PermissionAssistant::apply(const std::optional<AssistantStepChange>& change) {
    // Runs even when the controller reports no step change, since a press may alter other parts of
    // the layout. It also has to come before the animation, which works on the page made here.
    rebuild();
    if (!change || !change->animated || stepPage_ == nullptr) {
        return;
    }
    // The new step moves in from the trailing edge and fades in.
    auto* effect = new QGraphicsOpacityEffect(stepPage_);
    // The page takes ownership of the effect, so the two are deleted together.
    stepPage_->setGraphicsEffect(effect);
    QWidget* page = stepPage_;
    animateSpring(this, "step", stepSpring, 0.0, 1.0, [this, page, effect](const QVariant& v) {
        // A rebuild during the animation puts a new page into `stepPage_` and has the old one
        // deleted along with its effect. What remains of the old animation stops here, before it
        // uses the effect or moves the new page.
        if (page != stepPage_) {
            return;
        }
        // Opacity and margins are meant for 0 to 1, so a spring value outside that range is cut
        // off.
        const double progress = std::clamp(v.toDouble(), 0.0, 1.0);
        effect->setOpacity(progress);
        // What is added on the left is taken off on the right: at progress 0.5 the shift is 20 and
        // the margins are 44 and 4, still 48 together. At 1 the shift is 0 and both are back at
        // 24.
        const int shift = static_cast<int>(std::lround((1 - progress) * 40));
        stepHolder_->setContentsMargins(24 + shift, 24, 24 - shift, 24);
    });
}

QPushButton* PermissionAssistant::addButton(AssistantButton role, const QString& title) {
    auto* button = new QPushButton(menuSafe(title));
    connect(button, &QPushButton::clicked, this, [this, role] { press(role); });
    // A role has one entry, and a later button replaces an earlier one. `rebuild` makes the step
    // before the footer, so if both offer the scan without access, `button` finds the footer's.
    buttons_[role] = button;
    return button;
}

void PermissionAssistant::rebuild() {
    // This rebuild already shows the latest facts, so a waiting request would only repeat it.
    rebuildSoon_.cancel();
    const AssistantLayout layout = controller_.layout();
    subtitle_->setText(QString::fromStdString(layout.subtitle));
    indicator_->setLooks(layout.indicator);
    // Must come before `buildStep` and the footer, which both add to the map; clearing later would
    // lose the new buttons, and not clearing would leave pointers to deleted ones.
    buttons_.clear();

    // The old page and footer may hold the button whose click is running this: hide them now,
    // delete them later.
    if (stepPage_ != nullptr) {
        stepHolder_->removeWidget(stepPage_);
        stepPage_->hide();
        stepPage_->deleteLater();
    }
    stepPage_ = buildStep(layout);
    // An animation cut short by this rebuild may have left the margins shifted, and nothing else
    // would put them back.
    stepHolder_->setContentsMargins(24, 24, 24, 24);
    // Aligned to the top, so a page shorter than the frame keeps its own height and is not
    // stretched.
    stepHolder_->addWidget(stepPage_, 0, Qt::AlignTop);
    shownStep_ = layout.shownStep;

    footerHolder_->removeWidget(footer_);
    footer_->hide();
    footer_->deleteLater();
    footer_ = new QWidget;
    footer_->setFixedWidth(sheetWidth);
    footerHolder_->addWidget(footer_);
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(16, 16, 16, 16);
    auto* notNow = addButton(AssistantButton::notNow, uiText("Not Now"));
    notNow->setFlat(true);
    // Push buttons in a dialog are auto-default and take over Return when focused. Turning that
    // off here, and on the other secondary footer buttons, leaves Return to `proceed`.
    notNow->setAutoDefault(false);
    row->addWidget(notNow);
    if (layout.footerScanWithoutAccess) {
        row->addSpacing(8);
        auto* link =
            addButton(AssistantButton::scanWithoutAccess, uiText("Scan Without Full Access"));
        link->setFlat(true);
        link->setAutoDefault(false);
        link->setCursor(Qt::PointingHandCursor);
        // Works on a copy of the button's palette, so only this button gets accent-coloured text.
        QPalette palette = link->palette();
        palette.setColor(QPalette::ButtonText, Theme::accent(palette));
        link->setPalette(palette);
        row->addWidget(link);
    }
    // Pushes what follows to the right edge, away from "Not Now" and the scan link.
    row->addStretch(1);
    if (layout.showsBack) {
        auto* back = addButton(AssistantButton::back, uiText("Back"));
        back->setAutoDefault(false);
        row->addWidget(back);
    }
    auto* proceed =
        addButton(AssistantButton::proceed, QString::fromStdString(layout.proceedTitle));
    proceed->setDefault(true);
    row->addWidget(proceed);
}

// Makes the page for `shownStep`: 0 is the disk, 1 the access, and any other value the final page.
// The page is returned without a parent and gets one when `rebuild` adds it to the holder. Its
// buttons go straight into `buttons_`.
QWidget* PermissionAssistant::buildStep(const AssistantLayout& layout) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    if (layout.shownStep == 0) {
        column->setSpacing(20);
        auto* row = new QHBoxLayout;
        row->setSpacing(18);
        row->addWidget(new LargeSymbol("internaldrive.fill", 54, std::nullopt, 90));
        auto* text =
            plainLabel(QString::fromStdString(layout.diskStepText), textFont(TextStyle::body));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
        column->addWidget(symbolLabel("checkmark.circle.fill", uiText("Done"),
                                      textFont(TextStyle::headline), Theme::success()));
    } else if (layout.shownStep == 1) {
        column->setSpacing(12);
        column->addWidget(
            instruction(1, uiText("Folders of the system and of other users can only be read by an "
                                  "administrator.")));
        column->addWidget(instruction(
            2, uiText("Without that access, Velmora counts them as unreadable and measures "
                      "everything else.")));
        column->addWidget(instruction(
            3, uiText("To include them, start Velmora as the administrator (root). Access "
                      "can't change while Velmora runs; Check Again tests it once more.")));
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 6, 0, 0);
        buttons->setSpacing(12);
        if (layout.offersScanWithoutAccess) {
            auto* scan = largeButton(uiText("Scan Without Full Access"), "internaldrive", true);
            connect(scan, &QPushButton::clicked, this,
                    [this] { press(AssistantButton::scanWithoutAccess); });
            // `largeButton` does not register what it makes; without this entry `button` would not
            // find the scan button. The same holds for the two other large buttons below.
            buttons_[AssistantButton::scanWithoutAccess] = scan;
            buttons->addWidget(scan);
        }
        // Offered whether or not access is on; the layout decides only about the scan button
        // before it and the note after it.
        auto* check = largeButton(uiText("Check Again"), "arrow.clockwise", false);
        connect(check, &QPushButton::clicked, this, [this] { press(AssistantButton::checkAgain); });
        buttons_[AssistantButton::checkAgain] = check;
        buttons->addWidget(check);
        if (layout.accessOn) {
            buttons->addWidget(symbolLabel("checkmark.circle.fill",
                                           uiText("Full Disk Access is on"),
                                           textFont(TextStyle::callout), Theme::success()));
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
    } else {
        column->setSpacing(16);
        column->setAlignment(Qt::AlignHCenter);
        {
            column->addWidget(new LargeSymbol("checkmark.seal.fill", 64, Theme::success(), 64), 0,
                              Qt::AlignHCenter);
            auto* title = plainLabel(QString::fromStdString(layout.finishedTitle),
                                     textFont(TextStyle::title2, QFont::Bold));
            title->setAlignment(Qt::AlignHCenter);
            column->addWidget(title, 0, Qt::AlignHCenter);
            auto* text =
                plainLabel(QString::fromStdString(layout.finishedText), textFont(TextStyle::body));
            setTextColor(text, Theme::secondary(text->palette()));
            column->addWidget(text, 0, Qt::AlignHCenter);
            if (layout.offersScanStartupDisk) {
                auto* scan = largeButton(uiText("Scan Startup Disk"), "internaldrive", true);
                connect(scan, &QPushButton::clicked, this,
                        [this] { press(AssistantButton::scanStartupDisk); });
                buttons_[AssistantButton::scanStartupDisk] = scan;
                column->addWidget(scan, 0, Qt::AlignHCenter);
            }
        }
    }
    return page;
}

}  // namespace velmora
