#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/installed_app.hpp"
#include "uninstaller/running_instance.hpp"
#include "uninstaller/uninstall_session.hpp"

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace velmora {

class UninstallSheet;

// What the detail reaches outside itself.
struct AppDetailPorts {
    std::function<std::vector<std::shared_ptr<RunningInstance>>(const InstalledApp&)>
        runningInstances;
    // Runs work off the main thread; null runs `runningInstances` in place. A pass over every
    // process can take a second with thousands of them, far too long for the window to wait.
    std::function<void(std::function<void()>)> inBackground;
    // Asks one instance to quit; false when it could not be asked.
    std::function<bool(const RunningInstance&)> terminate;
    // A new session for the application and the chosen leftovers (not started).
    std::function<std::shared_ptr<UninstallSession>(const InstalledApp&, std::vector<Leftover>)>
        makeSession;
    std::function<void(const std::string&)> reveal;
    std::function<InstalledApp::Date()> now;
    std::string home;  // written as "~" in leftover paths
    // Asks the user to confirm the uninstall; null shows the platform's dialog.
    std::function<bool(QWidget* parent, const QString& title, const QString& message)> confirm;
    std::chrono::milliseconds watchInterval{1500};
    std::chrono::milliseconds quitRecheck{3000};
};

// Everything about one installed application beside the apps list: facts, sizes, the running
// banner with Quit, how it will be removed, the leftovers with a checkbox each, and the uninstall
// button that asks for confirmation and starts an `UninstallSession` with its sheet. A new detail
// is made for every selected application, so its choices start over.
class AppDetail : public QWidget {
    Q_OBJECT

  public:
    AppDetail(InstalledApp app, AppDetailPorts ports, QWidget* parent = nullptr);
    ~AppDetail() override;

    const InstalledApp& app() const { return app_; }
    const std::set<std::string>& unchecked() const { return unchecked_; }
    void setChosen(const std::string& leftoverURL, bool chosen);
    bool isUninstallEnabled() const;
    bool isRunning() const { return !running_.empty(); }
    bool quitFailed() const { return quitFailed_; }
    UninstallSheet* sheet() const;

    // One pass of the running watch (it also runs every `watchInterval` while shown).
    void checkRunning();
    // Quit: asks every instance to quit, then checks again after `quitRecheck`.
    void quitRunning();
    // The confirmed uninstall with the chosen leftovers.
    void startUninstall();
    // The uninstall button: the confirmation, then `startUninstall`.
    void requestUninstall();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Makes the detail's parts, top to bottom, and shows the sizes.
    void rebuild();
    // The icon, the name and the facts.
    QLayout* headerRow(InstalledApp::Date now);
    // The three sizes: the app, what it left behind, what the user gets back.
    QLayout* sizeRow();
    // Where the running banner goes, hidden until the app is found running.
    void addRunningSlot();
    // How the app is removed, and a note on what it shares, when it shares something.
    void addNotes();
    // The leftovers' title with the count of those chosen.
    QLayout* leftoverHeader();
    // The leftovers to choose from, or the line that says there are none.
    QWidget* leftoverBox();
    // The note on documents and the Uninstall button.
    QLayout* footerRow();
    void refreshSizes();
    void showRunning();
    using Instances = std::vector<std::shared_ptr<RunningInstance>>;
    // The app's running instances, handed to `then` on the main thread (at once without a
    // background port); none without a port to ask. One query at a time: a pass asked for
    // while one is under way is dropped, the watch asks again.
    void queryRunning(std::function<void(AppDetail&, Instances)> then);

    InstalledApp app_;
    AppDetailPorts ports_;
    std::set<std::string> unchecked_;
    std::vector<std::shared_ptr<RunningInstance>> running_;
    bool quitFailed_ = false;
    bool querying_ = false;
    class QTimer* watch_;
    QPointer<UninstallSheet> sheet_;
    QVBoxLayout* column_ = nullptr;
    QWidget* runningBanner_ = nullptr;
    QPushButton* uninstallButton_ = nullptr;
    std::vector<class SizeFact*> sizeFacts_;
    QLabel* countLabel_ = nullptr;
    QWidget* runningSlot_ = nullptr;
};

}  // namespace velmora
