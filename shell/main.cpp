// The program's entry: the headless free-space answer, or the application, the symbol font, the
// application object and its first main window, then the event loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>

#include "engine/system/free_space_answer.hpp"
#include "kit/symbol_table.hpp"
#include "model/model_environment.hpp"
#include "platform/desktop/desktop_notification_sender.hpp"
#include "shell/command_line.hpp"
#include "shell/display_choice.hpp"
#include "shell/display_probes.hpp"
#include "shell/installed_screens.hpp"
#include "shell/presence/single_instance.hpp"
#include "shell/velmora_app.hpp"

namespace {

// How long a program the bus started, with no window, waits for another call before it ends.
constexpr std::chrono::seconds busIdleTime{5};

// Posts the answer and waits until the bus has taken it: the process ends right after.
void notifyFreeSpace(int argc, char** argv, const velmora::FreeSpaceAnswer& answer) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    velmora::DesktopNotificationSender sender(bus, velmora::ModelEnvironment::notifyingAs());
    sender.post(velmora::freeSpaceNotification(answer));
    // The bus answers a connection's calls in order: once it answered this one, the
    // notification is on its way to the server.
    if (bus.isConnected()) {
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
    }
}

velmora::FreeSpaceAnswer startupVolumeAnswer() {
    return velmora::freeSpaceAnswer(velmora::VolumeInfo::startupVolume());
}

// Without a display that answers, no window can be made, and Qt would end the process on
// trying: the free-space call is answered all the same, and a call for a window gets a plain
// error.
int runWithoutDisplay(int argc, char** argv, const velmora::CommandLine& command,
                      const velmora::DisplayChoice& display, bool waylandInstalled) {
    QCoreApplication application(argc, argv);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!command.busActivated) {
        // A program already running on some display can still come to the front.
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QString::fromLatin1(velmora::busName)) &&
            velmora::activateRunningInstance(bus)) {
            return 0;
        }
        std::cerr << "velmora: " << velmora::noDisplayMessage(display, waylandInstalled) << '\n';
        return 1;
    }
    velmora::SingleInstance instance(
        bus,
        {{}, startupVolumeAnswer, QString::fromStdString(velmora::noDisplaySentence(display))});
    if (!instance.claim()) {
        return 0;
    }
    instance.endWhenIdle(busIdleTime, {});
    return QCoreApplication::exec();
}

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
    // Before QApplication: these answers need no display, so they work from a desktop action, a
    // script or a terminal without a session.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const velmora::CommandLine command = velmora::parseCommandLine(arguments);
    switch (command.action) {
        case velmora::CommandLine::Action::help:
            std::cout << velmora::commandLineUsage;
            return 0;
        case velmora::CommandLine::Action::version:
            std::cout << "velmora " << VELMORA_VERSION << '\n';
            return 0;
        case velmora::CommandLine::Action::invalid:
            std::cerr << "velmora: unknown argument: " << command.unknownArgument << "\n\n"
                      << velmora::commandLineUsage;
            return 2;
        case velmora::CommandLine::Action::freeSpace:
            if (!command.notify) {
                return velmora::runFreeSpaceCommand(std::cout, std::cerr);
            }
            return velmora::runFreeSpaceCommand(
                std::cout, std::cerr, {}, [argc, argv](const velmora::FreeSpaceAnswer& answer) {
                    notifyFreeSpace(argc, argv, answer);
                });
        case velmora::CommandLine::Action::window:
            break;
    }
    const velmora::DisplayProbes probes = velmora::systemDisplayProbes();
    const velmora::DisplayChoice display =
        velmora::chooseDisplay(command, environmentVariable, probes);
    if (display.problem != velmora::DisplayChoice::Problem::none) {
        return runWithoutDisplay(argc, argv, command, display, probes.waylandInstalled);
    }
    // A platform Qt would not try first is named last, so it wins over any named before.
    std::vector<char*> qtArguments(argv, argv + argc);
    std::string platformOption = "-platform";
    std::string platform = display.platform;
    if (!display.qtsOwnPick) {
        qtArguments.push_back(platformOption.data());
        qtArguments.push_back(platform.data());
    }
    qtArguments.push_back(nullptr);
    int qtArgumentCount = static_cast<int>(qtArguments.size()) - 1;
    QApplication app(qtArgumentCount, qtArguments.data());
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("velmora"), QIcon(QStringLiteral(":/velmora.png"))));

    // One program per session: a second launch brings the first to the front and ends (one the
    // bus started just ends: the holder answers the call). Without a session bus every launch
    // runs on its own.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    velmora::SingleInstance instance(bus, {});
    if (!instance.claim() && (command.busActivated || velmora::activateRunningInstance(bus))) {
        return 0;
    }
    if (!velmora::loadSymbolFont()) {
        std::fprintf(stderr,
                     "velmora: the Material Icons font is missing; install the Debian package "
                     "fonts-material-design-icons-iconfont\n");
        return 1;
    }
    // Started by the bus, the program is made only when a call asks for a window: after
    // free-space calls alone it ends, a little while after the last.
    std::optional<velmora::VelmoraApp> velmora;
    const auto start = [&velmora](bool launchedAsLoginItem) {
        velmora.emplace(velmora::ModelEnvironment::system(), velmora::installedScreens());
        velmora->launch(launchedAsLoginItem);
    };
    // Calls that came in meanwhile wait in the event loop until these are set.
    instance.setActions({[&velmora, &start] {
                             if (velmora) {
                                 velmora->activate();
                             } else {
                                 start(false);
                             }
                         },
                         startupVolumeAnswer,
                         {}});
    if (command.busActivated) {
        instance.endWhenIdle(busIdleTime, [&velmora] { return velmora.has_value(); });
    } else {
        start(command.autostart);
    }
    return QApplication::exec();
}
