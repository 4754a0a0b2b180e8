// The notification sender against a notification server on the session bus. Runs under its own
// dbus-run-session.
#include "platform/desktop/desktop_notification_sender.hpp"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "platform/atomic_file.hpp"
#include "support/fake_notification_server.hpp"
#include "support/files.hpp"
#include "support/hostile_places.hpp"

namespace velmora {
namespace {

using testing::FakeNotificationServer;

const DesktopNotificationSender::Application velmora{"Velmora", "velmora", "velmora"};

TEST(DesktopNotificationSender, PostsUnderTheProgramsNameIconAndEntry) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    DesktopNotificationSender sender(QDBusConnection::sessionBus(), velmora);

    // The body comes escaped and is passed on as it is; the title is plain text.
    sender.post({"low-space", "Your <disk>", "Only 1 GB left on A &amp; B.", true});
    server.waitForCalls(1);

    ASSERT_EQ(server.calls.size(), 1u);
    const auto& call = server.calls[0];
    EXPECT_EQ(call.appName, "Velmora");
    EXPECT_EQ(call.appIcon, "velmora");
    EXPECT_EQ(call.summary, "Your <disk>");
    EXPECT_EQ(call.body, "Only 1 GB left on A &amp; B.");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_TRUE(call.actions.isEmpty());
    EXPECT_EQ(call.hints.value("desktop-entry").toString(), "velmora");
    EXPECT_EQ(call.hints.value("sound-name").toString(), "message-new-instant");
    EXPECT_FALSE(call.hints.contains("suppress-sound"));
    EXPECT_EQ(call.expireTimeout, -1);
}

TEST(DesktopNotificationSender, SendsThePictureItselfAsAFileThatExists) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string source = folder.filePath(QStringLiteral("source.png")).toStdString();
    {
        QFile file(QString::fromStdString(source));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG picture");
    }
    const std::string cache = folder.filePath(QStringLiteral("cache/Velmora")).toStdString();
    const std::string image =
        DesktopNotificationSender::imageFile(QString::fromStdString(source), cache, "velmora.png");
    ASSERT_EQ(image, cache + "/velmora.png");
    // Asked again with the copy in place, it gives the same file.
    EXPECT_EQ(
        DesktopNotificationSender::imageFile(QString::fromStdString(source), cache, "velmora.png"),
        image);
    EXPECT_EQ(DesktopNotificationSender::imageFile(QStringLiteral(":/no/such.png"), cache, "x.png"),
              "");

    DesktopNotificationSender sender(QDBusConnection::sessionBus(),
                                     {"Velmora", "velmora", "velmora", image});
    sender.post({"low-space", "Low", "", false});
    server.waitForCalls(1);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appIcon,
              "velmora");  // the theme's name stays for the servers that use it
    const QString sent = server.calls[0].hints.value("image-path").toString();
    EXPECT_EQ(sent.toStdString(), image);
    QFile sentFile(sent);
    ASSERT_TRUE(sentFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(sentFile.readAll(), QByteArray("\x89PNG picture"));

    // Without a picture no hint is sent.
    DesktopNotificationSender plain(QDBusConnection::sessionBus(), velmora);
    plain.post({"low-space", "Low", "", false});
    server.waitForCalls(2);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_FALSE(server.calls[1].hints.contains("image-path"));
}

// The copy of the picture is written at every start: whatever sits at its place, nothing waits,
// reads without end or writes into another account's folder.
TEST(DesktopNotificationSender, APictureCopyOverAHostileFileNeitherBlocksNorWritesThrough) {
    using testing::HostilePlace;
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string source = folder.filePath(QStringLiteral("source.png")).toStdString();
    testing::writeFile(source, "\x89PNG picture");
    const auto copy = [&](const std::string& cache) {
        return DesktopNotificationSender::imageFile(QString::fromStdString(source), cache,
                                                    "velmora.png");
    };
    // A FIFO is replaced by the copy; a link out of the user's folders is never written through.
    const std::pair<HostilePlace, bool> cases[] = {
        {HostilePlace::fifo, true},
        {HostilePlace::linkToDevZero, false},
        {HostilePlace::folderLinkedIntoAnAccount, false},
    };
    for (const auto& [place, copied] : cases) {
        SCOPED_TRACE(testing::describe(place));
        const QTemporaryDir home;
        const std::string cache = home.filePath(QStringLiteral("cache/Velmora")).toStdString();
        const std::string elsewhere = home.filePath(QStringLiteral("theirs")).toStdString();
        if (!testing::makeHostilePlace(place, cache, "velmora.png", elsewhere)) {
            GTEST_SKIP() << "needs root to make a folder of another account";
        }
        const std::string image = copy(cache);
        EXPECT_EQ(image, copied ? cache + "/velmora.png" : "");
        if (copied) {
            EXPECT_EQ(readSmallFile(image, 100), "\x89PNG picture");
        }
        if (std::filesystem::exists(elsewhere)) {
            EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing made there";
        }
    }
    // A larger file there is read no further than the picture's size, and replaced.
    const QTemporaryDir home;
    const std::string cache = home.filePath(QStringLiteral("cache/Velmora")).toStdString();
    testing::writeFile(cache + "/velmora.png", std::string(1 << 20, 'x'));
    ASSERT_EQ(copy(cache), cache + "/velmora.png");
    EXPECT_EQ(readSmallFile(cache + "/velmora.png", 100), "\x89PNG picture");
}

TEST(DesktopNotificationSender, ANotificationReplacesTheOneShownUnderItsIdentifier) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    DesktopNotificationSender sender(QDBusConnection::sessionBus(), velmora);

    sender.post({"low-space", "First", "", false});
    server.waitForCalls(1);
    sender.post({"other", "Other", "", false});
    server.waitForCalls(2);
    const QDeadlineTimer deadline(10'000);
    while (sender.shownId("low-space") == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(sender.shownId("low-space"), 1u);
    sender.post({"low-space", "Second", "", false});
    server.waitForCalls(3);

    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_EQ(server.calls[1].replacesId, 0u);
    EXPECT_EQ(server.calls[2].replacesId, 1u);  // the server's id for the first
    EXPECT_TRUE(server.calls[2].hints.value("suppress-sound").toBool());
    EXPECT_FALSE(server.calls[2].hints.contains("sound-name"));
}

TEST(DesktopNotificationSender, WithoutAServerNothingBlocksOrFails) {
    DesktopNotificationSender sender(QDBusConnection::sessionBus(), velmora);
    sender.post({"low-space", "Nobody listens", "", true});
    // The bus answers a connection's calls in order: once it has answered a later one, its
    // refusal of the notification is in, and no call is left on its way when the test ends.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.Notifications"));
    QCoreApplication::processEvents();

    DesktopNotificationSender unconnected(
        QDBusConnection(QStringLiteral("velmora-no-such-connection")), velmora);
    unconnected.post({"low-space", "Nowhere", "", true});
}

}  // namespace
}  // namespace velmora
