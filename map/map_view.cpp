/*
 * Turns pointer, click and menu events into reads and writes of the model's map state, and model
 * signals into repaints. Events go through `targetAt`, which the subclass answers. The hover is
 * shared with other views, so `ownHover_` remembers the item this one claimed and only that is
 * cleared. The opening animation starts directly or, through `pendingReveal_`, after the next
 * paint.
 */
#include "map/map_view.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include "kit/clear_image.hpp"
#include "kit/item_menu.hpp"
#include "kit/motion.hpp"
#include "model/map_state.hpp"
#include "model/scan_state.hpp"

namespace velmora {
MapView::MapView(MapParts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    setMouseTracking(true);
    lastFocus_ = parts_.map.focus();
    connect(&parts_.map, &MapState::layoutVersionChanged, this, [this] {
        // The item under a still pointer is no longer known: the hover this view set goes.
        releaseHover();
        treeChanged();
    });
    connect(&parts_.scan, &ScanState::rootChanged, this, [this] {
        // Only the pointer is forgotten here; the model's hover is not written. Clearing
        // `lastFocus_` too makes the next focus in the new tree count as a new identity, even at a
        // reused address.
        dropNodes();
        lastFocus_ = nullptr;
        treeChanged();
    });
    connect(&parts_.map, &MapState::focusChanged, this, [this] {
        // Compares addresses, so a signal for the same folder ends here.
        if (parts_.map.focus() != lastFocus_) {
            lastFocus_ = parts_.map.focus();
            focusIdentityChanged();
        }
    });
}

void MapView::replayReveal(double response, double damping) {
    // Set before the spring starts: with motion off the value goes to 1 at once, and a later 0
    // would undo it.
    reveal_ = 0;
    animateSpring(this, "reveal", Spring{response, damping}, 0.0, 1.0,
                  [this](const QVariant& value) {
                      reveal_ = value.toDouble();
                      revealChanged();
                  });
    revealChanged();
}

void MapView::replayRevealAfterPaint(double response, double damping) {
    // With motion off nothing is queued and `reveal` keeps its value. A second call before the
    // paint replaces the first spring.
    if (animationsEnabled()) {
        pendingReveal_ = {response, damping};
        update();
    }
}

bool MapView::event(QEvent* event) {
    // The base class goes first, so the kept picture is painted before the animation is queued.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && pendingReveal_) {
        const std::pair<double, double> spring = *pendingReveal_;
        // Emptied before the animation is queued, so the repaints it causes do not start it again.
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
    if (ownHover_ != nullptr && parts_.map.hovered() == ownHover_) {
        parts_.map.setHovered(nullptr);
    }
    ownHover_ = nullptr;
}

void MapView::hoverAt(QPointF point) {
    const Target target = targetAt(point);
    FileNode* node = target.kind == Target::Kind::item ? target.node : nullptr;
    // Compared with the model, not with `ownHover_`, since another view may have written in
    // between. If the list already hovers A and the pointer reaches A here, nothing is written,
    // but this view now owns A and clears it on leaving.
    const bool changed = parts_.map.hovered() != node;
    ownHover_ = node;
    if (changed) {
        parts_.map.setHovered(node);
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
            parts_.actions.activate(*target.node);
            break;
        case Target::Kind::center:
            parts_.map.zoomOut();
            break;
        case Target::Kind::none:
            parts_.map.setSelected(nullptr);
            break;
    }
}

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for from the keyboard has no pointer position: it is about the hovered item.
    if (event->reason() == QContextMenuEvent::Mouse) {
        hoverAt(event->pos());
    }
    showItemMenu(itemMenu_.get(), parts_.map.hovered(), this, event->globalPos());
    event->accept();
}

void MapView::followMap(std::initializer_list<MapSignal> redraws,
                        std::initializer_list<MapSignal> relayers) {
    for (const MapSignal signal : redraws) {
        connect(&parts_.map, signal, this, [this] { update(); });
    }
    for (const MapSignal signal : relayers) {
        connect(&parts_.map, signal, this, [this] {
            // The pictures go before the repaint, which would otherwise draw the old ones.
            invalidateLayers();
            update();
        });
    }
}

QImage MapView::makeLayer(QSize size, qreal pixelRatio) {
    // The size is in device pixels: 400 x 300 at ratio 2 gives an 800 x 600 image.
    return clearImage(size * pixelRatio, pixelRatio);
}

}  // namespace velmora
