#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "kit/keyed_rows.hpp"
#include "kit/screen_refresh.hpp"
#include "shell/model_commands.hpp"
#include "shell/sidebar_presenter.hpp"

class QVBoxLayout;

namespace velmora {

class SlideInBox;

// One row of the sidebar: a symbol (or a usage ring), a title cut to one line, an optional
// second line and an optional badge at the trailing edge. Tool rows can be selected; the other
// rows act like plain buttons. Rows take the focus with Tab and show a ring while they have it;
// the up and down arrow keys move it to the row above or below, Space or Return clicks.
class SidebarRow : public QAbstractButton {
    Q_OBJECT

  public:
    struct Content {
        std::string symbol;                  // empty when the row shows a ring
        std::optional<double> ringFraction;  // a volume's used share
        QString title;                       // already one line of display text
        QString subtitle;                    // under the title, smaller; may be empty
        std::optional<QString> badge;        // beside the title, or under it in a narrow row
        bool selectable = false;
    };

    explicit SidebarRow(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    // Shows new content in the same row, so its hover and focus stay.
    void setContent(Content content);
    // What a click does; replaced on every refresh, so it acts on what the row shows now.
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The width that shows the title and the badge whole beside each other at the design's room.
    double neededWidth() const;
    // The title as painted at the row's width: whole, or cut with "…" where even the row's whole
    // width is too little for it.
    QString shownTitle() const;
    // Whether the badge stands under the title at the row's width.
    bool badgeBelow() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::optional<double> badgeWidth() const;
    SidebarRowFit fit(int rowWidth) const;
    double titleWidth(const SidebarRowFit& fit) const;
    QString shownTitle(const SidebarRowFit& fit) const;
    QFont secondLineFont() const;

    Content content_;
    std::function<void()> action_;
    bool selected_ = false;
    bool hovered_ = false;
};

// The main window's left column: the tools (once a scan is done, or the apps tool while
// idle), the mounted volumes with their usage, "Choose Folder…", the recent locations with
// "Forget", and at the foot, once a scan is done, the cleanup tray. Everything it shows is read
// from the model's `Places` and, for the tools, through `ModelCommands`; it refreshes once per
// turn of the event loop after they change, in place:
// a row that still stands for the same thing keeps its widget, so its hover and focus survive. The
// tray moves in from the bottom edge while it fades in, and leaves the same way.
class SidebarView : public QWidget {
  public:
    // Makes the cleanup tray shown at the foot while a scan is done; null shows none.
    using TrayFactory = std::function<QWidget*(AppModel&, QWidget* parent)>;

    SidebarView(ModelCommands model, TrayFactory trayFactory, QWidget* parent = nullptr);

    // The rows as shown now, top to bottom, and the section headers (for tests and scenes).
    std::vector<SidebarRow*> rows() const;
    QStringList sectionHeaders() const;
    QWidget* tray() const { return tray_; }
    // The box the tray slides in and out of at the foot.
    SlideInBox* trayBox() const { return trayBox_; }
    // Refreshes at once instead of on the next turn of the event loop.
    void rebuildNow();
    // The width the rows need to show their titles and badges whole, at the desktop's font.
    int neededWidth() const;
    // Told the needed width after each refresh, so the window can widen the column.
    void setOnWidthNeeded(std::function<void(int)> told) { widthNeeded_ = std::move(told); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuild();
    // The row under `key`, made when new (then handed to `made` once) and given `content`.
    SidebarRow* addRow(const QString& key, SidebarRow::Content content,
                       const std::function<void(SidebarRow&)>& made = {});
    void showForgetMenu(SidebarRow* row, const std::string& path, QPoint at);
    void updateTray();

    ModelCommands model_;
    Places& places_;
    TrayFactory trayFactory_;
    std::function<void(int)> widthNeeded_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    SlideInBox* trayBox_;
    QWidget* trayHost_;
    QWidget* tray_ = nullptr;
    std::unique_ptr<KeyedRows> rows_;
    ScreenRefresh refresh_;
};

}  // namespace velmora
