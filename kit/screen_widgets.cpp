/*
 * Builds the small parts that screens are composed of: toned labels and symbols, clamped text,
 * dividers, row boxes, buttons and the empty-screen view. Colours come from one tone lookup, which
 * the painted widgets consult at each paint, while the label stores the result in its own palette
 * and renews it on a palette change. The clamped text breaks its lines in one static function that
 * serves both measuring and painting, so the height asked of the layout matches what is drawn. The
 * free functions at the end return ready-made widgets and layouts that belong to the parent they
 * are given.
 */
#include "kit/screen_widgets.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "kit/focus_ring.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {

namespace {

QColor toneColor(TextTone tone, const QColor& tint, const QPalette& palette) {
    switch (tone) {
        case TextTone::primary:
            return Theme::primary(palette);
        case TextTone::secondary:
            return Theme::secondary(palette);
        case TextTone::tertiary:
            return Theme::tertiary(palette);
        case TextTone::tinted:
            return tint;
    }
    // Reached only by a value outside the enum; a switch without a default lets the compiler warn
    // when a new tone is not handled.
    return Theme::primary(palette);
}

}  // namespace

ToneLabel::ToneLabel(const QString& text, const QFont& font, TextTone tone, QWidget* parent,
                     QColor tint)
    : QLabel(parent), tone_(tone), tint_(tint) {
    // Set before the text, so that a title or name containing markup is shown literally and not
    // detected as rich text.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    applyTone();
}

void ToneLabel::setTone(TextTone tone, QColor tint) {
    tone_ = tone;
    tint_ = tint;
    applyTone();
}

// The tone is worked out again from the new palette after the base class has handled the change.
void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyTone();
    }
}

void ToneLabel::applyTone() {
    QPalette own = palette();
    // The label's own WindowText holds the tone applied last time, so the parent's palette is the
    // source; deriving from its own could tone an already toned colour again. A label without a
    // parent has only its own to start from.
    const QColor color = toneColor(tone_, tint_, parentWidget() ? parentWidget()->palette() : own);
    // setPalette sends another PaletteChange, which comes back here through changeEvent; the
    // comparison ends that loop on the second pass.
    if (own.color(QPalette::WindowText) != color) {
        own.setColor(QPalette::WindowText, color);
        setPalette(own);
    }
}

SymbolLabel::SymbolLabel(std::string_view symbol, const QString& text, const QFont& font,
                         TextTone tone, QColor tint, bool wraps, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // QFontInfo gives the resolved pixel size even for a font set in points, where
    // QFont::pixelSize() is -1. Text of 13 pixels gets a symbol of 14.95, whose box rounds up to
    // 15 wide and 18 high.
    const double pixelSize = QFontInfo(font).pixelSize() * 1.15;
    auto* icon = new SymbolView(symbol, pixelSize, pixelSize, tone, tint, this);
    text_ = new ToneLabel(text, font, tone, this, tint);
    text_->setWordWrap(wraps);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Beside wrapping text the symbol stays level with the first line; centred, it would drift
    // down as lines are added.
    row->addWidget(icon, 0, wraps ? Qt::AlignTop : Qt::AlignVCenter);
    row->addWidget(text_, 1);
}

QString SymbolLabel::text() const {
    return text_->text();
}

SymbolView::SymbolView(std::string_view symbol, double pixelSize, double width, TextTone tone,
                       QColor tint, QWidget* parent)
    : QWidget(parent),
      symbol_(symbol),
      pixelSize_(pixelSize),
      width_(width),
      tone_(tone),
      tint_(tint) {
    // The size hint is the exact size, so a layout neither stretches nor squeezes the symbol.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(std::string_view symbol, TextTone tone, QColor tint) {
    symbol_ = symbol;
    tone_ = tone;
    tint_ = tint;
    // The size depends only on the pixel size and width, which stay as constructed, so a repaint
    // is enough and no new layout is needed.
    update();
}

QSize SymbolView::sizeHint() const {
    // Rounded up so that a fraction of a pixel is not cut off: a symbol of size 44 in a width of
    // 54 gives a box 54 by 53, from 52.8.
    return {static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(pixelSize_ * 1.2))};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, QRectF(rect()), symbol_, pixelSize_, toneColor(tone_, tint_, palette()));
}

ClampedText::ClampedText(const QString& text, const QFont& font, TextTone tone, int maximumLines,
                         int maximumTextWidth, QWidget* parent)
    : QWidget(parent),
      text_(text),
      tone_(tone),
      maximumLines_(maximumLines),
      maximumTextWidth_(maximumTextWidth) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // Another text may take another number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

