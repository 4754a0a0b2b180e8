#include "bench/ui_figures.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <QEventLoop>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>

#include "bench/ui_session.hpp"
#include "shell/main_window_presenter.hpp"

namespace velmora::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Tool = AppModel::Tool;
using Visualization = AppModel::Visualization;

void printFigure(const std::string& name, double value) {
    std::printf("%s %.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

template <typename Enum>
std::string enumName(Enum value) {
    return QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
}

void printSpread(const std::string& name, std::vector<double> values) {
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    printFigure(name + "_ms_median", values[values.size() / 2]);
    printFigure(name + "_ms_max", values.back());
}

// Lets the window finish what it started (springs, coalesced rebuilds) before a measurement.
void settle(UiSession& session) {
    PaintWatch watch([&](const QWidget& w) { return w.window() == &session.window(); });
    timeToLastPaint(watch, Milliseconds(400), Milliseconds(5'000));
}

bool prepare(UiSession& session, const char* path) {
    session.show(1320, 840);
    if (!session.scan(path)) {
        std::fprintf(stderr, "velmora-ui-bench: the scan of %s did not finish\n", path);
        return false;
    }
    settle(session);
    return true;
}

// The time from the change of tool to the end of the event-loop pass that painted the new screen.
double switchTo(UiSession& session, Tool tool) {
    DetailArea& detail = *session.window().detail();
    const DetailScreen wanted = detailScreen(session.model().phase(), tool);
    PaintWatch watch([&](const QWidget& w) {
        const QWidget* screen = detail.screenWidget();
        return detail.currentScreen() == wanted && screen != nullptr &&
               (&w == screen || screen->isAncestorOf(&w));
    });
    const auto start = Clock::now();
    session.model().setTool(tool);
    runUntil([&] { return watch.paints() > 0; }, Milliseconds(10'000));
    return Milliseconds(Clock::now() - start).count();
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The process's CPU time over `span` of an undisturbed event loop, as a share of one core.
double cpuPercent(Milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(span), &loop,
                       &QEventLoop::quit);
    const double cpu = processCpuSeconds();
    const auto start = Clock::now();
    loop.exec();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (processCpuSeconds() - cpu) / wall;
}

// The CPU share while another window lies over the whole of the program's: on an X server that
// says so, nothing is drawn.
double coveredCpuPercent(UiSession& session, Milliseconds span) {
    QWidget cover;
    cover.setWindowFlag(Qt::FramelessWindowHint);
    cover.setGeometry(session.window().frameGeometry().adjusted(-20, -20, 20, 20));
    cover.show();
    settle(session);
    return cpuPercent(span);
}

}  // namespace

int toolSwitchFigures(const char* path) {
    UiSession session;
    if (!prepare(session, path)) {
        return 1;
    }
    for (const Tool tool : AppModel::allTools) {
        if (tool == session.model().tool()) {
            continue;  // shown from the start
        }
        printFigure("tool_switch_first_visit_" + enumName(tool) + "_ms", switchTo(session, tool));
        settle(session);
    }
    std::vector<double> all;
    for (const Tool to : AppModel::allTools) {
        std::vector<double> times;
        for (int round = 0; round < 2; ++round) {
            for (const Tool from : AppModel::allTools) {
                if (from == to) {
                    continue;
                }
                session.model().setTool(from);
                settle(session);
                times.push_back(switchTo(session, to));
            }
        }
        all.insert(all.end(), times.begin(), times.end());
        printSpread("tool_switch_to_" + enumName(to), times);
    }
    printSpread("tool_switch", all);
    printFigure("tool_switch_ms_budget", 50);
    return 0;
}

int resizeFigures(const char* path) {
    UiSession session;
    if (!prepare(session, path)) {
        return 1;
    }
    struct Scene {
        const char* name;
        Tool tool;
        Visualization visualization;
        // The orbit's moons repaint it for ever: a step ends with its first repaint at the new
        // size instead of when the window falls quiet.
        bool moving = false;
    };
    const Scene scenes[] = {
        {"sunburst", Tool::map, Visualization::sunburst},
        {"treemap", Tool::map, Visualization::treemap},
        {"orbit", Tool::map, Visualization::orbit, true},
        {"overview", Tool::overview, Visualization::sunburst},
    };
    MainWindow& window = session.window();
    for (const Scene& scene : scenes) {
        session.model().mapState().setVisualization(scene.visualization);
        session.model().setTool(scene.tool);
        window.resize(1320, 840);
        settle(session);
        std::vector<double> steps;
        // A drag that grows the window from its smallest size in 15 steps.
        for (int step = 0; step < 15; ++step) {
            // From the window's smallest size, which its screens may make wider than 1040.
            const QSize size =
                QSize(1040 + step * 28, 680 + step * 16).expandedTo(window.minimumSize());
            PaintWatch watch(
                [&](const QWidget& w) { return w.window() == &window && window.size() == size; });
            const auto start = Clock::now();
            window.resize(size);
            if (scene.moving) {
                runUntil([&] { return watch.paints() > 0; }, Milliseconds(5'000));
                steps.push_back(Milliseconds(Clock::now() - start).count());
            } else {
                // Quiet for less than the rings wait before they make their pictures at the new
                // size: that settling is no step of the drag and is measured once it ends.
                steps.push_back(
                    timeToLastPaint(watch, Milliseconds(40), Milliseconds(5'000)).count());
            }
        }
        printSpread(std::string("resize_") + scene.name, steps);
        printFigure(std::string("resize_") + scene.name + "_settle_longest_pass_ms",
                    longestLoopPass(Milliseconds(600)).count());
    }
    printFigure("resize_ms_budget", 33);
    return 0;
}

int idleCpuFigures(const char* path) {
    UiSession session;
    const Milliseconds span(5'000);
    session.show(1320, 840);
    settle(session);
    printFigure("idle_cpu_welcome_percent", cpuPercent(span));
    printFigure("idle_cpu_welcome_covered_percent", coveredCpuPercent(session, span));
    settle(session);
    session.window().hide();
    printFigure("idle_cpu_welcome_hidden_percent", cpuPercent(span));
    session.window().show();
    settle(session);
    if (!session.scan(path)) {
        std::fprintf(stderr, "velmora-ui-bench: the scan of %s did not finish\n", path);
        return 1;
    }
    struct Scene {
        const char* name;
        Tool tool;
        Visualization visualization;
    };
    const Scene scenes[] = {
        {"orbit", Tool::map, Visualization::orbit},
        {"sunburst", Tool::map, Visualization::sunburst},
        {"treemap", Tool::map, Visualization::treemap},
        {"overview", Tool::overview, Visualization::orbit},
    };
    for (const Scene& scene : scenes) {
        session.model().mapState().setVisualization(scene.visualization);
        session.model().setTool(scene.tool);
        settle(session);
        printFigure(std::string("idle_cpu_") + scene.name + "_percent", cpuPercent(span));
    }
    // The orbit covered, and with its window hidden: nothing is seen, so nothing should be drawn.
    session.model().mapState().setVisualization(Visualization::orbit);
    session.model().setTool(Tool::map);
    settle(session);
    printFigure("idle_cpu_orbit_covered_percent", coveredCpuPercent(session, span));
    settle(session);
    session.window().hide();
    printFigure("idle_cpu_orbit_hidden_percent", cpuPercent(span));
    printFigure("idle_cpu_percent_budget", 5);
    return 0;
}

}  // namespace velmora::bench
