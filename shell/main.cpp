// The program's entry: the headless free-space answer, or the application, the symbol font, the
// application object and its first main window, then the event loop.
#include <cstdio>
#include <iostream>
#include <string_view>

#include <vector>

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>

#include "engine/system/free_space_answer.hpp"
#include "kit/symbol_table.hpp"
#include "shell/installed_screens.hpp"
#include "shell/presence/single_instance.hpp"
#include "shell/velmora_app.hpp"

int main(int argc, char** argv) {
    // Before QApplication: the answer needs no display, so it works from a desktop action, a
    // script or a terminal without a session.
    if (argc == 2 && std::string_view(argv[1]) == velmora::kFreeSpaceArgument) {
        return velmora::runFreeSpaceCommand(std::cout, std::cerr);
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
    velmora::VelmoraApp velmora(velmora::ModelEnvironment::system(), velmora::installedScreens());
    // Calls that came in meanwhile wait in the event loop until these are set.
    instance.setActions(
        {[&velmora] { velmora.activate(); },
         [] { return velmora::freeSpaceAnswer(velmora::VolumeInfo::startupVolume()); }});
    std::vector<std::string_view> arguments(argv, argv + argc);
    velmora.launch(velmora::launchedAsLoginItem(arguments));
    return QApplication::exec();
}
