// velmora-render-icon: writes the program's icon, the orbit mark at rest, as PNG files.
// Usage: velmora-render-icon FOLDER [SIZE...] writes FOLDER/velmora-SIZE.png for each size
// (default 16 24 32 48 64 128 256 512).
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "onboarding/mark_painters.hpp"

// Checks all the sizes before it writes anything, then draws and saves one icon per size. It
// returns 2 for wrong arguments, 1 when the folder or a file cannot be written, and 0 otherwise. A
// failed save ends the run but leaves the icons already written.
int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-render-icon FOLDER [SIZE...]\n");
        return 2;
    }
    // Must come before the application object, which picks its platform as it is made. The final 0
    // keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // `atoi` gives 0 for text without a leading number, so the lower limit refuses that too.
        if (size < 1 || size > 4096) {
            std::fprintf(stderr, "velmora-render-icon: %s is not a size from 1 to 4096\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) {
        sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "velmora-render-icon: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const int size : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("velmora-%1.png").arg(size));
        if (!velmora::orbitMarkIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "velmora-render-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
