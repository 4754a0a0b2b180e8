#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace velmora {

// One line of plain text, cut with an ellipsis where it does not fit (at the end, the start or in
// the middle). The text is shown as it is given (never as markup); callers pass names and paths
// through `displayLine` first, so nothing can break the line.
class ElidedLabel : public QWidget {
  public:
    explicit ElidedLabel(QString text = {}, Qt::TextElideMode mode = Qt::ElideRight,
                         QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The text as currently drawn in the label's width.
    QString shownText() const;

    void setElideMode(Qt::TextElideMode mode);
    void setAlignment(Qt::Alignment alignment);
    // A fixed colour; without one the palette's window text is used.
    void setColor(const QColor& color);
    // The widest the label asks for; longer texts are cut there.
    void setMaximumTextWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    Qt::TextElideMode mode_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color_;
    int maximumTextWidth_ = QWIDGETSIZE_MAX;
};

}  // namespace velmora
