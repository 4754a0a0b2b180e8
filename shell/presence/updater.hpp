#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

namespace velmora {

// The software-update service the updater drives. Its reports of whether a check is possible
// may come from any thread.
class UpdaterBackend {
  public:
    using CanCheckReport = std::function<void(std::optional<bool> canCheck)>;

    virtual ~UpdaterBackend() = default;
    // Starts the service; `report` runs once at once with the current state and again on every
    // change (a report without a value counts as "cannot check").
    virtual void start(CanCheckReport report) = 0;
    // A check the user asked for; what it shows is the service's own.
    virtual void checkForUpdates() = 0;
};

// Updates of the program. It starts the service once, and only when the build carries the
// updates' public key; `canCheck` follows the service's reports on the main thread and enables
// "Check for Updates…".
class Updater : public QObject {
    Q_OBJECT

  public:
    // Makes the service; a build with a key but no service gets none and stays unstarted.
    using BackendFactory = std::function<std::unique_ptr<UpdaterBackend>()>;

    Updater(std::string publicKey, BackendFactory makeBackend, QObject* parent = nullptr);
    ~Updater() override;

    static bool hasPublicKey(const std::string& publicKey) { return !publicKey.empty(); }

    // Once per launch; a second call changes nothing.
    void start();
    bool started() const { return backend_ != nullptr; }
    bool canCheck() const { return canCheck_; }
    // Without a started service nothing happens.
    void checkForUpdates();

  signals:
    void canCheckChanged(bool canCheck);

  private:
    void setCanCheck(bool canCheck);

    std::string publicKey_;
    BackendFactory makeBackend_;
    std::unique_ptr<UpdaterBackend> backend_;
    bool canCheck_ = false;
};

// The updates' public key this program was built with; empty unless the build sets
// VELMORA_UPDATER_PUBLIC_KEY.
std::string builtUpdaterPublicKey();

}  // namespace velmora
