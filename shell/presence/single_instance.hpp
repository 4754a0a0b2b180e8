#pragma once

#include <chrono>
#include <functional>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include "engine/system/free_space_answer.hpp"

namespace velmora {

namespace detail {
class ApplicationAdaptor;
class AutomationAdaptor;
}  // namespace detail

// The program's name on the session bus, and the object that answers on it.
inline constexpr char busName[] = "org.velmora.Velmora";
inline constexpr char busObjectPath[] = "/org/velmora/Velmora";

// The running program on the session bus: it holds the single-instance name and answers two
// interfaces, the read-only automation one and the desktop's application interface whose
// Activate is "Open Velmora". Nothing on the bus scans, trashes or uninstalls.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    struct Actions {
        std::function<void()> activate;              // brings a main window to the front
        std::function<FreeSpaceAnswer()> freeSpace;  // the startup volume's answer, afresh
        // Set when no window can be shown (there is no display): a call for one is answered
        // with this error text; `activate` still runs, with nothing to bring forward.
        QString noWindows;
    };

    SingleInstance(QDBusConnection bus, Actions actions, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the name without queueing for it and exports the object. False when another
    // program holds the name (or there is no bus); nothing is left registered then.
    bool claim();

    // Gives the name up, then answers the calls the bus passed on before it took the name back
    // and waits until those answers have left; a later call goes to whoever holds the name
    // next (the bus starts a new program). The object is unexported after. False when the
    // name was not held.
    bool release();

    // For a program the bus started: once no call came for `idle`, gives the name up
    // (`release`) and ends the event loop, unless `keepRunning` says something else keeps the
    // program now (a window, which may also have been asked for by one of those last calls:
    // the name is then taken again).
    void endWhenIdle(std::chrono::milliseconds idle, std::function<bool()> keepRunning);

    const Actions& actions() const { return actions_; }
    void setActions(Actions actions) { actions_ = std::move(actions); }

  private:
    // The bus hands its call's context to the object its adaptors belong to.
    friend class detail::ApplicationAdaptor;
    friend class detail::AutomationAdaptor;
    void refuseWindowCall();
    // Each call starts the idle time again.
    void noteCall();
    void endIfIdle();

    QDBusConnection bus_;
    Actions actions_;
    bool claimed_ = false;
    QTimer idle_;
    std::function<bool()> keepRunning_;
};

// A second launch: asks the program that holds the name to come to the front. False when
// nobody answered.
bool activateRunningInstance(const QDBusConnection& bus);

namespace detail {

class AutomationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmora.Velmora")

  public:
    explicit AutomationAdaptor(SingleInstance* instance);

  public slots:
    // The free-space text (empty when the startup disk cannot be read) and the sentence.
    QString GetFreeDiskSpace(QString& dialog);

  private:
    SingleInstance* instance_;
};

class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    explicit ApplicationAdaptor(SingleInstance* instance);

  public slots:
    void Activate(const QVariantMap& platformData);
    // The program opens no files or address; either call just brings it to the front.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData);

  private:
    SingleInstance* instance_;
};

}  // namespace detail

}  // namespace velmora
