/*
 * Paints the disk widget with QPainter: a gradient card, then a ring gauge for the entry's first
 * volume, with either a list of rows beside it or a line of free space below. paintDiskWidget()
 * does the layout and hands rectangles to the gauge and row painters, which take their shares and
 * texts from the presenter. The view class only holds an entry and repaints it. The helpers change
 * the painter's pen, brush and font freely, so each sets what it needs before drawing.
 */
#include "widget/disk_widget_view.hpp"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "engine/system/fitted_text.hpp"
#include "engine/system/usage_colors.hpp"
#include "platform/localized.hpp"
#include "platform/unicode_text.hpp"
#include "widget/disk_widget_presenter.hpp"

namespace velmora {
namespace {

// Text sizes in points, after the desktop widgets' own type scale.
constexpr double captionSize = 11;
constexpr double caption2Size = 10;
constexpr double gaugeLabelSize = 22;
constexpr double cornerRadius = 22;
constexpr double contentPadding = 16;
constexpr double gaugeLineWidth = 10;

QColor color(const Tint& tint, double opacity = 1) {
    QColor c = QColor::fromHsvF(static_cast<float>(tint.hue), static_cast<float>(tint.saturation),
                                static_cast<float>(tint.brightness));
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// A volume label as one line of plain text.
QString oneLine(const std::string& raw) {
    return QString::fromStdString(shownLine(raw));
}

QColor white(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QFont font(double size, QFont::Weight weight) {
    QFont f;
    // Pixel sizes are whole numbers, so a fractional size is truncated.
    f.setPixelSize(static_cast<int>(size));
    f.setWeight(weight);
    return f;
}

// One line of text in `rect`, shrunk down to `minimumScale` of its size before it is cut.
void drawFittedLine(QPainter& painter, const QRectF& rect, const QString& text, QFont f,
                    double minimumScale, Qt::Alignment alignment) {
    // The callback measures the text at each size tried, on a copy, so `f` keeps its weight and
    // other settings and only its size is replaced.
    f.setPixelSize(fittedTextSize(f.pixelSize(), minimumScale, rect.width(), [&](int size) {
        QFont sized = f;
        sized.setPixelSize(size);
        return QFontMetricsF(sized).horizontalAdvance(text);
    }));
    painter.setFont(f);
    // Text that is still too wide at the chosen size ends in an ellipsis.
    const QString shown = QFontMetricsF(f).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, alignment | Qt::TextSingleLine, shown);
}

void paintGauge(QPainter& painter, const QRectF& frame, const DiskEntry::Volume& volume) {
    const double fraction = widgetUsedFraction(volume);
    // Leaves 5 free on each side: a frame 138 square gives a side of 128, and so a radius of 59.
    const double side = std::min(frame.width(), frame.height()) - 2 * 5;
    // At this size or below the radius would be zero or negative.
    if (side <= gaugeLineWidth) {
        return;
    }
    const QPointF centre = frame.center();
    // The stroke is centred on the circle, so the circle sits half a line inside the frame.
    const double radius = (side - gaugeLineWidth) / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.14), gaugeLineWidth));
    painter.drawEllipse(circle);

    // With a share of 0 only the track shows; the round caps would otherwise leave a dot at the
    // top.
    if (fraction > 0) {
        const UsageColors colors = usageColors(fraction, UsageMeter::desktopWidget);
        // Qt's conical gradient runs anticlockwise from its angle; the stops are symmetric, so
        // starting at the top it reads the same clockwise.
        QConicalGradient gradient(centre, 90);
        gradient.setColorAt(0, color(colors.start));
        gradient.setColorAt(0.5, color(colors.end));
        gradient.setColorAt(1, color(colors.start));
        QPen arc(QBrush(gradient), gaugeLineWidth, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts arcs in sixteenths of a degree from three o'clock, anticlockwise when
        // positive. 90 * 16 is therefore the top and the negative span runs clockwise: a share of
        // 0.25 spans -1440 and ends at three o'clock.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(fraction * 360 * 16)));
    }

    const QString percent = QString::fromStdString(widgetPercentText(fraction));
    QFont label = font(gaugeLabelSize, QFont::Bold);
    label.setStyleHint(QFont::SansSerif);
    const QFont caption = font(caption2Size, QFont::Normal);
    const double labelHeight = QFontMetricsF(label).height();
    const double captionHeight = QFontMetricsF(caption).height();
    // The percentage and its caption are centred as one block, not each on its own.
    const double top = centre.y() - (labelHeight + captionHeight) / 2;
    // The clear width inside the ring: the diameter less half a line on either side, 108 for a
    // radius of 59.
    const double inner = 2 * radius - gaugeLineWidth;
    painter.setPen(Qt::white);
    drawFittedLine(painter, QRectF(centre.x() - inner / 2, top, inner, labelHeight), percent, label,
                   0.5, Qt::AlignHCenter | Qt::AlignVCenter);
    painter.setPen(white(0.7));
    // drawFittedLine() leaves its own font on the painter, so the caption's must be set after it.
    painter.setFont(caption);
    painter.drawText(QRectF(centre.x() - inner / 2, top + labelHeight, inner, captionHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8(localized("used")));
}

void paintBar(QPainter& painter, const QRectF& frame, double fraction) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(0.14));
    painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    const UsageColors colors = usageColors(fraction, UsageMeter::desktopWidget);
    // The gradient below spans the filled part, not the whole bar, so the end colour sits at the
    // tip whatever the share.
    const QRectF filled(frame.left(), frame.top(), widgetBarFillWidth(frame.width(), fraction),
                        frame.height());
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    gradient.setColorAt(0, color(colors.start));
    gradient.setColorAt(1, color(colors.end));
    painter.setBrush(gradient);
    painter.drawRoundedRect(filled, frame.height() / 2, frame.height() / 2);
}

