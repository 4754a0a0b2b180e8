// velmora-ui-bench: measures the program's window for the performance figures. A development
// tool, not part of the program. Commands:
//   startup              time from starting a process to the first painted main window
//   scanning-frames [N]  the scanning screen's cost per frame at device pixel ratio 1 and 2
//   tool-switch PATH     each tool to each: the time to the new screen's first paint
//   resize PATH          a 15-step drag of the window's size on each map and on the overview, and
//                        the longest pass of the event loop while the window settles after it
//   idle-cpu PATH        the CPU share of a shown window with only its own picture moving
// Figures are printed one per line as "name value". Runs on whatever platform Qt is given
// (offscreen, or an X server such as Xvfb).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/ui_figures.hpp"
#include "kit/fixed_appearance.hpp"
#include "kit/symbol_table.hpp"
#include "model/app_model.hpp"
#include "shell/installed_screens.hpp"
#include "shell/main_window.hpp"
#include "shell/scanning_view.hpp"
#include "shell/velmora_app.hpp"
#include "shell/window_list.hpp"
#include "tests/support/model_states.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void printFigure(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
}

// Prints "painted" once the first main window has been painted, then quits.
class FirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After this paint event has been handled, the window's first frame is complete.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("painted\n");
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

// The program's own start-up, as main() does it, with the stores in a temporary folder.
int startupChild(int argc, char** argv) {
    QApplication app(argc, argv);
    velmora::loadSymbolFont();
    velmora::VelmoraApp velmora(velmora::ModelEnvironment::system(), velmora::installedScreens());
    FirstPaint watcher;
    velmora::MainWindow* window = velmora.openMainWindow();
    window->installEventFilter(&watcher);
    return QApplication::exec();
}

int startup(const char* self) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.setProcessEnvironment(environment);
        const auto start = Clock::now();
        child.start(QString::fromLocal8Bit(self), {QStringLiteral("startup-child")});
        if (!child.waitForReadyRead(30'000)) {
            std::fprintf(stderr, "startup: the child painted nothing\n");
            return 1;
        }
        const auto painted = Clock::now();
        child.waitForFinished(10'000);
        runs.push_back(std::chrono::duration<double, std::milli>(painted - start).count());
    }
    std::sort(runs.begin(), runs.end());
    printFigure("startup_to_first_paint_ms_median", runs[runs.size() / 2]);
    printFigure("startup_to_first_paint_ms_min", runs.front());
    return 0;
}

int scanningFrames(int argc, char** argv, int frames) {
    QApplication app(argc, argv);
    velmora::applyFixedAppearance(app, velmora::Appearance::light);
    QTemporaryDir folder;
    velmora::ModelEnvironment environment = velmora::ModelEnvironment::system();
    environment.preferences = std::make_shared<velmora::Preferences>(
        (folder.path() + QStringLiteral("/preferences.json")).toStdString());
    velmora::AppModel model(environment);
    velmora::ScanProgress::State progress;
    progress.files = 1'234'567;
    progress.folders = 123'456;
    progress.bytes = 987'654'321'000;
    progress.current = "/home/ann/some/rather/long/path/of/folders/being/read/right/now";
    velmora::ModelStates(model).setPhase(velmora::AppModel::Phase::scanning);
    velmora::ModelStates(model).setProgress(progress);
    double seconds = 0;
    velmora::ShellScreens screens;
    screens.clock = [&seconds] {
        return velmora::Date(std::chrono::duration_cast<velmora::Date::duration>(
            std::chrono::duration<double>(seconds + 978'307'200.0)));
    };
    velmora::WindowList windows;
    velmora::MainWindow window(velmora::ModelCommands(model), screens, windows);
    window.resize(1320, 840);
    window.show();
    QApplication::processEvents();
    auto* view = dynamic_cast<velmora::ScanningView*>(window.detail()->screenWidget());
    if (view == nullptr) {
        std::fprintf(stderr, "scanning-frames: the scanning screen is not shown\n");
        return 1;
    }
    // What each display frame repaints: the spinner's square, over the backdrop beneath it.
    const QRect spinner(view->spinner()->mapTo(&window, QPoint(0, 0)), view->spinner()->size());
    const std::pair<const char*, QRegion> regions[] = {
        {"spinner", QRegion(spinner)},
        {"window", QRegion(window.rect())},
    };
    for (const auto& [name, region] : regions) {
        for (const double ratio : {1.0, 2.0}) {
            QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            std::vector<double> costs;
            const int count = std::string_view(name) == "window" ? frames / 10 + 1 : frames;
            for (int i = 0; i < count; ++i) {
                seconds += 1.0 / 60;
                const auto start = Clock::now();
                window.render(&image, QPoint(), region);
                costs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            std::sort(costs.begin(), costs.end());
            std::printf("scanning_%s_frame_ms_median_ratio%.0f %.3f\n", name, ratio,
                        costs[costs.size() / 2]);
            std::printf("scanning_%s_frame_ms_p95_ratio%.0f %.3f\n", name, ratio,
                        costs[costs.size() * 95 / 100]);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "startup-child") {
        return startupChild(argc, argv);
    }
    if (command == "startup") {
        return startup(argv[0]);
    }
    if (command == "scanning-frames") {
        const int frames = argc >= 3 ? std::max(10, std::atoi(argv[2])) : 600;
        return scanningFrames(argc, argv, frames);
    }
    if (argc == 3 && (command == "tool-switch" || command == "resize" || command == "idle-cpu")) {
        QApplication app(argc, argv);
        velmora::applyFixedAppearance(app, velmora::Appearance::light);
        velmora::loadSymbolFont();
        if (command == "tool-switch") {
            return velmora::bench::toolSwitchFigures(argv[2]);
        }
        if (command == "resize") {
            return velmora::bench::resizeFigures(argv[2]);
        }
        return velmora::bench::idleCpuFigures(argv[2]);
    }
    std::fprintf(stderr,
                 "usage: velmora-ui-bench startup | scanning-frames [FRAMES] | tool-switch PATH | "
                 "resize PATH | idle-cpu PATH\n");
    return 2;
}
