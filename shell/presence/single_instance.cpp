#include "shell/presence/single_instance.hpp"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace velmora {

SingleInstance::SingleInstance(QDBusConnection bus, Actions actions, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), actions_(std::move(actions)) {
    new detail::AutomationAdaptor(this);
    new detail::ApplicationAdaptor(this);
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] { endIfIdle(); });
}

SingleInstance::~SingleInstance() {
    if (claimed_) {
        bus_.unregisterObject(QString::fromLatin1(busObjectPath));
        bus_.unregisterService(QString::fromLatin1(busName));
    }
}

bool SingleInstance::claim() {
    if (!bus_.isConnected() || bus_.interface() == nullptr) {
        return false;
    }
    // The object first, so a caller that sees the name never finds it empty.
    if (!bus_.registerObject(QString::fromLatin1(busObjectPath), this,
                             QDBusConnection::ExportAdaptors)) {
        return false;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus_.interface()->registerService(QString::fromLatin1(busName),
                                          QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus_.unregisterObject(QString::fromLatin1(busObjectPath));
        return false;
    }
    claimed_ = true;
    return true;
}

bool SingleInstance::release() {
    if (!claimed_) {
        return false;
    }
    claimed_ = false;
    // A blocking call: the bus routed every call for the name to us before it answered this,
    // and this connection reads its messages in order, so those calls now wait in the event
    // queue, and no new one can come.
    bus_.unregisterService(QString::fromLatin1(busName));
    QCoreApplication::sendPostedEvents();
    // The answers go out in order: once the bus answered a later call, it has them.
    bus_.interface()->isServiceRegistered(QString::fromLatin1(busName));
    bus_.unregisterObject(QString::fromLatin1(busObjectPath));
    return true;
}

void SingleInstance::endWhenIdle(std::chrono::milliseconds idle,
                                 std::function<bool()> keepRunning) {
    keepRunning_ = std::move(keepRunning);
    idle_.setInterval(idle);
    idle_.start();
}

void SingleInstance::noteCall() {
    if (idle_.isActive()) {
        idle_.start();
    }
}

void SingleInstance::endIfIdle() {
    const auto kept = [this] { return keepRunning_ && keepRunning_(); };
    if (kept()) {
        return;
    }
    release();
    // One of the calls answered on the way out asked for a window: the program stays, under
    // its name again unless another program took it meanwhile.
    if (kept()) {
        claim();
        return;
    }
    QCoreApplication::quit();
}

void SingleInstance::refuseWindowCall() {
    if (!actions_.noWindows.isEmpty() && calledFromDBus()) {
        sendErrorReply(QDBusError::NotSupported, actions_.noWindows);
    }
}

bool activateRunningInstance(const QDBusConnection& bus) {
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(busName), QString::fromLatin1(busObjectPath),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    call << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10'000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

namespace detail {

AutomationAdaptor::AutomationAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance), instance_(instance) {}

QString AutomationAdaptor::GetFreeDiskSpace(QString& dialog) {
    instance_->noteCall();
    const FreeSpaceAnswer answer = instance_->actions().freeSpace ? instance_->actions().freeSpace()
                                                                  : freeSpaceAnswer(std::nullopt);
    dialog = QString::fromStdString(answer.dialog);
    return QString::fromStdString(answer.value);
}

ApplicationAdaptor::ApplicationAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance), instance_(instance) {}

void ApplicationAdaptor::Activate(const QVariantMap& /*platformData*/) {
    instance_->noteCall();
    instance_->refuseWindowCall();
    if (instance_->actions().activate) {
        instance_->actions().activate();
    }
}

void ApplicationAdaptor::Open(const QStringList& /*uris*/, const QVariantMap& platformData) {
    Activate(platformData);
}

void ApplicationAdaptor::ActivateAction(const QString& /*name*/, const QVariantList& /*parameter*/,
                                        const QVariantMap& /*platformData*/) {
    instance_->noteCall();
    // The desktop entry's one action runs the headless command instead; there is nothing to
    // show here.
}

}  // namespace detail

}  // namespace velmora
