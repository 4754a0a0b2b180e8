#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <string_view>

#include "kit/symbol_table.hpp"

class QPushButton;
class QVBoxLayout;
class QToolButton;

namespace velmora {

// Small widgets every tool screen composes its cards from. Text is always plain text.

// How a text is coloured: by the palette (so light and dark both work) or in a fixed tint.
enum class TextTone { primary, secondary, tertiary, tinted };

// A plain-text label in a font and tone that follows palette changes.
class ToneLabel : public QLabel {
  public:
    ToneLabel(const QString& text, const QFont& font, TextTone tone, QWidget* parent = nullptr,
              QColor tint = {});
    void setTone(TextTone tone, QColor tint = {});

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyTone();
    TextTone tone_;
    QColor tint_;
};

// A symbol followed by a text (the platform's label arrangement), both in one font and tone. With
// `wraps` the text flows over as many lines as it needs beside the symbol.
class SymbolLabel : public QWidget {
  public:
    SymbolLabel(std::string_view symbol, const QString& text, const QFont& font, TextTone tone,
                QColor tint = {}, bool wraps = false, QWidget* parent = nullptr);
    QString text() const;

  private:
    ToneLabel* text_;
};

// A symbol drawn alone, centred in a box `width` wide, in a tone or tint.
class SymbolView : public QWidget {
  public:
    SymbolView(std::string_view symbol, double pixelSize, double width, TextTone tone,
               QColor tint = {}, QWidget* parent = nullptr);
    void setSymbol(std::string_view symbol, TextTone tone, QColor tint = {});
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string symbol_;
    double pixelSize_;
    double width_;
    TextTone tone_;
    QColor tint_;
};

// Text that wraps at word boundaries and is cut with an ellipsis at the end of its last allowed
// line; `maximumWidth` limits how wide it lays out. 0 lines means no limit.
class ClampedText : public QWidget {
  public:
    ClampedText(const QString& text, const QFont& font, TextTone tone, int maximumLines,
                int maximumTextWidth = QWIDGETSIZE_MAX, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    void setText(const QString& text);
    // 0: every line.
    int maximumLines() const { return maximumLines_; }
    int maximumTextWidth() const { return maximumTextWidth_; }

    // The lines shown in `width`: at most `maximumLines`, the last one cut with "…" when the
    // text goes on. Pure: a test calls it without a widget.
    static QStringList lines(const QString& text, const QFont& font, double width,
                             int maximumLines);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    TextTone tone_;
    int maximumLines_;
    int maximumTextWidth_;
};

// A thin horizontal line between parts of a card.
class Divider : public QWidget {
  public:
    explicit Divider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A box on a faint rounded fill that holds a card's rows.
class RowBox : public QWidget {
  public:
    RowBox(double cornerRadius, double padding, double spacing, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double cornerRadius_;
};

// A borderless button showing only a symbol, with a tooltip.
QToolButton* symbolButton(std::string_view symbol, const QString& tooltip,
                          QWidget* parent = nullptr);

// A link-styled text button (accent colour, no frame).
QPushButton* linkButton(const QString& text, const QFont& font, QWidget* parent = nullptr);

// The column of a tool screen: padding 24 and spacing 22 counted from the cards' visible edges
// (cards keep room for their shadows beyond them).
QVBoxLayout* toolScreenColumn(QWidget* content);

// What a screen shows when it has nothing to list: a large symbol, a title and a description,
// centred, `topPadding` below what comes before.
QWidget* contentUnavailable(std::string_view symbol, const QString& title,
                            const QString& description, int topPadding, QWidget* parent = nullptr);

}  // namespace velmora
