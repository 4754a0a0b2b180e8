// Renders every registered scene in the light and the dark appearance into
// <folder>/<scene>-light.png and <scene>-dark.png. Arguments: the output folder (default
// build/screenshots), then optional words; with words, only scenes whose name contains one of
// them are rendered. With VELMORA_SCREENSHOT_POINTS set (9, 12, 14, …), the desktop's body font
// takes that size in points, as a desktop set to it gives the program. Exits 1 when a scene fails
// to build or a file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <set>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>

#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace {

using velmora::Appearance;
using namespace velmora::screenshots;

void settle() {
    // Layouts, deferred deletions and zero-delay timers (screens coalesce rebuilds through them)
    // all need a few turns of the event loop.
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool wanted(const Scene& scene, const std::vector<std::string>& words) {
    if (words.empty()) {
        return true;
    }
    for (const std::string& word : words) {
        if (scene.name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        words.emplace_back(argv[i]);
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", qPrintable(folder));
        return 1;
    }

    const double points = qEnvironmentVariableIsSet("VELMORA_SCREENSHOT_POINTS")
                              ? qEnvironmentVariable("VELMORA_SCREENSHOT_POINTS").toDouble()
                              : 0;
    int written = 0;
    int failed = 0;
    std::set<std::string> names;
    for (const Scene& scene : registeredScenes()) {
        if (!names.insert(scene.name).second) {
            std::fprintf(stderr, "screenshots: scene %s is registered twice\n", scene.name.c_str());
            ++failed;
            continue;
        }
        if (!wanted(scene, words)) {
            continue;
        }
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            velmora::applyFixedAppearance(app, appearance);
            if (points > 0) {
                QFont font = QApplication::font();
                font.setPointSizeF(points);
                QApplication::setFont(font);
            }
            SceneContext context;
            context.appearance = appearance;
            context.now = fixedNow();
            context.referenceSeconds = velmora::secondsSinceReferenceDate(context.now);
            const velmora::Date now = context.now;
            context.clock = [now] { return now; };

            std::unique_ptr<QWidget> widget = scene.build(context);
            if (!widget) {
                std::fprintf(stderr, "screenshots: scene %s built nothing\n", scene.name.c_str());
                ++failed;
                continue;
            }
            widget->resize(scene.size);
            widget->show();
            settle();
            const QPixmap picture = widget->grab();
            const char* suffix = appearance == Appearance::light ? "light" : "dark";
            const QString path =
                QStringLiteral("%1/%2-%3.png")
                    .arg(folder, QString::fromStdString(scene.name), QString::fromLatin1(suffix));
            if (!picture.save(path, "PNG")) {
                std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
                ++failed;
            } else {
                ++written;
            }
            widget.reset();
            settle();
        }
    }
    std::printf("screenshots: %d written to %s, %d failed\n", written, qPrintable(folder), failed);
    return failed == 0 && written > 0 ? 0 : 1;
}
