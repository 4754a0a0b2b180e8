/*
 * Draws the summary card: a coloured bar with a legend, or a note when there is no segment, then
 * one total per verdict. Bar and legend are built from the same segments, and a click on either
 * calls `jump` with the segment's identity. The bar stores no positions; painting, clicks and
 * tooltips each work them out from `segmentWidths` at the current width, so they agree after a
 * resize. Legend entries paint themselves, and their size hint must add up the same distances as
 * their painting.
 */
#include "screens/space_summary.hpp"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

#include "kit/display_text.hpp"
#include "kit/flow_layout.hpp"
#include "kit/focus_ring.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/size_text.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/verdict_style.hpp"
#include "screens/screen_styles.hpp"

namespace velmora {

namespace {

// The room around a legend entry's dot and text that its focus ring is drawn in.
constexpr QSize legendRingRoom(5, 3);

// The round verdict badge of a total: the symbol in white on a shaded circle of the tint.
class VerdictDisc : public QWidget {
  public:
    // The disc stays 26 wide and high whatever the font; only the symbol inside it follows the
    // font scale.
    VerdictDisc(Insight::Verdict verdict, QWidget* parent) : QWidget(parent), verdict_(verdict) {
        setFixedSize(26, 26);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VerdictStyle style = verdictStyle(verdict_);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, style.color.lighter(115));
        shade.setColorAt(1, style.color);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(QRectF(rect()));
        drawSymbol(painter, QRectF(rect()), style.symbol, 13 * fontScale(font()), Qt::white);
    }

  private:
    Insight::Verdict verdict_;
};

// Builds one column of the bottom row: the disc beside title, amount and explanation. The
// verdict's raw value in the object name tells the columns apart.
QWidget* verdictTotal(Insight::Verdict verdict, std::int64_t bytes, QWidget* parent) {
    auto* total = new QWidget(parent);
    total->setObjectName(QStringLiteral("verdictTotal-%1").arg(rawValue(verdict)));
    auto* row = new QHBoxLayout(total);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new VerdictDisc(verdict, total), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const VerdictStyle style = verdictStyle(verdict);
    texts->addWidget(new ToneLabel(style.title, textFont(TextStyle::caption, QFont::DemiBold),
                                   TextTone::tinted, total, style.color));
    auto* amount =
        new ToneLabel(bytesText(bytes), scaledFont(17, QFont::Bold), TextTone::primary, total);
    amount->setObjectName(QStringLiteral("verdictBytes"));
    texts->addWidget(amount);
    auto* explanation = new ToneLabel(verdictExplanation(verdict), textFont(TextStyle::caption),
                                      TextTone::secondary, total);
    explanation->setWordWrap(true);
    texts->addWidget(explanation);
    // Takes the spare height below, so title and amount stay at the top when the explanation is
    // short.
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return total;
}

}  // namespace

SummaryBar::SummaryBar(std::vector<SummarySegment> segments,
                       std::function<void(const QString&)> jump, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), jump_(std::move(jump)) {
    setObjectName(QStringLiteral("summaryBar"));
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

std::vector<double> SummaryBar::widths() const {
    return segmentWidths(segments_, width());
}

// Steps through the segments as `paintEvent` does. With widths of 48 and 47.04, the first covers 0
// up to but not including 48, the gap up to 50 gives -1, and the second ends before 97.04. Only x
// is tested, so callers check the height themselves where it matters.
int SummaryBar::segmentAt(double x) const {
    double left = 0;
    const std::vector<double> all = widths();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (x >= left && x < left + all[i]) {
            return static_cast<int>(i);
        }
        left += all[i] + segmentSpacing;
    }
    return -1;
}

void SummaryBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounds the bar's corners and also cuts off segments that overrun its width because of the
    // minimum.
    painter.setClipPath(surfacePath(QRectF(rect()), SurfaceShape::roundedRect(7)));
    double left = 0;
    const std::vector<double> all = widths();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QColor& color = segments_[i].color;
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, Theme::withOpacity(color, 0.85));
        fill.setColorAt(1, color);
        painter.fillRect(QRectF(left, 0, all[i], height()), fill);
        // This step has to match the one in `segmentAt`, or clicks would land on a neighbouring
        // segment.
        left += all[i] + segmentSpacing;
    }
}

void SummaryBar::mouseReleaseEvent(QMouseEvent* event) {
    const int index = segmentAt(event->position().x());
    // The rectangle test drops a release above, below or beside the bar, which `segmentAt` alone
    // could still match to a segment. A release over a gap does nothing.
    if (event->button() == Qt::LeftButton && index >= 0 && rect().contains(event->pos())) {
        jump_(segments_[static_cast<std::size_t>(index)].id);
    }
}

