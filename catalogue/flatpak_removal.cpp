#include "catalogue/flatpak_removal.hpp"

#include <unistd.h>

#include <thread>

#include "catalogue/flatpak_app.hpp"
#include "platform/child_process.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::FlatpakRemoval {
namespace {

// Enough for any message flatpak gives; a longer one is cut.
constexpr std::size_t maxMessageBytes = 300;

// The last line flatpak wrote that says something, as a person reads it: "error: " dropped, no
// control characters, cut at a whole character.
std::string errorMessage(std::string_view output) {
    std::string_view line;
    while (!output.empty()) {
        const std::size_t newline = output.find_last_of("\r\n");
        std::string_view last =
            newline == std::string_view::npos ? output : output.substr(newline + 1);
        output = newline == std::string_view::npos ? std::string_view{} : output.substr(0, newline);
        while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) {
            last.remove_prefix(1);
        }
        if (!last.empty()) {
            line = last;
            break;
        }
    }
    if (line.starts_with("error: ")) {
        line.remove_prefix(7);
    }
    std::string message;
    for (char c : displayText(line)) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            message.push_back(c);
        }
    }
    if (message.size() > maxMessageBytes) {
        std::size_t cut = maxMessageBytes;
        while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        message.resize(cut);
        message += "…";
    }
    return message;
}

}  // namespace

Runner Runner::standard() {
    Runner runner;
    for (const char* candidate : {"/usr/bin/flatpak", "/usr/local/bin/flatpak", "/bin/flatpak"}) {
        if (::access(candidate, X_OK) == 0) {
            runner.program = candidate;
            break;
        }
    }
    return runner;
}

std::vector<std::string> uninstallArguments(const InstalledApp& app) {
    if (!app.isFlatpak() || !app.bundleID || !AppCatalog::isFlatpakID(*app.bundleID)) {
        return {};
    }
    return {"uninstall", "--noninteractive",
            app.kind == InstalledApp::Kind::systemFlatpak ? "--system" : "--user", *app.bundleID};
}

Result uninstall(const InstalledApp& app, const Runner& runner,
                 const CancellationFlag* cancellation) {
    std::vector<std::string> argv = uninstallArguments(app);
    if (argv.empty()) {
        return Result::failed(Result::Reason::invalid);
    }
    if (runner.program.empty()) {
        return Result::failed(Result::Reason::unavailable);
    }
    argv.insert(argv.begin(), runner.program);
    std::string errors;
    ChildProcessOptions options;
    options.cancellation = cancellation;
    options.errorOutput = &errors;
    // flatpak starts helpers of its own; a stop must end them too, or one could remove the app
    // after the sheet said it stayed.
    options.ownProcessGroup = true;
    options.stopGrace = runner.stopGrace;
    const ChildProcessOutcome outcome = runChildProcess(argv, "", runner.timeout, options);
    if (!AppCatalog::flatpakDeployment(app.url)) {
        return Result::uninstalled();
    }
    switch (outcome.kind) {
        case ChildProcessOutcome::Kind::exited:
            return outcome.code == 0
                       ? Result::failed(Result::Reason::stillInstalled)
                       : Result::failed(Result::Reason::flatpakError, errorMessage(errors));
        case ChildProcessOutcome::Kind::signalled:
        case ChildProcessOutcome::Kind::cancelled:
            return Result::cancelled();
        case ChildProcessOutcome::Kind::timedOut:
            return Result::failed(Result::Reason::timedOut);
        case ChildProcessOutcome::Kind::notStarted:
            break;
    }
    return Result::failed(Result::Reason::unavailable);
}

std::future<Result> uninstallInBackground(InstalledApp app, Runner runner,
                                          std::shared_ptr<CancellationFlag> cancellation) {
    std::promise<Result> promise;
    std::future<Result> future = promise.get_future();
    std::thread([app = std::move(app), runner = std::move(runner),
                 cancellation = std::move(cancellation), promise = std::move(promise)]() mutable {
        promise.set_value(uninstall(app, runner, cancellation.get()));
    }).detach();
    return future;
}

}  // namespace velmora::FlatpakRemoval
