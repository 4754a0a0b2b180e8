/*
 * Slides one content widget in and out by changing the box's fixed height, the content's offset
 * and its opacity together. A spring or a direct placement feeds a fraction to moveTo, which
 * settles visibility and then has apply turn the fraction into a frame and set it on the widgets.
 * Layout requests and resizes lead back to apply with the fraction unchanged, so content that
 * changes size in mid-slide is measured again.
 */
#include "kit/slide_in_box.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr const char* slideKey = "slide";

// Finds only the effect this box made, known by its object name; an effect set by other code
// yields null.
QGraphicsOpacityEffect* slideEffect(const QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect != nullptr && effect->objectName() == QLatin1String("velmora_slide") ? effect
                                                                                       : nullptr;
}

}  // namespace

// With content 200 high and a fraction of 0.25, the box is 50 high. From the top edge the content
// stands at -150, so its lowest 50 pixels show; from the bottom edge it stands at 0 and its first
// 50 show.
SlideFrame slideFrame(double fraction, int contentHeight, SlideEdge edge) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    const int full = std::max(contentHeight, 0);
    SlideFrame frame;
    frame.height = static_cast<int>(std::lround(f * full));
    frame.contentTop = edge == SlideEdge::top ? frame.height - full : 0;
    frame.opacity = f;
    return frame;
}

SlideInBox::SlideInBox(SlideEdge edge, QWidget* parent) : QWidget(parent), edge_(edge) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
}

void SlideInBox::setContent(QWidget* content) {
    if (content_ == content) {
        return;
    }
    // The pointer is a QPointer, so content already destroyed elsewhere reads as null here and is
    // not deleted twice.
    delete content_;
    content_ = content;
    if (content_ != nullptr) {
        content_->setParent(this);
        // The box has no layout of its own, so it watches the content for layout requests to learn
        // of a new height.
        content_->installEventFilter(this);
        content_->show();
    }
    apply();
}

void SlideInBox::slide(bool in, Spring spring) {
    // Already at rest on the wanted side: no spring is started, but place still runs the slid-out
    // callback when the side is out.
    if (in == in_ && runningSpring(this, slideKey) == nullptr) {
        place(in);
        return;
    }
    // Set before the spring starts, since moveTo reads it to decide whether a fraction of 0 means
    // hidden or just beginning to come in.
    in_ = in;
    if (in) {
        show();
    }
    // Starting from the present fraction lets a slide turn round midway without a jump.
    animateSpring(this, slideKey, spring, fraction_, in ? 1.0 : 0.0,
                  [this](const QVariant& value) { moveTo(value.toDouble()); });
}

void SlideInBox::place(bool in) {
    // A spring left running would overwrite the placed position with its next value.
    stopSpring(this, slideKey);
    in_ = in;
    moveTo(in ? 1.0 : 0.0);
}

void SlideInBox::moveTo(double fraction) {
    fraction_ = fraction;
    const bool out = !in_ && fraction_ <= 0;
    if (isHidden() != out) {
        setVisible(!out);
    }
    apply();
    // A spring ends exactly on its target; one that swings past 0 on the way is not out yet.
    if (out && fraction_ == 0.0 && slidOut_) {
        // Comes last, when the box is already hidden and its height is 0.
        slidOut_();
    }
}

int SlideInBox::contentHeight() const {
    if (content_ == nullptr) {
        return 0;
    }
    // Before the box has a width, the content's preferred width stands in for it.
    const int width = this->width() > 0 ? this->width() : content_->sizeHint().width();
    if (content_->hasHeightForWidth()) {
        // A negative answer means the content has no height for this width, so its size hint
        // decides.
        if (const int height = content_->heightForWidth(width); height >= 0) {
            return height;
        }
    }
    return content_->sizeHint().height();
}

void SlideInBox::apply() {
    const int full = contentHeight();
    const SlideFrame frame = slideFrame(fraction_, full, edge_);
    // Changing the height causes a resize, which calls apply again; the comparison lets that
    // second call pass without setting anything.
    if (height() != frame.height || minimumHeight() != frame.height ||
        maximumHeight() != frame.height) {
        setFixedHeight(frame.height);
    }
    if (content_ == nullptr) {
        return;
    }
    // The content keeps its full height and the box clips it, so its texts and controls are not
    // squeezed during the slide.
    content_->setGeometry(0, frame.contentTop, width(), full);
    // Fading needs an effect, which draws the content into a picture first: only while moving.
    QGraphicsOpacityEffect* effect = slideEffect(content_);
    if (frame.opacity >= 1 || frame.height == 0) {
        if (effect != nullptr) {
            // Passing null deletes the effect, so settled content is drawn directly again.
            content_->setGraphicsEffect(nullptr);
        }
        return;
    }
    if (effect == nullptr) {
        // A widget holds one graphics effect, and setting another deletes the first. Content with
        // an effect of its own therefore slides without fading.
        if (content_->graphicsEffect() != nullptr) {
            return;
        }
        effect = new QGraphicsOpacityEffect(content_);
        effect->setObjectName(QStringLiteral("velmora_slide"));
        content_->setGraphicsEffect(effect);
    }
    effect->setOpacity(frame.opacity);
}

QSize SlideInBox::sizeHint() const {
    const int width = content_ != nullptr ? content_->sizeHint().width() : 0;
    // The hint follows the moving height, not the full one, so a surrounding layout shifts its
    // neighbours along with the slide.
    return {width, slideFrame(fraction_, contentHeight(), edge_).height};
}

QSize SlideInBox::minimumSizeHint() const {
    const int width = content_ != nullptr ? content_->minimumSizeHint().width() : 0;
    return {width, slideFrame(fraction_, contentHeight(), edge_).height};
}

bool SlideInBox::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // The content's size changed.
        apply();
        updateGeometry();
    }
    return QWidget::event(event);
}

bool SlideInBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // Handled by the content first; its new height is known after that.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::eventFilter(watched, event);
}

void SlideInBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width may wrap the content's texts anew.
    apply();
}

}  // namespace velmora
