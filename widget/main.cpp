#include <QApplication>
#include <QCommandLineParser>

#include <iostream>

#include "platform/localized.hpp"
#include "widget/disk_widget_window.hpp"

// velmora-widget: the free space of the mounted volumes in a small window on the desktop.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-widget"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(velmora::localized("Disk Space")));
    QApplication::setDesktopFileName(QStringLiteral("velmora-widget"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8(velmora::localized("See how much space is free at a glance.")));
    parser.addHelpOption();
    const QCommandLineOption familyOption(QStringLiteral("family"),
                                          QStringLiteral("The widget's size: small or medium."),
                                          QStringLiteral("small|medium"), QStringLiteral("small"));
    parser.addOption(familyOption);
    parser.process(application);

    const QString family = parser.value(familyOption);
    if (family != QLatin1String("small") && family != QLatin1String("medium")) {
        std::cerr << "velmora-widget: --family takes small or medium\n";
        return 2;
    }
    velmora::DiskWidgetWindow window(family == QLatin1String("medium")
                                         ? velmora::DiskWidgetFamily::medium
                                         : velmora::DiskWidgetFamily::small,
                                     velmora::DiskProvider{});
    // A tool window is no last window to Qt: closing the widget ends the program here.
    QObject::connect(&window, &velmora::DiskWidgetWindow::closed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
