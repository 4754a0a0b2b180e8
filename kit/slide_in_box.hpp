#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "kit/motion.hpp"

namespace velmora {

// The edge a box's content comes in from and leaves by.
enum class SlideEdge {
    top,     // its bottom edge shows first, as it moves down into place
    bottom,  // its top edge shows first, as it moves up into place (or as the box opens below)
};

// One moment of a slide: the box's height, where the content's top edge stands inside it, and
// the content's opacity.
struct SlideFrame {
    int height = 0;
    int contentTop = 0;
    double opacity = 1;
};

// The frame at `fraction` of the way in (0 out, 1 in). A spring that passes either end is held
// there: the box never shows more than the content, nor less than nothing.
SlideFrame slideFrame(double fraction, int contentHeight, SlideEdge edge);

// A box that shows one widget and slides it in or out from an edge while it fades: the box's
// height follows the spring, so what stands beside it in a layout moves along. Out, the box is
// hidden and takes no room. With the motion switch off it jumps to its end.
class SlideInBox : public QWidget {
  public:
    explicit SlideInBox(SlideEdge edge, QWidget* parent = nullptr);

    // The widget shown; the box takes it and deletes the one before. May be null.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Slides the content in or out with `spring`, from wherever it stands now.
    void slide(bool in, Spring spring);
    // Puts the content in or out at once.
    void place(bool in);
    bool isIn() const { return in_; }
    // How far in the content stands: 0 out, 1 in.
    double fraction() const { return fraction_; }
    // Runs each time the content has finished sliding out.
    void setSlidOut(std::function<void()> slidOut) { slidOut_ = std::move(slidOut); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void moveTo(double fraction);
    void apply();
    int contentHeight() const;

    SlideEdge edge_;
    QPointer<QWidget> content_;
    bool in_ = false;
    double fraction_ = 0;
    std::function<void()> slidOut_;
};

}  // namespace velmora
