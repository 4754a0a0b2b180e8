/*
 * Builds and drives the screen of a running scan. The scan's progress signal goes through
 * `refresh_` to `refresh()`, which fills the labels and hands the byte count to a counter that
 * writes its own label. The spinner runs apart from that: its ticker asks for repaints, and each
 * paint takes its angles from the clock, so the animation does not depend on progress arriving.
 */
#include "shell/scanning_view.hpp"

#include <cmath>
#include <numbers>

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QShortcut>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/motion.hpp"
#include "kit/plain_label.hpp"
#include "kit/size_text.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "model/scan_state.hpp"
#include "shell/scanning_presenter.hpp"

namespace velmora {

namespace {

// About one display frame; the spinner keeps no state, so a late frame only skips ahead.
constexpr int frameMilliseconds = 16;

// One labelled count: the value at semibold weight, then its label in the secondary colour.
QWidget* makeStat(QLabel*& value, const QString& label, QWidget* parent) {
    auto* stat = new QWidget(parent);
    auto* row = new QHBoxLayout(stat);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // Sets the caller's pointer, so that `refresh()` can fill the label later; it stays empty
    // until then.
    value = plainLabel({}, stat);
    value->setFont(textFont(TextStyle::title3, QFont::DemiBold));
    auto* caption = plainLabel({}, stat);
    caption->setText(label);
    caption->setFont(textFont(TextStyle::title3));
    setTextColor(caption, Theme::secondary(caption->palette()));
    row->addWidget(value);
    row->addWidget(caption);
    return stat;
}

}  // namespace

// The ticker only schedules a repaint and carries no time, as `paintEvent` reads the clock itself.
// It is started by `showEvent`, not here, so a spinner that was never shown does not tick.
SpinnerView::SpinnerView(Clock clock, QWidget* parent)
    : QWidget(parent),
      clock_(std::move(clock)),
      ticker_(*this, frameMilliseconds, [this] { update(); }) {
    setFixedSize(static_cast<int>(spinnerSide), static_cast<int>(spinnerSide));
}

// Works in the square's own coordinates after the translation, and leaves the caller's painter as
// it found it. The glow goes down first, so the arcs lie on top.
void SpinnerView::paint(QPainter& painter, QPointF topLeft, double seconds, const QColor& accent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(topLeft);
    const QPointF centre(spinnerSide / 2, spinnerSide / 2);

    // The glow disc never changes while the accent and the pixel ratio stay: drawn once, then
    // copied each frame.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // A null pixmap means nothing was drawn yet. The ratio is part of the test because a move to a
    // screen with another scale needs other pixels: at ratio 2 the pixmap is 360 by 360.
    if (glowDisc_.isNull() || glowAccent_ != accent || glowDisc_.devicePixelRatio() != ratio) {
        glowDisc_ = QPixmap(QSize(spinnerSide, spinnerSide) * ratio);
        // Must be set before the painter below opens, so that its drawing stays in 180-point
        // coordinates at any ratio.
        glowDisc_.setDevicePixelRatio(ratio);
        glowDisc_.fill(Qt::transparent);
        QPainter disc(&glowDisc_);
        disc.setRenderHint(QPainter::Antialiasing);
        // The radius of 110 reaches past the disc's edge at 90, so the glow is still faintly there
        // at the rim: about 0.25 × (1 - 90/110) = 0.045 opacity.
        QRadialGradient glow(centre, spinnerGlowRadius);
        glow.setColorAt(0, Theme::withOpacity(accent, 0.25));
        QColor clear = accent;
        clear.setAlphaF(0);
        glow.setColorAt(1, clear);
        disc.setPen(Qt::NoPen);
        disc.setBrush(glow);
        disc.drawEllipse(QRectF(0, 0, spinnerSide, spinnerSide));
        glowAccent_ = accent;
    }
    painter.drawPixmap(QPointF(0, 0), glowDisc_);

    // Each arc is saved and restored on its own, or its rotation would add to the next one's. The
    // span is in sixteenths of a degree: the outermost extent of 0.22 gives 0.22 × 360 × 16 =
    // 1267.2, rounded to 1267.
    for (const SpinnerArc& arc : spinnerArcs(seconds)) {
        painter.save();
        // Rotates about the square's centre instead of its corner. The gradient and the arc are
        // both given in unrotated coordinates, so the colours turn along with the arc.
        painter.translate(centre);
        painter.rotate(arc.rotation * 180 / std::numbers::pi);
        painter.translate(-centre);
        QLinearGradient paint(arc.frame.left(), centre.y(), arc.frame.right(), centre.y());
        paint.setColorAt(0, arc.deep);
        paint.setColorAt(1, arc.base);
        QPen pen(QBrush(paint), spinnerStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt's arcs start at 3 o'clock; a negative span runs clockwise on screen.
        painter.drawArc(arc.frame, 0, -static_cast<int>(std::lround(arc.extent * 360 * 16)));
        painter.restore();
    }
    painter.restore();
}

void SpinnerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(0, 0), secondsSinceReferenceDate(clock_()), Theme::accent(palette()));
}

