#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;
class QWindow;

namespace velmora {

// Whether anyone can see `widget`: shown, its window exposed (not minimised) and not wholly
// covered by other windows.
bool isWidgetSeen(const QWidget& widget);

// The frame timer of a picture that moves, running only while the picture can be seen. Its owner
// starts it when the picture should move and stops it when it should not; in between, a tick
// that finds the widget unseen stops the timer without calling `tick`, and the window's next
// expose (restored, uncovered) starts it again. A covered or minimised window so costs nothing.
class FrameTicker : public QObject {
  public:
    using SeenCheck = std::function<bool(const QWidget&)>;

    FrameTicker(QWidget& widget, int intervalMilliseconds, std::function<void()> tick,
                SeenCheck seen = isWidgetSeen);

    void setInterval(int milliseconds);
    int interval() const { return timer_.interval(); }
    // From now on the picture moves whenever it can be seen.
    void start();
    void stop();
    bool isWanted() const { return wanted_; }
    // Whether frames are being made now.
    bool isActive() const { return timer_.isActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void nextFrame();
    void watchWindow();

    QWidget& widget_;
    QTimer timer_;
    std::function<void()> tick_;
    SeenCheck seen_;
    bool wanted_ = false;
    QPointer<QWindow> watched_;
};

}  // namespace velmora
