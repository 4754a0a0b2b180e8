#include "catalogue/flatpak_removal.hpp"

#include <unistd.h>

#include <thread>

#include "catalogue/flatpak_app.hpp"
#include "platform/child_process.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::FlatpakRemoval {
namespace {

// Far more than any message flatpak gives; a longer one is cut.
constexpr std::size_t maxMessageBytes = std::size_t{16} * 1024;

// One line as a person reads it in a terminal: a line redrawn after a carriage return shows its
// last form; no surrounding blanks, no control characters or sequences, "error: " dropped.
std::string terminalLine(std::string_view line) {
    while (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (const std::size_t redrawn = line.find_last_of('\r'); redrawn != std::string_view::npos) {
        line.remove_prefix(redrawn + 1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    if (line.starts_with("error: ")) {
        line.remove_prefix(7);
    }
    const std::string text = displayText(line);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // A terminal's control sequence (colour, clearing the line) up to its final byte.
            i += 2;
            while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7e)) {
                ++i;
            }
            continue;
        }
        if (static_cast<unsigned char>(text[i]) >= 0x20 && text[i] != 0x7f) {
            shown.push_back(text[i]);
        }
    }
    return shown;
}

// Everything flatpak said, every line that says something, one per "\n"; cut at a whole
// character past the limit.
std::string errorMessage(std::string_view output) {
    std::string message;
    while (!output.empty()) {
        const std::size_t newline = output.find('\n');
        const std::string line = terminalLine(output.substr(0, newline));
        output =
            newline == std::string_view::npos ? std::string_view{} : output.substr(newline + 1);
        if (line.empty()) {
            continue;
        }
        if (!message.empty()) {
            message.push_back('\n');
        }
        message += line;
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