void SpinnerView::showEvent(QShowEvent*) {
    ticker_.start();
}

void SpinnerView::hideEvent(QHideEvent*) {
    ticker_.stop();
}

// The callback needs `velmora::` because the member `bytesText()` hides the free function of that
// name. Counts below zero are shown as zero. It writes to `bytes_`, so the label has to exist
// before the counter first rolls.
ScanningView::ScanningView(ScanState& scan, Clock clock, QWidget* parent)
    : QWidget(parent), scan_(scan), bytesCounter_(this, [this](std::int64_t bytes) {
          bytes_->setText(velmora::bytesText(std::max<std::int64_t>(bytes, 0)));
      }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(30);
    column->addStretch(1);

    spinner_ = new SpinnerView(std::move(clock), this);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);

    auto* counters = new QVBoxLayout;
    counters->setSpacing(8);
    bytes_ = plainLabel({}, this);
    bytes_->setFont(scaledFont(46, QFont::Bold));
    bytes_->setAlignment(Qt::AlignCenter);
    counters->addWidget(bytes_, 0, Qt::AlignHCenter);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(18);
    stats->addWidget(makeStat(files_, uiText("files"), this));
    stats->addWidget(makeStat(folders_, uiText("folders"), this));
    counters->addLayout(stats);
    // Keeps the pair of counts at its natural width in the middle, instead of stretched across the
    // column.
    counters->setAlignment(stats, Qt::AlignHCenter);
    column->addLayout(counters);

    path_ = new ElidedLabel({}, Qt::ElideMiddle, this);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // Where the named font is not installed, the hint asks for another monospaced one.
    mono.setStyleHint(QFont::Monospace);
    // `pixelSize()` is -1 for a font sized in points, so this relies on `textFont` sizing in
    // pixels.
    mono.setPixelSize(textFont(TextStyle::caption).pixelSize());
    path_->setFont(mono);
    path_->setAlignment(Qt::AlignCenter);
    path_->setColor(Theme::tertiary(palette()));
    path_->setMaximumWidth(560);
    path_->setMaximumTextWidth(560);
    path_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(path_, 0, Qt::AlignHCenter);

    auto* cancel = new QPushButton(menuSafe(uiText("Cancel")), this);
    applyGlassButtonStyle(cancel, true);
    connect(cancel, &QPushButton::clicked, this, [this] { scan_.cancel(); });
    // Escape stops the scan from anywhere in the window while this screen shows.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button, so Escape and a click share one path to `scan_.cancel()`, and a
    // disabled button would stop both.
    connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The model copies progress every 0.12 s; changes are gathered into one refresh.
    refresh_.followRebuild(&scan_, &ScanState::progressChanged);
    // Comes after the labels are built, since both the counter's callback and `refresh()` write to
    // them. The direct call fills the screen without waiting for the first progress signal.
    bytesCounter_.rollTo(scan_.progress().bytes, false);
    refresh();
}

// The byte count skips the prepared texts: the raw number goes to the counter, whose callback
// formats it.
void ScanningView::refresh() {
    const ScanningTexts texts = scanningTexts(scan_.progress(), locale());
    files_->setText(texts.files);
    folders_->setText(texts.folders);
    path_->setText(texts.path);
    bytesCounter_.rollTo(scan_.progress().bytes);
}

// Reads the label, so this is the value the counter last wrote, which need not equal the scan's
// current byte count.
QString ScanningView::bytesText() const {
    return bytes_->text();
}

QString ScanningView::filesText() const {
    return files_->text();
}

QString ScanningView::foldersText() const {
    return folders_->text();
}

QString ScanningView::pathText() const {
    return path_->text();
}

}  // namespace velmora
