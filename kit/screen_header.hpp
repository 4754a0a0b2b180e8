#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

#include "kit/surface_style.hpp"

class QBoxLayout;
class QLayout;
class QSpacerItem;

namespace velmora {

class ClampedText;

// The header card at the top of a tool screen: the screen's tile, its title and a subtitle of at
// most three lines and 560 points (at the design font; the width grows with a larger one, so a
// larger font keeps the subtitle's shape), and an optional trailing widget (a total, a button, a
// date). Where the trailing widget no longer fits
// beside the texts (a narrow window, a large desktop font) it goes under them rather than pushing
// the screen wider than the window; so it does where beside it the subtitle would be cut at its
// third line and under it would show whole.
class ScreenHeader : public Card {
  public:
    static constexpr int subtitleLines = 3;
    static constexpr int subtitleWidth = 560;
    // The subtitle's width limit over the desktop's `body` font: 560, grown with a larger font.
    static int subtitleWidthFor(const QFont& body);

    // `trailing` may be null; the header then ends with its spacer.
    ScreenHeader(std::string symbol, QColor tint, const QString& title, const QString& subtitle,
                 QWidget* trailing = nullptr, QWidget* parent = nullptr);

    const ClampedText& subtitle() const { return *subtitle_; }
    void setSubtitle(const QString& subtitle);
    // Whether the trailing widget stands beside the texts (true without one).
    bool trailingBeside() const { return beside_; }

    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The least widths of the header with the trailing widget beside the texts and under them.
    int besideWidth() const;
    int stackedWidth() const;
    // Whether the trailing widget goes beside the texts in a header `width` wide.
    bool fitsBeside(int width) const;
    // Whether the subtitle shows whole in texts `textsWidth` wide.
    bool subtitleWhole(int textsWidth) const;
    void placeTrailing(bool beside);
    // Places the trailing widget beside the texts or under them for the present width and
    // contents.
    void followWidth();

    ClampedText* subtitle_;
    QLayout* texts_ = nullptr;
    QBoxLayout* body_ = nullptr;
    QSpacerItem* gap_ = nullptr;
    QWidget* trailing_ = nullptr;
    bool beside_ = true;
};

}  // namespace velmora
