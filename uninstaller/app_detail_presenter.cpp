#include "uninstaller/app_detail_presenter.hpp"

#include <QStringList>

#include "catalogue/app_catalog.hpp"
#include "engine/system/byte_formatter.hpp"
#include "kit/display_text.hpp"
#include "platform/saturating_math.hpp"
#include "uninstaller/last_opened_text.hpp"

namespace velmora {
namespace {

QString bytes(std::int64_t count) {
    return QString::fromStdString(byteFormatter().string(count));
}

// Every occurrence of the home folder's path written as "~", the short form the rows show. Only
// a whole folder counts: with the home /home/ann, /home/annex stays as it is.
std::string withTilde(std::string path, const std::string& home) {
    if (home.empty() || home == "/") {
        return path;
    }
    std::size_t at = 0;
    while ((at = path.find(home, at)) != std::string::npos) {
        const std::size_t end = at + home.size();
        if (end < path.size() && path[end] != '/') {
            at += 1;
            continue;
        }
        path.replace(at, home.size(), "~");
        at += 1;
    }
    return path;
}

}  // namespace

std::set<std::string> defaultUnchecked(const InstalledApp& app) {
    std::set<std::string> unchecked;
    for (const Leftover& leftover : app.leftovers) {
        if (leftover.sharedWith || leftover.optional) {
            unchecked.insert(leftover.url);
        }
    }
    return unchecked;
}

std::vector<Leftover> chosenLeftovers(const InstalledApp& app,
                                      const std::set<std::string>& unchecked) {
    std::vector<Leftover> chosen;
    for (const Leftover& leftover : app.leftovers) {
        if (!unchecked.contains(leftover.url)) {
            chosen.push_back(leftover);
        }
    }
    return chosen;
}

DetailSizes detailSizes(const InstalledApp& app, const std::set<std::string>& unchecked) {
    DetailSizes sizes{app.size, 0, app.size};
    for (const Leftover& leftover : app.leftovers) {
        sizes.leftBehind = saturatingAdd(sizes.leftBehind, leftover.size);
        if (!unchecked.contains(leftover.url)) {
            sizes.total = saturatingAdd(sizes.total, leftover.size);
        }
    }
    return sizes;
}

QString confirmationTitle(const InstalledApp& app) {
    return uiText("Uninstall “%1”?", {displayLine(app.name)});
}

QString confirmationMessage(const InstalledApp& app, std::size_t chosenCount,
                            std::int64_t totalBytes) {
    const QString name = displayLine(app.name);
    QStringList paragraphs;
    paragraphs.push_back(
        chosenCount > 0
            ? uiText("“%1” and what it left behind go to the Trash. You get back %2.",
                     {name, bytes(totalBytes)})
            : uiText("“%1” goes to the Trash. You get back %2.", {name, bytes(totalBytes)}));
    paragraphs.push_back(
        uiText("Its settings and the data it keeps in its own folders go too. Documents you saved "
               "elsewhere stay."));
    if (app.needsAdmin) {
        paragraphs.push_back(uiText(
            "The system protects this app, so it asks for the administrator password. Velmora "
            "shows you each step."));
    }
    if (app.isAppStore) {
        paragraphs.push_back(uiText("You can download it again from the App Store at any time."));
    }
    return paragraphs.join("\n\n");
}

QString runningMessage(const InstalledApp& app, bool quitFailed) {
    const QString name = displayLine(app.name);
    return quitFailed ? uiText(
                            "Velmora couldn't quit “%1”. Quit it from its menu or its icon in "
                            "the system tray, then try again.",
                            {name})
                      : uiText(
                            "“%1” is open. Quit it before uninstalling, so it can't recreate "
                            "its files.",
                            {name});
}

std::vector<DetailFact> detailFacts(const InstalledApp& app, InstalledApp::Date now) {
    std::vector<DetailFact> facts;
    if (app.version) {
        facts.push_back({"", uiText("Version %1", {displayLine(*app.version)})});
    }
    if (std::optional<std::string> volume = AppCatalog::volumeName(app.url)) {
        facts.push_back({"externaldrive.fill", uiText("On “%1”", {displayLine(*volume)})});
    }
    if (app.isAppStore) {
        facts.push_back({"bag.fill", uiText("App Store")});
    }
    if (std::optional<QString> opened = lastOpenedText(app.lastUsed, now)) {
        facts.push_back({"", *opened});
    }
    return facts;
}

LeftoverRowContent leftoverRowContent(const Leftover& leftover, const std::string& home) {
    LeftoverRowContent row;
    row.title = QString::fromUtf8(title(leftover.kind).data(),
                                  static_cast<qsizetype>(title(leftover.kind).size()));
    row.symbol = std::string(symbol(leftover.kind));
    row.path = displayLine(withTilde(leftover.url, home));
    if (leftover.sharedWith) {
        row.note = uiText("Also used by “%1”", {displayLine(*leftover.sharedWith)});
        row.noteSymbol = "link";
    } else if (leftover.optional) {
        row.note = uiText("Other tools may use it");
        row.noteSymbol = "wrench.and.screwdriver";
    }
    if (leftover.needsAdmin) {
        row.adminNote = uiText("Needs the administrator password to remove");
    }
    row.sizeText = bytes(leftover.size);
    return row;
}

std::optional<QString> selectionCountText(const InstalledApp& app,
                                          const std::set<std::string>& unchecked) {
    if (app.leftovers.empty()) {
        return std::nullopt;
    }
    const std::size_t chosen = chosenLeftovers(app, unchecked).size();
    return uiText("%1 of %2 selected",
                  {QString::number(chosen), QString::number(app.leftovers.size())});
}

}  // namespace velmora
