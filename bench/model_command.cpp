#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "model/app_model.hpp"

namespace velmora::bench {

// Scans PATH through the application model, as the program does: the scan and the analysis in
// the background, the publication on the main thread under a QCoreApplication event loop. Times
// the road from the start of the scan to the published result and splits off the scan itself.
// The model's stores live in a temporary folder, so the user's history is left alone.
int modelCommand(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: velmora-bench model PATH\n");
        return 2;
    }
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::string(arguments[0]), error);
    const std::string path = error ? std::string(arguments[0]) : absolute.string();
    const std::optional<std::string> folder = makeTemporaryFolder();
    if (!folder) {
        return 1;
    }
    const std::string& stores = *folder;

    int argc = 1;
    char name[] = "velmora-bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    ModelEnvironment environment = ModelEnvironment::system();
    environment.preferences = std::make_shared<Preferences>(stores + "/preferences.json");
    environment.historyFile = stores + "/history.json";
    std::atomic<double> scanSeconds{0};
    environment.scanner = [&scanSeconds, scanner = environment.scanner](std::string_view target,
                                                                        ScanProgress& progress) {
        Stopwatch watch;
        auto tree = scanner(target, progress);
        scanSeconds = watch.seconds();
        return tree;
    };

    AppModel model(std::move(environment));
    double totalSeconds = 0;
    Stopwatch watch;
    QObject::connect(&model, &AppModel::phaseChanged, [&] {
        if (model.phase() != AppModel::Phase::scanning) {
            totalSeconds = watch.seconds();
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(0, [&] {
        watch = Stopwatch();
        model.startScan(path);
    });
    QCoreApplication::exec();
    const std::int64_t peakRss = peakRssBytes();

    const auto& state = model.progress();
    printFigure("entries", state.files + state.folders);
    printFigure("total_bytes", model.root() != nullptr ? model.root()->size() : 0);
    printFigure("scan_seconds", scanSeconds.load());
    printFigure("model_seconds", totalSeconds);
    printFigure("after_scan_seconds", totalSeconds - scanSeconds.load());
    if (scanSeconds.load() > 0) {
        printFigure("model_to_scan", totalSeconds / scanSeconds.load());
    }
    printFigure("peak_rss_bytes", peakRss);
    printFigure("largest_files", static_cast<std::int64_t>(model.largestFiles().size()));
    printFigure("suggestions", static_cast<std::int64_t>(model.suggestions().size()));
    printFigure("segments", static_cast<std::int64_t>(model.mapState().segments().size()));
    std::filesystem::remove_all(stores, error);
    return 0;
}

}  // namespace velmora::bench