// Empty text or a width of zero or less gives no lines, and so a height of 0 in heightForWidth. A
// limit of zero or less leaves the number of lines open.
QStringList ClampedText::lines(const QString& text, const QFont& font, double width,
                               int maximumLines) {
    QStringList result;
    if (text.isEmpty() || width <= 0) {
        return result;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    // A single word wider than the line, such as a long path, is broken inside the word and does
    // not run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // With a limit of 3, this holds once two lines are stored. The third then takes everything
        // from its start to the end of the text, not just what fits, so the elision can tell that
        // text is left over. Simplifying turns line breaks in that rest into spaces, which keeps
        // it to one drawn line.
        if (maximumLines > 0 && result.size() == maximumLines - 1) {
            // The last allowed line takes the rest of the text, cut where it no longer fits.
            const QString rest = text.mid(line.textStart()).simplified();
            result.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Drops the space left at the break.
        result.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

int ClampedText::heightForWidth(int width) const {
    // The same limit as in paintEvent; the two must stay equal, or the height reserved would not
    // match the lines drawn.
    const int usable = std::min(width, maximumTextWidth_);
    const qsizetype count = lines(text_, font(), usable, maximumLines_).size();
    return static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing() * double(count)));
}

QSize ClampedText::sizeHint() const {
    const QFontMetricsF metrics(font());
    // The extra point makes up for the truncation to int below: an advance of 120.7 gives a width
    // of 121, where 120 would wrap the last word.
    const double natural = metrics.horizontalAdvance(text_) + 1;
    // The preferred width stops at 560 even when the text's own limit is larger, but a layout may
    // still give more.
    const int width = static_cast<int>(std::min<double>(natural, std::min(maximumTextWidth_, 560)));
    return {width, heightForWidth(width)};
}

QSize ClampedText::minimumSizeHint() const {
    // The small width lets a layout narrow the text far below its hint, while the height follows
    // the present width so that the wrapped lines keep their room.
    return {40, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(toneColor(tone_, {}, palette()));
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const int usable = std::min(width(), maximumTextWidth_);
    // drawText places the baseline at y, so the first line starts one ascent below the top edge.
    double y = metrics.ascent();
    for (const QString& line : lines(text_, font(), usable, maximumLines_)) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
}

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::primary(palette(), 0.1));
}

RowBox::RowBox(double cornerRadius, double padding, double spacing, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius) {
    auto* column = new QVBoxLayout(this);
    // Fractions are dropped, as layout margins and spacing are whole pixels.
    const int inset = static_cast<int>(padding);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(static_cast<int>(spacing));
}

void RowBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(surfacePath(QRectF(rect()), SurfaceShape::roundedRect(cornerRadius_)),
                     Theme::primary(palette(), 0.035));
}

QToolButton* symbolButton(std::string_view symbol, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(18, 18));
    button->setIcon(symbolIcon(symbol, 18, Theme::secondary(button->palette())));
    ringOnFocus(*button);
    return button;
}

QPushButton* linkButton(const QString& text, const QFont& font, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    // The text is the accent itself, so it must read as text does on the window and on cards.
    palette.setColor(QPalette::ButtonText, Theme::readableAccent(palette, 4.5));
    button->setPalette(palette);
    // Room for the focus ring around the text.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 2px 4px; text-align: left; }"));
    ringOnFocus(*button);
    return button;
}

QVBoxLayout* toolScreenColumn(QWidget* content) {
    auto* column = new QVBoxLayout(content);
    const QMargins room = cardShadowRoom().toMargins();
    // The shadow room already lies between the layout's edge and the card's visible edge, so it is
    // taken off the padding: a room of 10 on the left leaves a margin of 14. Room beyond 24 gives
    // 0, not a negative margin.
    column->setContentsMargins(std::max(0, 24 - room.left()), std::max(0, 24 - room.top()),
                               std::max(0, 24 - room.right()), std::max(0, 24 - room.bottom()));
    // Between two cards lie the upper one's bottom room and the lower one's top room, so both come
    // off: rooms of 10 and 6 leave a spacing of 6.
    column->setSpacing(std::max(0, 22 - room.top() - room.bottom()));
    return column;
}

QWidget* contentUnavailable(std::string_view symbol, const QString& title,
                            const QString& description, int topPadding, QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("contentUnavailable"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, topPadding, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SymbolView(symbol, 44, 54, TextTone::secondary, {}, view), 0,
                      Qt::AlignHCenter);
    auto* titleLabel =
        new ToneLabel(title, textFont(TextStyle::title2, QFont::Bold), TextTone::primary, view);
    titleLabel->setObjectName(QStringLiteral("unavailableTitle"));
    column->addWidget(titleLabel, 0, Qt::AlignHCenter);
    auto* text =
        new ToneLabel(description, textFont(TextStyle::callout), TextTone::secondary, view);
    text->setObjectName(QStringLiteral("unavailableDescription"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    // Added without a layout alignment, unlike the title, so the text gets the full column width
    // to wrap in and centres its lines itself.
    column->addWidget(text);
    return view;
}

}  // namespace velmora
