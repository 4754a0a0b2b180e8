// The session-bus name and its interfaces. Runs under its own dbus-run-session.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <atomic>
#include <thread>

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
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMORA_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted());
    answerUntilItEnds(program);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("no display"));
}

}  // namespace
}  // namespace velmora
