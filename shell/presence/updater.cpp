#include "shell/presence/updater.hpp"

#include <QCoreApplication>
#include <QPointer>

namespace velmora {

Updater::Updater(std::string publicKey, BackendFactory makeBackend, QObject* parent)
    : QObject(parent), publicKey_(std::move(publicKey)), makeBackend_(std::move(makeBackend)) {}

Updater::~Updater() = default;

void Updater::start() {
    if (backend_ || !hasPublicKey(publicKey_) || !makeBackend_) {
        return;
    }
    backend_ = makeBackend_();
    if (!backend_) {
        return;
    }
    // Reports may come from the service's own thread: each one is handed to the main thread,
    // and one that arrives after this updater is gone is dropped.
    QPointer<Updater> self(this);
    backend_->start([self](std::optional<bool> canCheck) {
        const bool value = canCheck.value_or(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, value] {
                if (self) {
                    self->setCanCheck(value);
                }
            },
            Qt::QueuedConnection);
    });
}

void Updater::checkForUpdates() {
    if (backend_) {
        backend_->checkForUpdates();
    }
}

void Updater::setCanCheck(bool canCheck) {
    if (canCheck_ == canCheck) {
        return;
    }
    canCheck_ = canCheck;
    emit canCheckChanged(canCheck_);
}

std::string builtUpdaterPublicKey() {
    return VELMORA_UPDATER_PUBLIC_KEY;
}

}  // namespace velmora
