// The session-bus name and its interfaces. Runs under its own dbus-run-session.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "shell/presence/single_instance.hpp"
#include "support/fake_notification_server.hpp"

namespace velmora {
namespace {

// Runs `work` on another thread with a connection of its own while this thread answers the
// bus, since a blocking call to our own name from this thread could never be answered.
template <typename Work>
void fromAnotherConnection(Work work) {
    std::atomic<bool> done = false;
    std::thread caller([&] {
        {
            QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                  QStringLiteral("caller"));
            work(other);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    caller.join();
}

QDBusMessage call(const QDBusConnection& bus, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(busName), QString::fromLatin1(busObjectPath), interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10'000);
}

TEST(SingleInstance, TheBusIsThere) {
    // Everything below needs the session bus this program was started under.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
}

TEST(SingleInstance, OneHolderAnswersBothInterfaces) {
    int activations = 0;
    SingleInstance first(QDBusConnection::sessionBus(),
                         {[&] { ++activations; },
                          [] {
                              return FreeSpaceAnswer{"12 GB", "12 GB free of 500 GB on Disk."};
                          },
                          {}});
    ASSERT_TRUE(first.claim());

    fromAnotherConnection([](const QDBusConnection& other) {
        // A second program cannot take the name while the first holds it.
        SingleInstance second(other, {});
        EXPECT_FALSE(second.claim());

        const QDBusMessage answer =
            call(other, QStringLiteral("org.velmora.Velmora"), QStringLiteral("GetFreeDiskSpace"));
        ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        ASSERT_EQ(answer.arguments().size(), 2);
        EXPECT_EQ(answer.arguments().at(0).toString(), QStringLiteral("12 GB"));
        EXPECT_EQ(answer.arguments().at(1).toString(),
                  QStringLiteral("12 GB free of 500 GB on Disk."));

        EXPECT_TRUE(activateRunningInstance(other));
        const QDBusMessage open =
            call(other, QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"),
                 {QStringList{QStringLiteral("file:///tmp")}, QVariantMap()});
        EXPECT_EQ(open.type(), QDBusMessage::ReplyMessage);
        // Nothing on the bus changes anything: no method beyond these exists.
        const QDBusMessage scan = call(other, QStringLiteral("org.velmora.Velmora"),
                                       QStringLiteral("Scan"), {QStringLiteral("/")});
        EXPECT_EQ(scan.type(), QDBusMessage::ErrorMessage);
    });
    EXPECT_EQ(activations, 2);
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheHolderEnds) {
    {
        SingleInstance first(QDBusConnection::sessionBus(), {});
        ASSERT_TRUE(first.claim());
    }
    SingleInstance again(QDBusConnection::sessionBus(), {});
    EXPECT_TRUE(again.claim());
}

// A program that ends gives its name up first, then answers every call the bus passed on to it
// before: none is lost between the two.
TEST(SingleInstance, GivingTheNameUpAnswersTheCallsAlreadyPassedOn) {
    int answers = 0;
    SingleInstance instance(QDBusConnection::sessionBus(),
                            {{},
                             [&answers] {
                                 ++answers;
                                 return FreeSpaceAnswer{"1 GB", "1 GB."};
                             },
                             {}});
    ASSERT_TRUE(instance.claim());
    constexpr int callCount = 10;
    std::atomic<bool> passedOn = false;
    std::vector<QDBusMessage> replies;
    std::thread caller([&] {
        {
            QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                  QStringLiteral("caller"));
            std::vector<QDBusPendingCall> calls;
            for (int i = 0; i < callCount; ++i) {
                calls.push_back(other.asyncCall(QDBusMessage::createMethodCall(
                    QString::fromLatin1(busName), QString::fromLatin1(busObjectPath),
                    QStringLiteral("org.velmora.Velmora"), QStringLiteral("GetFreeDiskSpace"))));
            }
            // The bus handles a connection's messages in order: once it answered this one, it
            // has passed every call on.
            other.interface()->isServiceRegistered(QString::fromLatin1(busName));
            passedOn = true;
            passedOn.notify_one();
            for (QDBusPendingCall& call : calls) {
                call.waitForFinished();
                replies.push_back(call.reply());
            }
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    });
    passedOn.wait(false);
    // This thread has not turned its event loop since: the calls wait in it.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(instance.release());
    EXPECT_EQ(answers, callCount);
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString::fromLatin1(busName)));
    caller.join();
    ASSERT_EQ(replies.size(), std::size_t{callCount});
    for (const QDBusMessage& reply : replies) {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    EXPECT_FALSE(instance.release());
    // Nothing is left exported: the name and the object can be taken again.
    EXPECT_TRUE(instance.claim());
}

TEST(SingleInstance, ASecondLaunchOfTheProgramActivatesTheFirstAndEnds) {
    int activations = 0;
    SingleInstance first(QDBusConnection::sessionBus(), {[&] { ++activations; }, {}, {}});
    ASSERT_TRUE(first.claim());

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(VELMORA_PROGRAM), QStringList());
    ASSERT_TRUE(second.waitForStarted());
    // This thread must answer the second program's call while it runs.
    while (second.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        second.waitForFinished(10);
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(activations, 1);
}

// A session manager restores the program with "-session <id>"; "-style" and the like are Qt's
// too. They reach Qt, and the launch goes on as any other.
TEST(SingleInstance, QtsOwnOptionsReachQt) {
    int activations = 0;
    SingleInstance first(QDBusConnection::sessionBus(), {[&] { ++activations; }, {}, {}});
    ASSERT_TRUE(first.claim());
    const QStringList launches[] = {
        {QStringLiteral("-session"), QStringLiteral("10d3f1a2b4000171234567890_1700000000")},
        {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-reverse")},
        {QStringLiteral("-style=NoSuchStyle")},
    };
    for (const QStringList& arguments : launches) {
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(VELMORA_PROGRAM), arguments);
        ASSERT_TRUE(second.waitForStarted());
        while (second.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            second.waitForFinished(10);
        }
        const QString errors = QString::fromUtf8(second.readAllStandardError());
        EXPECT_EQ(second.exitCode(), 0)
            << arguments.join(' ').toStdString() << errors.toStdString();
        if (arguments.front().contains(QStringLiteral("NoSuchStyle"))) {
            // Qt itself read the style, and said it has none of that name.
            EXPECT_TRUE(errors.contains(QStringLiteral("NoSuchStyle"))) << errors.toStdString();
        }
    }
    EXPECT_EQ(activations, 3);
}

QProcess* startProgram(QProcess& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMORA_PROGRAM), arguments);
    return &program;
}

// Answers the bus in this thread until the program ends, or sixty seconds passed.
void answerUntilItEnds(QProcess& program) {
    const QDeadlineTimer deadline(60'000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        program.waitForFinished(10);
    }
}

TEST(FreeSpaceAction, TheDesktopActionShowsTheAnswerAsANotification) {
    testing::FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    QProcess program;
    startProgram(program, {QStringLiteral("--free-space"), QStringLiteral("--notify")});
    ASSERT_TRUE(program.waitForStarted());
    answerUntilItEnds(program);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString sentence = QString::fromUtf8(program.readAllStandardError()).trimmed();
    server.waitForCalls(1);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appName, QStringLiteral("Velmora"));
    EXPECT_EQ(server.calls[0].summary, QStringLiteral("Free Disk Space"));
    // The body is the sentence (escaped for markup, which changes nothing in a plain one).
    if (!sentence.contains(QRegularExpression(QStringLiteral("[&<>\"']")))) {
        EXPECT_EQ(server.calls[0].body, sentence);
    }
    // The picture itself goes with it, as a file that is there.
    const QString image = server.calls[0].hints.value(QStringLiteral("image-path")).toString();
    EXPECT_TRUE(QFileInfo(image).isFile()) << image.toStdString();
}

