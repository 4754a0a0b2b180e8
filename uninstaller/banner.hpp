#pragma once

#include <QColor>
#include <QWidget>

#include <string>

class QGridLayout;

namespace velmora {

class ClampedText;

// A tinted notice: a symbol in the tint, a message of at most four lines that fills the row, and
// an optional action widget at the end, on the tint at 10 % in a rounded rectangle. Where the
// row is so narrow that the message beside the action would be cut at its four lines, the action
// goes under the message, at its trailing edge.
class Banner : public QWidget {
  public:
    static constexpr int messageLines = 4;

    // `action` may be null: the message then fills the row. `maximumLines` 0 shows the whole
    // message, however long (a reason in another program's words).
    Banner(const std::string& symbol, QColor tint, const QString& message,
           QWidget* action = nullptr, QWidget* parent = nullptr, int maximumLines = messageLines);

    QString message() const;
    // Whether the action now sits under the message.
    bool actionBelow() const { return actionBelow_; }
    // Places the action as a width of `width` wants it now, so a height asked of the layout
    // before the first resize is the height the banner will have.
    void placeActionFor(int width) { placeAction(actionBelowAt(width)); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Whether at `width` the action belongs under the message: beside it the message would need
    // more than its four lines, and under it fewer.
    bool actionBelowAt(int width) const;
    void placeAction(bool below);

    QColor tint_;
    QGridLayout* grid_;
    QWidget* symbol_;
    ClampedText* message_;
    QWidget* action_ = nullptr;
    bool actionBelow_ = false;
};

}  // namespace velmora
