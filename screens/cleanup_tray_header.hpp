#pragma once

#include <optional>

#include <QFont>
#include <QString>
#include <QWidget>

namespace velmora {

class ElidedLabel;
class SymbolView;
class ToneLabel;

// The tray's header line: the trash symbol and "Cleanup" on the leading side and, while the tray
// holds something, the total on the trailing side. Where the line is too narrow for both, it
// shares them out as `fitTrayHeader` says: the total shrinks, then the title elides; the total
// is never cut.
class CleanupTrayHeader : public QWidget {
  public:
    CleanupTrayHeader(std::optional<QString> total, QWidget* parent = nullptr);

    // Shows `text` as the total; nothing when the header was made without one.
    void setTotal(const QString& text);
    // The total's label (named "trayTotal"), or null.
    ToneLabel* total() const { return total_; }
    ElidedLabel* title() const { return title_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The symbol and the title at full width.
    int titleWidth() const;
    void place();

    QFont headline_;
    SymbolView* symbol_;
    ElidedLabel* title_;
    ToneLabel* total_ = nullptr;
};

}  // namespace velmora
