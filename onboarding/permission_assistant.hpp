#pragma once

#include <QWidget>

#include <array>
#include <chrono>
#include <map>

#include "kit/coalesced_refresh.hpp"
#include "onboarding/assistant_controller.hpp"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace velmora {

// The three steps of the assistant as a row of numbered items joined by connectors.
class StepIndicator : public QWidget {
    Q_OBJECT

  public:
    explicit StepIndicator(QWidget* parent = nullptr);

    void setLooks(const std::array<IndicatorLook, assistantStepCount>& looks);
    const std::array<IndicatorLook, assistantStepCount>& looks() const { return looks_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<IndicatorLook, assistantStepCount> looks_{};
};

// The content of the sheet that walks the user through full disk access: the startup disk, the
// access itself, and the confirmation once access is granted. Its behaviour lives in
// `AssistantController`; this widget shows the controller's layout and feeds it presses. Nothing
// polls: access cannot change while the program runs. "Continue"/"Done" is the default button of
// the dialog that holds it; Escape is "Not Now". The host must outlive the widget; the owner
// calls `refresh` whenever the host's facts change.
class PermissionAssistant : public QWidget {
    Q_OBJECT

  public:
    explicit PermissionAssistant(AssistantHost& host, QWidget* parent = nullptr);

    int step() const { return controller_.step(); }
    // Refreshes the disk access and picks the first step; the first showing does it, later
    // calls do nothing.
    void appear();
    // Redraws from the host's facts; cheap to call often (coalesced).
    void refresh();
    // Runs a button's action, as a click does.
    void press(AssistantButton button);
    // The button for `button` while it is on screen, else nothing.
    QPushButton* button(AssistantButton button) const;
    const StepIndicator& indicator() const { return *indicator_; }
    QLabel& subtitle() const { return *subtitle_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void apply(const std::optional<AssistantStepChange>& change);
    void rebuild();
    QWidget* buildStep(const AssistantLayout& layout);
    QPushButton* addButton(AssistantButton role, const QString& title);

    AssistantController controller_;
    CoalescedRefresh rebuildSoon_{[this] { rebuild(); }};
    bool appeared_ = false;
    int shownStep_ = -1;
    QLabel* subtitle_;
    StepIndicator* indicator_;
    QVBoxLayout* stepHolder_;
    QWidget* stepPage_ = nullptr;
    QVBoxLayout* footerHolder_;
    QWidget* footer_;
    std::map<AssistantButton, QPushButton*> buttons_;
};

}  // namespace velmora
