#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QWidget>

class QPainter;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace velmora {

// The shape of a surface: a rounded rectangle of a corner radius, a capsule or a circle (the
// largest centred one).
struct SurfaceShape {
    enum class Kind { roundedRect, capsule, circle };
    Kind kind = Kind::roundedRect;
    double radius = 0;

    static SurfaceShape roundedRect(double radius) { return {Kind::roundedRect, radius}; }
    static SurfaceShape capsule() { return {Kind::capsule, 0}; }
    static SurfaceShape circle() { return {Kind::circle, 0}; }
};

QPainterPath surfacePath(const QRectF& rect, SurfaceShape shape);

// A soft shadow of `path` in `color`, moved by `offset` and spread over about `blur` points.
// Drawn outside the path as much as inside; callers leave room for it.
void paintSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& color, double blur,
                     QPointF offset);

// The translucent surface: the window colour, mostly opaque, in `shape` with a hairline edge.
// Widgets cannot blur what lies behind them, so this stands in for glass and material alike.
void paintGlassBackground(QPainter& painter, const QRectF& rect, SurfaceShape shape,
                          const QPalette& palette);

// The card look over `rect`: a rounded rectangle of `cornerRadius` in the control background,
// a black shadow at 7 % (blur 14, 6 down) and a 1-point border in primary at 7 % lying wholly
// inside the edge.
void paintCard(QPainter& painter, const QRectF& rect, double cornerRadius, const QPalette& palette);

// The room outside a card that its shadow needs (left, top, right, bottom).
QMarginsF cardShadowRoom();

// A container with the card look: its layout's content is inset by `padding`. With shadow room
// (the default) the widget also reserves `cardShadowRoom()` around the card so the shadow is not
// cut off; without it the card fills the widget and the shadow is left out.
class Card : public QWidget {
  public:
    explicit Card(double cornerRadius, double padding, QWidget* parent = nullptr,
                  bool shadowRoom = true);

    // The layout of the card's content (a column, no margins of its own beyond the padding).
    QVBoxLayout* contentLayout() const { return layout_; }
    double cornerRadius() const { return cornerRadius_; }
    double padding() const { return padding_; }
    // The card's own rectangle inside the widget.
    QRectF cardRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double cornerRadius_;
    double padding_;
    bool shadowRoom_;
    QVBoxLayout* layout_;
};

// A container on the translucent surface in `shape`; its layout's content is inset by `padding`.
class GlassSurface : public QWidget {
  public:
    explicit GlassSurface(SurfaceShape shape, double padding = 0, QWidget* parent = nullptr);

    // The layout of the surface's content (a row, no margins of its own beyond the padding).
    QHBoxLayout* contentLayout() const { return layout_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SurfaceShape shape_;
    QHBoxLayout* layout_;
};

// The two button looks: bordered (the style's own push button) and prominent (filled at full
// strength with the button palette's highlight, the accent unless a caller tinted it, with text
// of at least 4.5:1 contrast; it follows palette changes). `large` gives the
// large control size.
void applyGlassButtonStyle(QPushButton* button, bool large = false);
void applyGlassProminentButtonStyle(QPushButton* button, bool large = false);

}  // namespace velmora
