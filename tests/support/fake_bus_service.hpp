#pragma once

// What every fake service on the session bus shares, for the tests that run under their own
// dbus-run-session.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace velmora::testing {

// Takes the service `name` at `path` on a connection of its own and records each call it
// answers as a `Call`; a derived fake says which messages it answers in `handleMessage`.
template <typename Call>
class FakeBusService : public QDBusVirtualObject {
  public:
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    bool registered() const { return registered_; }

    // Answers the bus until `count` calls came in, or ten seconds passed.
    void waitForCalls(std::size_t count) const {
        const QDeadlineTimer deadline(10'000);
        while (calls.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    std::vector<Call> calls;

  protected:
    FakeBusService(QString connectionName, QString name, QString path)
        : connectionName_(std::move(connectionName)),
          name_(std::move(name)),
          path_(std::move(path)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)) {
        registered_ = bus_.registerVirtualObject(path_, this) && bus_.registerService(name_);
    }
    ~FakeBusService() override {
        bus_.unregisterService(name_);
        bus_.unregisterObject(path_);
        QDBusConnection::disconnectFromBus(connectionName_);
    }

  private:
    QString connectionName_;
    QString name_;
    QString path_;
    QDBusConnection bus_;
    bool registered_ = false;
};

}  // namespace velmora::testing