TEST(FreeSpaceAction, ABusStartedProgramAnswersAndEndsWithNothingShown) {
    QProcess program;
    startProgram(program, {QStringLiteral("--bus-activated")});
    ASSERT_TRUE(program.waitForStarted());
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QDeadlineTimer claimed(30'000);
    while (!bus->isServiceRegistered(QString::fromLatin1(busName)) && !claimed.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_TRUE(bus->isServiceRegistered(QString::fromLatin1(busName)));

    const QDBusMessage reply =
        call(QDBusConnection::sessionBus(), QStringLiteral("org.velmora.Velmora"),
             QStringLiteral("GetFreeDiskSpace"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 2);
    EXPECT_TRUE(reply.arguments()[1].toString().endsWith('.'));
    // A program that had opened its window would run on; this one ends by itself.
    answerUntilItEnds(program);
    EXPECT_EQ(program.state(), QProcess::NotRunning);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// Runs under a bus of its own that starts the program through its service file, with no display
// in the bus's environment (see the CMake file).
class BusActivation : public ::testing::Test {
  protected:
    // Waits, answering events, until the program the bus started has let go of the name.
    static bool nameReleased() {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        const QDeadlineTimer deadline(60'000);
        while (bus->isServiceRegistered(QString::fromLatin1(busName)) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return !bus->isServiceRegistered(QString::fromLatin1(busName));
    }

    // Sets variables in the environment the bus starts programs with, for one test. The bus
    // cannot unset one: an empty value reads as unset.
    class ActivationEnvironment {
      public:
        explicit ActivationEnvironment(QMap<QString, QString> variables)
            : variables_(std::move(variables)) {
            update(variables_);
        }
        ~ActivationEnvironment() {
            for (QString& value : variables_) {
                value.clear();
            }
            update(variables_);
        }
        ActivationEnvironment(const ActivationEnvironment&) = delete;
        ActivationEnvironment& operator=(const ActivationEnvironment&) = delete;

      private:
        static void update(const QMap<QString, QString>& variables) {
            qDBusRegisterMetaType<QMap<QString, QString>>();
            QDBusMessage message = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("UpdateActivationEnvironment"));
            message << QVariant::fromValue(variables);
            const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorMessage().toStdString();
        }
        QMap<QString, QString> variables_;
    };

    static QDBusMessage freeSpaceCall() {
        return QDBusMessage::createMethodCall(
            QString::fromLatin1(busName), QString::fromLatin1(busObjectPath),
            QStringLiteral("org.velmora.Velmora"), QStringLiteral("GetFreeDiskSpace"));
    }
};

TEST_F(BusActivation, TheFreeSpaceCallIsAnsweredWithoutADisplay) {
    const QDBusMessage reply =
        call(QDBusConnection::sessionBus(), QStringLiteral("org.velmora.Velmora"),
             QStringLiteral("GetFreeDiskSpace"));
    // Not Spawn.ChildSignaled: the started program answered.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << reply.errorName().toStdString() << ": " << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 2);
    EXPECT_TRUE(reply.arguments()[1].toString().endsWith('.'));
    EXPECT_TRUE(nameReleased());
}

// Callers of their own, each on its own connection to the bus, as many programs would call.
class Callers {
  public:
    explicit Callers(int count) {
        for (int i = 0; i < count; ++i) {
            names_.push_back(QStringLiteral("caller%1").arg(i));
            connections_.push_back(
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, names_.back()));
        }
    }
    ~Callers() {
        connections_.clear();
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
    }
    Callers(const Callers&) = delete;
    Callers& operator=(const Callers&) = delete;

    // Sends `message` from every caller at once and counts the replies, once all have come.
    int answered(const QDBusMessage& message) {
        std::vector<QDBusPendingCall> calls;
        for (const QDBusConnection& connection : connections_) {
            calls.push_back(connection.asyncCall(message));
        }
        int replies = 0;
        for (QDBusPendingCall& call : calls) {
            call.waitForFinished();
            replies += call.reply().type() == QDBusMessage::ReplyMessage ? 1 : 0;
        }
        return replies;
    }

  private:
    std::vector<QString> names_;
    std::vector<QDBusConnection> connections_;
};

// A started program that answered stays a while for more: calls that come with the first, as
// it answers or right after reach it, and it ends only once it has given its name up. With a
// display too.
TEST_F(BusActivation, SimultaneousCallsAreAllAnswered) {
    for (const char* platform : {"", "offscreen"}) {
        SCOPED_TRACE(platform);
        const ActivationEnvironment environment(
            {{QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform)}});
        Callers callers(40);
        // The bus starts the program for these.
        EXPECT_EQ(callers.answered(freeSpaceCall()), 40);
        // These come just as the program has answered.
        EXPECT_EQ(callers.answered(freeSpaceCall()), 40);
        // Back to back: each call as soon as the one before was answered.
        for (int i = 0; i < 20; ++i) {
            const QDBusMessage reply = QDBusConnection::sessionBus().call(freeSpaceCall());
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << i << ' ' << reply.errorName().toStdString();
        }
        EXPECT_TRUE(nameReleased());
    }
}

// The usual state of a session whose desktop has gone: DISPLAY names a display that is no more.
TEST_F(BusActivation, ADisplayThatCannotBeReachedIsNoDisplay) {
    const ActivationEnvironment environment(
        {{QStringLiteral("DISPLAY"), QStringLiteral(":97531")}});
    const QDBusMessage answer =
        call(QDBusConnection::sessionBus(), QStringLiteral("org.velmora.Velmora"),
             QStringLiteral("GetFreeDiskSpace"));
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage)
        << answer.errorName().toStdString() << ": " << answer.errorMessage().toStdString();
    EXPECT_TRUE(answer.arguments().value(1).toString().endsWith('.'));
    const QDBusMessage window =
        call(QDBusConnection::sessionBus(), QStringLiteral("org.freedesktop.Application"),
             QStringLiteral("Activate"), {QVariantMap()});
    ASSERT_EQ(window.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(window.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
    EXPECT_EQ(
        window.errorMessage(),
        QStringLiteral("Velmora cannot open a window: the display :97531 cannot be reached."));
    EXPECT_TRUE(nameReleased());
}

TEST_F(BusActivation, AWindowAskedForWithoutADisplayIsRefusedPlainly) {
    for (const QString& method : {QStringLiteral("Activate"), QStringLiteral("Open")}) {
        QVariantList arguments{QVariantMap()};
        if (method == QStringLiteral("Open")) {
            arguments.prepend(QStringList{QStringLiteral("file:///tmp")});
        }
        const QDBusMessage reply =
            call(QDBusConnection::sessionBus(), QStringLiteral("org.freedesktop.Application"),
                 method, arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("no display")))
            << reply.errorMessage().toStdString();
        EXPECT_TRUE(nameReleased());
    }
}

TEST_F(BusActivation, AWindowStartWithoutADisplayEndsWithAMessage) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        const char* says;
    };
    const Case cases[] = {
        {{}, "there is no display"},
        {{{"DISPLAY", ":97531"}}, "the display :97531 cannot be reached"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97531"}}, "the display :97531 cannot"},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        for (const auto& [name, value] : c.environment) {
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        }
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELMORA_PROGRAM), QStringList());
        ASSERT_TRUE(program.waitForStarted());
        answerUntilItEnds(program);
        const QByteArray errors = program.readAllStandardError();
        // Not Qt's abort: the program says why, and fails.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.says;
        EXPECT_EQ(program.exitCode(), 1) << c.says;
        EXPECT_TRUE(errors.contains(c.says)) << errors.toStdString();
    }
}

}  // namespace
}  // namespace velmora