// One widget stands for many segments, so the tooltip is chosen by pointer position when it is
// requested.
bool SummaryBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = segmentAt(help->pos().x());
        if (index >= 0) {
            QToolTip::showText(help->globalPos(),
                               plainToolTip(segments_[static_cast<std::size_t>(index)].tooltip()),
                               this);
        } else {
            // Over a gap, this removes the text of the segment the pointer was on before.
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

LegendEntry::LegendEntry(const SummarySegment& segment, QWidget* parent)
    : QAbstractButton(parent), segment_(segment) {
    // The prefix keeps the entry apart from its card: `OverviewView::card` searches the whole
    // content by object name and would otherwise find this entry too.
    setObjectName(QStringLiteral("legend-") + segment.id);
    setFont(textFont(TextStyle::caption));
    setCursor(Qt::PointingHandCursor);
    setToolTip(plainToolTip(segment.tooltip()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Adds up dot, gap, title, gap and byte text, then the ring's room on both sides. A title of 40
// and a byte text of 50 give 9 + 6 + 40 + 6 + 50 = 111, and 121 with the room. Rounding up keeps a
// fraction of the last letter from being cut.
QSize LegendEntry::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double width = 9 + 6 + metrics.horizontalAdvance(segment_.title) + 6 +
                         metrics.horizontalAdvance(bytesText(segment_.bytes));
    return {static_cast<int>(std::ceil(width + 2 * legendRingRoom.width())),
            static_cast<int>(std::ceil(metrics.height() + 2 * legendRingRoom.height()))};
}

void LegendEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        paintFocusRing(painter, QRectF(rect()), height() / 2.0, palette());
    }
    const QFontMetricsF metrics(font());
    const double middle = height() / 2.0;
    const double left = legendRingRoom.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(segment_.color);
    painter.drawEllipse(QRectF(left, middle - 4.5, 9, 9));
    // The dot's 9 and the gap of 6, as counted in `sizeHint`.
    double x = left + 15;
    // Centres the text's full height, not its baseline. At a height of 20 with an ascent of 10 and
    // a descent of 3, the baseline is 13.5 and the text spans 3.5 to 16.5.
    const double baseline = middle + (metrics.ascent() - metrics.descent()) / 2;
    painter.setPen(Theme::primary(palette()));
    painter.drawText(QPointF(x, baseline), segment_.title);
    x += metrics.horizontalAdvance(segment_.title) + 6;
    painter.setPen(Theme::secondary(palette()));
    painter.drawText(QPointF(x, baseline), bytesText(segment_.bytes));
}

SpaceSummary::SpaceSummary(const std::vector<SummarySegment>& segments,
                           const std::map<Insight::Verdict, std::int64_t>& verdictTotals,
                           const std::function<void(const QString&)>& jump, QWidget* parent)
    : Card(22, 20, parent) {
    setObjectName(QStringLiteral("spaceSummary"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(16);
    if (const std::optional<QString> note = emptyBarText(segments)) {
        auto* label = new ToneLabel(*note, textFont(TextStyle::callout), TextTone::secondary, this);
        label->setObjectName(QStringLiteral("emptyBarNote"));
        label->setWordWrap(true);
        column->addWidget(label);
    } else {
        column->addWidget(new SummaryBar(segments, jump, this));
    }

    // Without segments the legend would be an empty row with its own spacing, so it is left out;
    // the verdict totals are still shown.
    if (!segments.empty()) {
        auto* legend = new QWidget(this);
        legend->setObjectName(QStringLiteral("legend"));
        // The entries' own room for their rings makes up the rest of the gaps between them.
        auto* flow = new FlowLayout(14 - 2 * legendRingRoom.width(),
                                    8 - 2 * legendRingRoom.height(), legend);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const SummarySegment& segment : segments) {
            auto* entry = new LegendEntry(segment, legend);
            const QString id = segment.id;
            // Callback and identity are captured by value, because the references passed to this
            // constructor may be gone by the time of a click.
            connect(entry, &QAbstractButton::clicked, entry, [jump, id] { jump(id); });
            flow->addWidget(entry);
        }
        column->addWidget(legend);
    }
    column->addWidget(new Divider(this));

    auto* totals = new QHBoxLayout;
    totals->setSpacing(14);
    // Goes through the fixed verdict list and not the map, so the columns keep their order and a
    // verdict without an entry shows 0 bytes. The equal stretch gives the columns equal claims on
    // the width.
    for (Insight::Verdict verdict : allVerdicts) {
        const auto found = verdictTotals.find(verdict);
        totals->addWidget(
            verdictTotal(verdict, found == verdictTotals.end() ? 0 : found->second, this), 1,
            Qt::AlignTop);
    }
    column->addLayout(totals);
}

}  // namespace velmora
