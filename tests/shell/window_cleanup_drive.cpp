// Drives a real cleanup through the main window on a temporary home folder and saves a picture
// of the screen after each step: `velmora-window-cleanup OUTPUT_DIR` (under Xvfb, not offscreen,
// so the confirmation dialog is a real window).
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "kit/fixed_appearance.hpp"
#include "kit/motion.hpp"
#include "kit/symbol_table.hpp"
#include "window_cleanup.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-window-cleanup OUTPUT_DIR\n");
        return 2;
    }
    velmora::applyFixedAppearance(application, velmora::Appearance::light);
    velmora::setAnimationsEnabled(false);
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    velmora::testing::WindowCleanup cleanup;
    cleanup.window->resize(1280, 820);
    cleanup.settle();
    const bool done = cleanup.run([&](const char* step) {
        cleanup.settle();
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(output + QLatin1Char('/') + QString::fromLatin1(step) +
                                   QStringLiteral(".png"));
        std::printf("%s\n", step);
    });
    const bool trashed = std::filesystem::exists(cleanup.trashed("setup.iso")) &&
                         std::filesystem::exists(cleanup.trashed("driver.pkg"));
    std::printf("cleanup %s, items %s the temporary Trash\n", done ? "ran" : "FAILED",
                trashed ? "are in" : "are NOT in");
    std::printf("%s", cleanup.trashInfo("setup.iso").c_str());
    return done && trashed ? 0 : 1;
}
