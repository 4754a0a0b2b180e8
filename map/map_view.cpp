#include "map/map_view.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include "kit/clear_image.hpp"
#include "kit/item_menu.hpp"
#include "kit/motion.hpp"
#include "map/map_host.hpp"

namespace velmora {
MapView::MapView(MapHost& model, QWidget* parent) : QWidget(parent), model_(model) {
    setMouseTracking(true);
    lastFocus_ = model.focus();
    connect(&model, &MapHost::layoutVersionChanged, this, [this] {
        // The item under a still pointer is no longer known: the hover this view set goes.
        releaseHover();
        treeChanged();
    });
    connect(&model, &MapHost::rootChanged, this, [this] {
        dropNodes();
        lastFocus_ = nullptr;
        treeChanged();
    });
    connect(&model, &MapHost::focusChanged, this, [this] {
        if (model_.focus() != lastFocus_) {
            lastFocus_ = model_.focus();
            focusIdentityChanged();
        }
    });
}

void MapView::replayReveal(double response, double damping) {
    reveal_ = 0;
    animateSpring(this, "reveal", Spring{response, damping}, 0.0, 1.0,
                  [this](const QVariant& value) {
                      reveal_ = value.toDouble();
                      revealChanged();
                  });
    revealChanged();
}

void MapView::replayRevealAfterPaint(double response, double damping) {
    if (animationsEnabled()) {
        pendingReveal_ = {response, damping};
        update();
    }
}

bool MapView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && pendingReveal_) {
        const std::pair<double, double> spring = *pendingReveal_;
        pendingReveal_.reset();
        QMetaObject::invokeMethod(
            this, [this, spring] { replayReveal(spring.first, spring.second); },
            Qt::QueuedConnection);
    }
    return handled;
}

void MapView::dropNodes() {
    ownHover_ = nullptr;
}

void MapView::releaseHover() {
    // Another view (the item list, the hover card's source) may hold the hover by now.
    if (ownHover_ != nullptr && model_.hovered() == ownHover_) {
        model_.setHovered(nullptr);
    }
    ownHover_ = nullptr;
}

void MapView::hoverAt(QPointF point) {
    const Target target = targetAt(point);
    FileNode* node = target.kind == Target::Kind::item ? target.node : nullptr;
    const bool changed = model_.hovered() != node;
    ownHover_ = node;
    if (changed) {
        model_.setHovered(node);
    }
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void MapView::leaveEvent(QEvent* event) {
    releaseHover();
    QWidget::leaveEvent(event);
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        click(targetAt(event->position()));
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MapView::click(const Target& target) {
    switch (target.kind) {
        case Target::Kind::item:
            model_.activate(*target.node);
            break;
        case Target::Kind::center:
            model_.zoomOut();
            break;
        case Target::Kind::none:
            model_.setSelected(nullptr);
            break;
    }
}

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for from the keyboard has no pointer position: it is about the hovered item.
    if (event->reason() == QContextMenuEvent::Mouse) {
        hoverAt(event->pos());
    }
    showItemMenu(itemMenu_.get(), model_.hovered(), this, event->globalPos());
    event->accept();
}

void MapView::followModel(std::initializer_list<ModelSignal> redraws,
                          std::initializer_list<ModelSignal> relayers) {
    for (const ModelSignal signal : redraws) {
        connect(&model_, signal, this, [this] { update(); });
    }
    for (const ModelSignal signal : relayers) {
        connect(&model_, signal, this, [this] {
            invalidateLayers();
            update();
        });
    }
}

QImage MapView::makeLayer(QSize size, qreal pixelRatio) {
    return clearImage(size * pixelRatio, pixelRatio);
}

}  // namespace velmora
