#pragma once

#include <QImage>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace velmora {

class MapHost;
class FileNode;
class ItemMenu;

// What the three maps share: pointer hovering written to the model only on a change, leaving that
// clears only the item this view set, clicks and the item context menu, and the opening
// animation's `reveal`. Subclasses say what lies under a point and paint.
//
// Node pointers kept here (the hovered item this view wrote) are dropped whenever the model's
// layout version changes or a new tree arrives, so a view never touches a node of a dropped tree.
class MapView : public QWidget {
    Q_OBJECT

  public:
    explicit MapView(MapHost& model, QWidget* parent = nullptr);

    MapHost& model() const { return model_; }
    // The menu a secondary click shows for an item; none until one is given.
    void setItemMenu(std::shared_ptr<ItemMenu> menu) { itemMenu_ = std::move(menu); }
    // The opening animation's progress, 0 to 1 (a spring may pass 1 briefly).
    double reveal() const { return reveal_; }

    // Forgets every cached picture, so the next paint draws everything (the benchmarks' full
    // redraw).
    virtual void invalidateLayers() = 0;

    // The map's centre with the text it writes there (the rings' disc, the orbit's sun), which
    // the hover card keeps clear of where it can; empty for a map without one.
    virtual QRectF centerArea() const { return {}; }

  protected:
    // What lies under a point of the view.
    struct Target {
        enum class Kind { item, center, none };
        Kind kind = Kind::none;
        FileNode* node = nullptr;  // for `item`
    };
    virtual Target targetAt(QPointF point) const = 0;

    // Starts the opening animation from 0 with the given spring (response, damping); with the
    // motion switch off `reveal` is 1 at once.
    void replayReveal(double response, double damping);
    // The same once the next paint is done: a view shown again in place of another screen first
    // shows the picture it kept, so the switch costs no redraw, and then opens.
    void replayRevealAfterPaint(double response, double damping);
    virtual void revealChanged() { update(); }
    // The focus changed its identity (not a re-assignment of the same folder).
    virtual void focusIdentityChanged() {}
    // The model's layout version changed or a new tree arrived: cached nodes are gone.
    virtual void treeChanged() {}

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

    // A click on a target: an item is activated, the centre goes up one level, empty space
    // clears the selection. The treemap never goes up.
    virtual void click(const Target& target);

    // A picture of the view's size at the painter's pixel ratio, transparent.
    static QImage makeLayer(QSize size, qreal pixelRatio);

    // The model's signals a map follows: each of `redraws` repaints the view, each of `relayers`
    // first forgets the cached pictures.
    using ModelSignal = void (MapHost::*)();
    void followModel(std::initializer_list<ModelSignal> redraws,
                     std::initializer_list<ModelSignal> relayers);

  private:
    void hoverAt(QPointF point);
    void dropNodes();
    // Clears the model's hover when it is still the one this view set.
    void releaseHover();

    MapHost& model_;
    std::shared_ptr<ItemMenu> itemMenu_;
    double reveal_ = 1;
    std::optional<std::pair<double, double>> pendingReveal_;  // response and damping
    FileNode* lastFocus_ = nullptr;
    FileNode* ownHover_ = nullptr;  // the item this view last wrote to the model
};

}  // namespace velmora
