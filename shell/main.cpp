// The program's entry: the headless free-space answer, or the application, the symbol font, the
// application object and its first main window, then the event loop.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>

#include <optional>
#include <vector>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>
#include <QTimer>

#include "engine/system/free_space_answer.hpp"
#include "kit/symbol_table.hpp"
#include "model/model_environment.hpp"
#include "platform/desktop/desktop_notification_sender.hpp"
#include "shell/installed_screens.hpp"
#include "shell/presence/single_instance.hpp"
#include "shell/velmora_app.hpp"

namespace {

constexpr std::string_view usage =
    "Usage: velmora [OPTION]\n"
    "See what takes up space on your disks and clean it up safely.\n"
    "\n"
    "  --free-space  print the startup disk's free space, and a sentence about it on standard\n"
    "                error, then exit; with --notify, show the sentence as a notification too\n"
    "  --autostart   start as at login: in the system tray where there is one\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

// The session bus starts the program with this when a call comes for its name while it is not
// running: it answers and opens a window only when asked to.
constexpr std::string_view busActivatedArgument = "--bus-activated";

// How long a bus-started program waits for the call that started it before it ends.
constexpr int busCallWaitMilliseconds = 25'000;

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

}  // namespace

int main(int argc, char** argv) {
    // Before QApplication: these answers need no display, so they work from a desktop action, a
    // script or a terminal without a session.
    if (argc >= 2 && argc <= 3 && std::string_view(argv[1]) == velmora::freeSpaceArgument) {
        if (argc == 2) {
            return velmora::runFreeSpaceCommand(std::cout, std::cerr);
        }
        if (std::string_view(argv[2]) == velmora::notifyArgument) {
            return velmora::runFreeSpaceCommand(
                std::cout, std::cerr, {}, [argc, argv](const velmora::FreeSpaceAnswer& answer) {
                    notifyFreeSpace(argc, argv, answer);
                });
        }
    }
    for (const std::string_view argument : std::vector<std::string_view>(argv + 1, argv + argc)) {
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "velmora " << VELMORA_VERSION << '\n';
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("velmora"), QIcon(QStringLiteral(":/velmora.png"))));

    // One program per session: a second launch brings the first to the front and ends. Without
    // a session bus every launch runs on its own.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    velmora::SingleInstance instance(bus, {});
    if (!instance.claim() && velmora::activateRunningInstance(bus)) {
        return 0;
    }
    if (!velmora::loadSymbolFont()) {
        std::fprintf(stderr,
                     "velmora: the Material Icons font is missing; install the Debian package "
                     "fonts-material-design-icons-iconfont\n");
        return 1;
    }
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const bool busActivated =
        std::find(arguments.begin(), arguments.end(), busActivatedArgument) != arguments.end();
    // Started by the bus, the program is made only when a call asks for a window: a free-space
    // call answers and the process ends with nothing shown.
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
                         [&velmora] {
                             if (!velmora) {
                                 // After the answer has gone out on this turn of the loop.
                                 QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
                             }
                             return velmora::freeSpaceAnswer(velmora::VolumeInfo::startupVolume());
                         }});
    if (busActivated) {
        QTimer::singleShot(busCallWaitMilliseconds, qApp, [&velmora] {
            if (!velmora) {
                QCoreApplication::quit();
            }
        });
    } else {
        start(velmora::launchedAsLoginItem(arguments));
    }
    const int status = QApplication::exec();
    // Replies still queued leave before the connection goes.
    if (busActivated && bus.isConnected()) {
        bus.interface()->isServiceRegistered(QString::fromLatin1(velmora::busName));
    }
    return status;
}
