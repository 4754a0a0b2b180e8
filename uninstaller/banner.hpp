#pragma once

#include <QColor>
#include <QWidget>

#include <string>

namespace velmora {

class ClampedText;

// A tinted notice: a symbol in the tint, a message of at most four lines that fills the row, and
// an optional action widget at the end, on the tint at 10 % in a rounded rectangle.
class Banner : public QWidget {
  public:
    static constexpr int messageLines = 4;

    // `action` may be null: the message then fills the row.
    Banner(const std::string& symbol, QColor tint, const QString& message,
           QWidget* action = nullptr, QWidget* parent = nullptr);

    QString message() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor tint_;
    ClampedText* message_;
};

}  // namespace velmora
