// The program's entry: the application, the symbol font, the application object and its first
// main window, then the event loop.
#include <cstdio>

#include <QApplication>
#include <QIcon>

#include "shell/installed_screens.hpp"
#include "shell/kit/symbol_table.hpp"
#include "shell/velmora_app.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("velmora"), QIcon(QStringLiteral(":/velmora.png"))));
    if (!velmora::loadSymbolFont()) {
        std::fprintf(stderr,
                     "velmora: the Material Icons font is missing; install the Debian package "
                     "fonts-material-design-icons-iconfont\n");
        return 1;
    }
    velmora::VelmoraApp velmora(velmora::ModelEnvironment::system(), velmora::installedScreens());
    velmora.openMainWindow();
    return QApplication::exec();
}