void paintRows(QPainter& painter, const QRectF& frame, const DiskEntry& entry) {
    const std::vector<WidgetRow> rows = widgetRows(entry);
    const QFont name = font(captionSize, QFont::DemiBold);
    const QFont free = font(caption2Size, QFont::Normal);
    const double lineHeight = QFontMetricsF(name).height();
    const double rowHeight = lineHeight + 4 + widgetBarHeight;
    // Needs at least one row, as the unsigned size() - 1 would wrap at zero; paintDiskWidget()
    // calls this only for an entry with volumes. Three rows have two gaps, which add 20.
    const double total = rows.size() * rowHeight + (rows.size() - 1) * 10.0;
    double y = frame.center().y() - total / 2;
    for (const WidgetRow& row : rows) {
        const QString freeText = QString::fromStdString(row.freeText);
        // The free text is measured first and keeps its full width; the name gets what remains,
        // less a gap of 8.
        const double freeWidth = QFontMetricsF(free).horizontalAdvance(freeText);
        painter.setPen(white(0.7));
        painter.setFont(free);
        painter.drawText(QRectF(frame.right() - freeWidth, y, freeWidth, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, freeText);
        painter.setPen(Qt::white);
        // A minimum scale of 1.0 rules out shrinking, so long names are cut at full size and all
        // rows match. The width is held at 0 when the free text takes up the whole row.
        drawFittedLine(
            painter,
            QRectF(frame.left(), y, std::max(frame.width() - freeWidth - 8, 0.0), lineHeight),
            oneLine(row.name), name, 1.0, Qt::AlignLeft | Qt::AlignVCenter);
        paintBar(painter, QRectF(frame.left(), y + lineHeight + 4, frame.width(), widgetBarHeight),
                 row.fraction);
        y += rowHeight + 10;
    }
}

}  // namespace

// Every family other than medium gets the square size.
QSize diskWidgetSize(DiskWidgetFamily family) {
    return family == DiskWidgetFamily::medium ? QSize(364, 170) : QSize(170, 170);
}

void paintDiskWidget(QPainter& painter, const QRectF& frame, DiskWidgetFamily family,
                     const DiskEntry& entry) {
    // Paired with restore() at the end, so the caller's pen, brush, font and render hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(frame.topLeft(), frame.bottomRight());
    background.setColorAt(0, color(diskWidgetBackgroundStart));
    background.setColorAt(1, color(diskWidgetBackgroundEnd));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);

    // An entry without volumes leaves just the background; front() and the row layout both rely on
    // this check.
    if (!entry.volumes.empty()) {
        const DiskEntry::Volume& main = entry.volumes.front();
        const QRectF content =
            frame.adjusted(contentPadding, contentPadding, -contentPadding, -contentPadding);
        if (family == DiskWidgetFamily::medium) {
            // The gauge is a square as tall as the content. At 364 by 170 that is 138, and after
            // the gap of 16 the rows have 178 of the 332 content width.
            const double gaugeSide = content.height();
            paintGauge(painter, QRectF(content.topLeft(), QSizeF(gaugeSide, gaugeSide)), main);
            paintRows(painter, content.adjusted(gaugeSide + 16, 0, 0, 0), entry);
        } else {
            const QFont caption = font(captionSize, QFont::DemiBold);
            const double textHeight = QFontMetricsF(caption).height();
            // The text line and a gap of 8 are taken off the bottom before the gauge is sized, so
            // the two cannot overlap.
            const QRectF gauge(content.left(), content.top(), content.width(),
                               content.height() - textHeight - 8);
            paintGauge(painter, gauge, main);
            painter.setPen(Qt::white);
            drawFittedLine(
                painter,
                QRectF(content.left(), content.bottom() - textHeight, content.width(), textHeight),
                QString::fromStdString(widgetFreeText(main.available)), caption, 0.7,
                Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
    painter.restore();
}

DiskWidgetView::DiskWidgetView(DiskWidgetFamily family, QWidget* parent)
    : QWidget(parent), family_(family) {
    // Lets what lies behind the widget show outside the card's rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
}

void DiskWidgetView::setEntry(DiskEntry entry) {
    entry_ = std::move(entry);
    // Only schedules a repaint; several entries set before the event loop runs lead to one
    // painting, of the last.
    update();
}

QSize DiskWidgetView::sizeHint() const {
    return diskWidgetSize(family_);
}

void DiskWidgetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Uses the widget's actual rectangle, so a size other than the hint stretches the card and its
    // layout while text sizes stay fixed.
    paintDiskWidget(painter, QRectF(rect()), family_, entry_);
}

}  // namespace velmora
