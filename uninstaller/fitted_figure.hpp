#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace velmora {

// A figure on one line in a large font that fits its width: where it is narrower than the
// figure (a size box beside the apps list in a small window), the figure is drawn in a smaller
// font, down to `smallestScale` of its own, rather than cut. It asks for its full width and
// accepts the width of the figure in that smallest font.
class FittedFigure : public QWidget {
    Q_OBJECT

  public:
    // `tint` colours the figure; an invalid colour follows the palette's primary text.
    FittedFigure(const QFont& font, QColor tint, double smallestScale, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    double smallestScale() const { return smallestScale_; }
    // The font the figure is drawn in at the present width.
    QFont shownFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QColor tint_;
    double smallestScale_;
};

}  // namespace velmora
