#include "map/map_view.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include "kit/item_menu.hpp"
#include "kit/motion.hpp"
#include "model/app_model.hpp"

namespace velmora {
MapView::MapView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setMouseTracking(true);
    lastFocus_ = model.focus();
    connect(&model, &AppModel::layoutVersionChanged, this, [this] {
        dropNodes();
        treeChanged();
    });
    connect(&model, &AppModel::rootChanged, this, [this] {
        dropNodes();
        lastFocus_ = nullptr;
        treeChanged();
    });
    connect(&model, &AppModel::focusChanged, this, [this] {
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

void MapView::dropNodes() {
    ownHover_ = nullptr;
}

void MapView::hoverAt(QPointF point) {
    const Target target = targetAt(point);
    FileNode* node = target.kind == Target::Kind::item ? target.node : nullptr;
    if (model_.hovered() == node) {
        return;
    }
    model_.setHovered(node);
    ownHover_ = node;
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void MapView::leaveEvent(QEvent* event) {
    // Another view (the item list, the hover card's source) may hold the hover by now.
    if (ownHover_ != nullptr && model_.hovered() == ownHover_) {
        model_.setHovered(nullptr);
    }
    ownHover_ = nullptr;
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

QImage MapView::makeLayer(QSize size, qreal pixelRatio) {
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace velmora
