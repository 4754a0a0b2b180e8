/*
 * Builds the whole settings form in the constructor and ties its controls to the preferences, the
 * login item and the caller's callbacks. Controls get their starting values before their signals
 * are connected, so opening the form writes nothing back. Changes to the tray, alert and threshold
 * controls are stored at once. The login toggle differs because its change can fail: the box is
 * then set again from the login item's reported status and an alert explains why.
 */
#include "shell/presence/settings_view.hpp"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "engine/system/preference_keys.hpp"
#include "engine/system/space_monitor.hpp"
#include "kit/display_text.hpp"
#include "kit/focus_ring.hpp"
#include "kit/percent_text.hpp"
#include "kit/plain_label.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

// The parent owns the box, but the caller still has to add it to a layout. An empty title leaves
// the frame without a heading.
QGroupBox* section(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setFlat(false);
    return box;
}

}  // namespace

// loginItem's status, registerItem and unregister are called without a check, so they must be set;
// its entryPath and the callbacks in `actions` may be empty.
SettingsView::SettingsView(std::shared_ptr<Preferences> preferences, LoginItemControl loginItem,
                           Actions actions, const QString& buildVersion, QWidget* parent)
    : QWidget(parent),
      preferences_(std::move(preferences)),
      loginItem_(std::move(loginItem)),
      actions_(std::move(actions)) {
    setObjectName("settingsView");
    setFixedWidth(windowWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);

    // Presence.
    auto* general = section(QString(), this);
    auto* generalLayout = new QVBoxLayout(general);
    auto* showMenuBar = new QCheckBox(uiText("Show Velmora in the system tray"), general);
    showMenuBar->setObjectName("showMenuBar");
    showMenuBar->setChecked(preferences_->boolean(PreferenceKeys::showMenuBar));
    connect(showMenuBar, &QCheckBox::toggled, this, [this](bool on) {
        // Stored before the callback runs: the callback receives no argument, so it can learn the
        // new state only from the preference.
        preferences_->setBoolean(PreferenceKeys::showMenuBar, on);
        if (actions_.showMenuBarChanged) {
            actions_.showMenuBarChanged();
        }
    });
    generalLayout->addWidget(showMenuBar);
    // Asked once, while the form is built; a tray that appears or goes away later does not change
    // the note.
    if (actions_.trayAvailable && !actions_.trayAvailable()) {
        // The choice is kept for a desktop that has a tray; here it changes nothing.
        QLabel* noTray = plainLabel(
            uiText("This desktop has no system tray, so the icon can't show. Velmora works as "
                   "an ordinary window."),
            general);
        noTray->setObjectName("noTray");
        noTray->setWordWrap(true);
        QPalette secondary = noTray->palette();
        secondary.setColor(QPalette::WindowText, Theme::secondary(noTray->palette()));
        noTray->setPalette(secondary);
        generalLayout->addWidget(noTray);
    }
    launchAtLogin_ = new QCheckBox(uiText("Open at login"), general);
    launchAtLogin_->setObjectName("openAtLogin");
    // Read once, when the window is made; a change made elsewhere meanwhile is not followed.
    launchAtLogin_->setChecked(loginItem_.status() == LoginItemStatus::enabled);
    // Connected after the starting state is set; otherwise opening the form with the item enabled
    // would register it again.
    connect(launchAtLogin_, &QCheckBox::toggled, this, &SettingsView::setOpenAtLogin);
    generalLayout->addWidget(launchAtLogin_);
    layout->addWidget(general);

    // Alerts.
    auto* alerts = section(uiText("Alerts"), this);
    auto* alertsLayout = new QFormLayout(alerts);
    auto* lowSpace = new QCheckBox(uiText("Warn me when the startup disk is almost full"), alerts);
    lowSpace->setObjectName("lowSpaceAlerts");
    const bool alertsOn = preferences_->boolean(PreferenceKeys::lowSpaceAlerts);
    lowSpace->setChecked(alertsOn);
    alertsLayout->addRow(lowSpace);
    threshold_ = new QComboBox(alerts);
    threshold_->setObjectName("lowSpaceThreshold");
    const std::int64_t stored = SpaceMonitor::threshold(*preferences_);
    for (const ThresholdChoice& choice : thresholdChoices()) {
        // The percentage travels as item data, so what is stored depends neither on the row's
        // position nor on its translated label.
        threshold_->addItem(choice.label, choice.percent);
    }
    // A stored 0 (never warn) is none of the choices: the picker shows none rather than 5 %.
    threshold_->setCurrentIndex(threshold_->findData(static_cast<int>(stored)));
    // Same rule as lowSpaceAlertsChanged, applied here because that slot runs only on a later
    // toggle.
    threshold_->setEnabled(alertsOn);
    // Must follow the filling above. The first item added becomes current, which would store the
    // first choice, and a value that matches no choice would end at index -1, whose missing data
    // converts to 0 and would be stored as such.
    connect(threshold_, &QComboBox::currentIndexChanged, this, [this](int index) {
        preferences_->setInteger(PreferenceKeys::lowSpaceThreshold,
                                 threshold_->itemData(index).toInt());
    });
    alertsLayout->addRow(plainLabel(uiText("When free space drops below"), alerts), threshold_);
    connect(lowSpace, &QCheckBox::toggled, this, &SettingsView::lowSpaceAlertsChanged);
    layout->addWidget(alerts);

    // Privacy.
    auto* privacy = section(uiText("Privacy"), this);
    auto* privacyLayout = new QVBoxLayout(privacy);
    QLabel* promise = plainLabel(uiText("Velmora works entirely on this computer. It never "
                                        "uploads or shares anything about your files."),
                                 privacy);
    promise->setWordWrap(true);
    setTextColor(promise, Theme::secondary(promise->palette()));
    privacyLayout->addWidget(promise);
    auto* access = new QPushButton(menuSafe(uiText("Set Up Access…")), privacy);
    access->setObjectName("setUpAccess");
    connect(access, &QPushButton::clicked, this, [this] {
        if (actions_.openAccessAssistant) {
            actions_.openAccessAssistant();
        }
    });
    privacyLayout->addWidget(access, 0, Qt::AlignLeft);
    layout->addWidget(privacy);

    // Version.
    auto* about = section(QString(), this);
    auto* aboutLayout = new QHBoxLayout(about);
    aboutLayout->addWidget(plainLabel(uiText("Version"), about));
    // The stretch takes the spare width, which keeps the caption at one end and the version at the
    // other.
    aboutLayout->addStretch(1);
    QLabel* version = plainLabel(settingsVersionText(buildVersion), about);
    version->setObjectName("version");
    aboutLayout->addWidget(version);
    layout->addWidget(about);
    // 480 wide, or what the longest choice needs at a larger desktop font: a check box never
    // wraps its text.
    setFixedWidth(std::max(windowWidth, layout->minimumSize().width()));
    ringEveryControl(*this);
}

