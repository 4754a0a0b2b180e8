#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include "engine/system/volume_info.hpp"
#include "shell/presence/menu_bar_presenter.hpp"

namespace velmora {

// What the panel's buttons do. The context menu of the tray icon offers the same four actions,
// since some trays never report a click.
struct MenuBarActions {
    std::function<void()> openMainWindow;
    std::function<void()> scanStartupDisk;  // offered only while a startup volume exists
    std::function<void()> openSettings;
    std::function<void()> quit;
};

// A row-shaped button: symbol and title, highlighted while the pointer is over it, with the focus
// ring while it has the keyboard; Space or Return chooses it.
class MenuButton : public QAbstractButton {
  public:
    MenuButton(const QString& title, const char* symbol, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // "Settings…" is laid out like the other rows but is not highlighted under the pointer.
    void setHighlightsOnHover(bool highlights) { highlightsOnHover_ = highlights; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    const char* symbol_;
    bool hovering_ = false;
    bool highlightsOnHover_ = true;
};

// Makes the program's mark (the still orbit mark) for the panel's header, parented to `parent`.
// The mark is drawn by another layer, so the program hands it in.
using MarkFactory = std::function<QWidget*(QWidget* parent)>;

// The tray panel: the program's mark and name, one row per volume, then the actions. It is fed
// values; the tray rebuilds it when the volumes change.
class MenuBarView : public QWidget {
  public:
    MenuBarView(const std::vector<VolumeInfo>& volumes, bool hasStartupVolume,
                const MenuBarActions& actions, const MarkFactory& mark, QWidget* parent = nullptr);

    // The header's mark, 22 × 22 points; an empty space of that size without a factory.
    QWidget* mark() const { return mark_; }

    static constexpr int panelWidth = 300;
    static constexpr int markSide = 22;

  private:
    QWidget* mark_ = nullptr;
};

}  // namespace velmora
