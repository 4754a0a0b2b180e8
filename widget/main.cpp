#include <QApplication>

#include <iostream>
#include <string_view>
#include <vector>

#include "platform/localized.hpp"
#include "widget/disk_widget_window.hpp"

namespace {

constexpr std::string_view usage =
    "Usage: velmora-widget [OPTION]\n"
    "See how much space is free at a glance.\n"
    "\n"
    "  --family small|medium  the widget's size (small by default)\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n";

}  // namespace

// velmora-widget: the free space of the mounted volumes in a small window on the desktop.
int main(int argc, char* argv[]) {
    // Read before QApplication: help, the version and a wrong argument need no display, so a
    // terminal or a script without a session gets its answer instead of an abort.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string_view family = "small";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "velmora-widget " << VELMORA_VERSION << '\n';
            return 0;
        }
        if (argument == "--family" && i + 1 < arguments.size()) {
            family = arguments[++i];
        } else if (argument.starts_with("--family=")) {
            family = argument.substr(std::string_view("--family=").size());
        }
        // Anything else is left to Qt (-platform, -display and the like), as before.
    }
    if (family != "small" && family != "medium") {
        std::cerr << "velmora-widget: --family takes small or medium\n";
        return 2;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-widget"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setApplicationDisplayName(QString::fromUtf8(velmora::localized("Disk Space")));
    QApplication::setDesktopFileName(QStringLiteral("velmora-widget"));

    velmora::DiskWidgetWindow window(
        family == "medium" ? velmora::DiskWidgetFamily::medium : velmora::DiskWidgetFamily::small,
        velmora::DiskProvider{});
    // A tool window is no last window to Qt: closing the widget ends the program here.
    QObject::connect(&window, &velmora::DiskWidgetWindow::closed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
