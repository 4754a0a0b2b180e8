#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "kit/coalesced_refresh.hpp"
#include "uninstaller/uninstall_sheet_presenter.hpp"

class QHBoxLayout;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class Banner;

// The window-modal sheet that shows one uninstall: it follows the session's changes (coalesced
// into one rebuild per turn of the event loop) and calls its operations. It cannot be dismissed
// by Escape or the window's close button: every way out is a button that reports to the model
// first (`UninstallSession::finish`). Holds the session; closing releases it.
class UninstallSheet : public QDialog {
    Q_OBJECT

  public:
    static constexpr int sheetWidth = 520;
    // The sheet never gets shorter than this for want of screen room; its step scrolls instead.
    static constexpr int minimumTallest = 320;

    UninstallSheet(std::shared_ptr<UninstallSession> session, QWidget* parent = nullptr);
    ~UninstallSheet() override;

    const UninstallSession& session() const { return *session_; }
    // What is shown now.
    const UninstallSheetContent& content() const { return content_; }
    // Runs a button's action, as a click does; the erase confirmation asks first unless
    // `confirmed`.
    void trigger(SheetAction action, bool confirmed = false);
    // Escape stops a running flatpak, as its Cancel does; otherwise it does nothing: the sheet
    // has no way out but its buttons.
    void reject() override;

  signals:
    // Emitted once, when a button closed the sheet.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Shows the session as it is now: the subtitle, the step's content and the sheet's height.
    void rebuild();
    // Makes the step's content anew in place of the last; its problem banner, if it has one.
    Banner* replaceStepContent();
    // The summary of a finished uninstall and the button row, for the step's content.
    QLayout* summaryRow(const SheetSummary& summary);
    QLayout* buttonRow();
    // The step's holder as wide as the sheet and as tall as its wrapped texts; the sheet as tall
    // as that, up to `tallestHeight`, beyond which the step scrolls.
    void fitHeightToStep(Banner* problem);
    // Moves a shown sheet up where its frame reaches past the foot of its screen.
    void keepOnScreen();
    void askToErase();
    void closeSheet();
    QWidget* makeButton(const SheetButton& button);
    void keepFocusInStep(const QVariant& action);
    // The most the sheet may be high: nearly the available height of its window's screen.
    int tallestHeight() const;

    std::shared_ptr<UninstallSession> session_;
    UninstallSheetContent content_;
    QHBoxLayout* header_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QScrollArea* stepScroll_ = nullptr;
    QWidget* stepHolder_ = nullptr;
    QWidget* stepContent_ = nullptr;
    std::optional<UninstallSession::Step> shownStep_;
    class ToneLabel* subtitle_ = nullptr;
    CoalescedRefresh rebuild_{[this] { rebuild(); }};
    bool closing_ = false;
};

}  // namespace velmora