void SettingsView::lowSpaceAlertsChanged(bool enabled) {
    preferences_->setBoolean(PreferenceKeys::lowSpaceAlerts, enabled);
    // The threshold keeps its stored value while alerts are off; it just cannot change.
    threshold_->setEnabled(enabled);
}

// Normally run by the box's own toggle, so on success the box already shows the new state and
// nothing more is done. A direct call that succeeds leaves the box as it was.
void SettingsView::setOpenAtLogin(bool enabled) {
    const bool changed = enabled ? loginItem_.registerItem() : loginItem_.unregister();
    if (changed) {
        return;
    }
    // The toggle shows the real state again. Its signals are blocked meanwhile, so the
    // correction is not taken for the user's own change and tried once more.
    {
        const QSignalBlocker blocker(launchAtLogin_);
        // The status is asked again rather than assuming the opposite of `enabled`. If enabling
        // failed and the item is still not enabled, the box goes from on back to off.
        launchAtLogin_->setChecked(loginItem_.status() == LoginItemStatus::enabled);
    }
    // Allocated on the heap because open() returns at once and the alert outlives this call; it
    // deletes itself when closed, or goes with this view. The text gets the attempted direction,
    // and without an entryPath function an empty path, which selects the general wording.
    auto* alert =
        new QMessageBox(QMessageBox::Warning, uiText("Couldn't change the login item"),
                        loginItemFailureText(
                            enabled, loginItem_.entryPath ? loginItem_.entryPath() : std::string()),
                        QMessageBox::Ok, this);
    alert->setObjectName("loginItemAlert");
    // The message contains a file path; as plain text, characters in it that look like markup are
    // shown literally.
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    ringEveryControl(*alert);
    alert->open();
}

}  // namespace velmora
