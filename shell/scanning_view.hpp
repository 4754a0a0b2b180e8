#pragma once

#include <QPixmap>
#include <QWidget>

#include "engine/tree/scan_progress.hpp"
#include "kit/byte_counter.hpp"
#include "kit/frame_ticker.hpp"
#include "kit/screen_refresh.hpp"
#include "platform/clock.hpp"

class QLabel;
class QPainter;

namespace velmora {

class ElidedLabel;
class ScanState;

// The turning spinner of five kind-coloured arcs over a soft accent glow, 180 points square.
// Every frame is drawn from the clock alone; it redraws each display frame while visible and
// not at all otherwise (hidden, minimised or covered).
class SpinnerView : public QWidget {
  public:
    explicit SpinnerView(Clock clock, QWidget* parent = nullptr);

    // Draws the spinner at `seconds` since 1 January 2001 into the 180-point square at
    // `topLeft`.
    void paint(QPainter& painter, QPointF topLeft, double seconds, const QColor& accent);

    bool isTurning() const { return ticker_.isActive(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    Clock clock_;
    FrameTicker ticker_;
    QPixmap glowDisc_;
    QColor glowAccent_;
};

// The detail area while a scan runs: the spinner, the bytes measured so far, the files and
// folders counted, the folder being read (one line, cut in the middle) and "Cancel". It reads
// the scan's copy of the progress and keeps nothing of its own; `scan` must outlive it.
class ScanningView : public QWidget {
  public:
    ScanningView(ScanState& scan, Clock clock, QWidget* parent = nullptr);

    // The texts as shown now (for tests).
    QString bytesText() const;
    QString filesText() const;
    QString foldersText() const;
    QString pathText() const;
    SpinnerView* spinner() const { return spinner_; }

  private:
    void refresh();

    ScanState& scan_;
    SpinnerView* spinner_;
    QLabel* bytes_;
    QLabel* files_;
    QLabel* folders_;
    ElidedLabel* path_;
    ScreenRefresh refresh_{*this, [this] { refresh(); }};
    ByteCounter bytesCounter_;
};

}  // namespace velmora
