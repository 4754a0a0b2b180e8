#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "engine/analyses/suggestion.hpp"
#include "engine/classifier/insight.hpp"
#include "kit/verdict_style.hpp"

class QPainter;

namespace velmora {

// A capsule badge: symbol and title in the caption font at semibold weight, in `style.color` on a
// capsule of the same colour at 13 %. It keeps its ideal size: never wrapped, cut or squeezed.
class CapsuleBadge : public QWidget {
  public:
    explicit CapsuleBadge(VerdictStyle style, QWidget* parent = nullptr);

    const VerdictStyle& style() const { return style_; }

    // The badge's ideal size for `style` in `captionFont`'s metrics.
    static QSizeF idealSize(const VerdictStyle& style);
    static void paint(QPainter& painter, QPointF topLeft, const VerdictStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    VerdictStyle style_;
};

// The badge of a deletion verdict.
class VerdictBadge : public CapsuleBadge {
  public:
    explicit VerdictBadge(Insight::Verdict verdict, QWidget* parent = nullptr);
};

// The badge of a suggestion's safety level.
class SafetyBadge : public CapsuleBadge {
  public:
    explicit SafetyBadge(Suggestion::Safety safety, QWidget* parent = nullptr);
};

}  // namespace velmora
