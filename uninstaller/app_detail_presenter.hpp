#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/installed_app.hpp"

namespace velmora {

// The leftovers an application's detail leaves unchecked at first: those another application
// or tool may still use (shared or optional).
std::set<std::string> defaultUnchecked(const InstalledApp& app);

// The chosen leftovers, in the application's order.
std::vector<Leftover> chosenLeftovers(const InstalledApp& app,
                                      const std::set<std::string>& unchecked);

// The three size facts: the bundle, everything it left behind (chosen or not), and what the user
// gets back (the bundle and the chosen leftovers). Saturating.
struct DetailSizes {
    std::int64_t app = 0;
    std::int64_t leftBehind = 0;
    std::int64_t total = 0;
};
DetailSizes detailSizes(const InstalledApp& app, const std::set<std::string>& unchecked);

// The confirmation's message: paragraphs separated by an empty line.
QString confirmationMessage(const InstalledApp& app, std::size_t chosenCount,
                            std::int64_t totalBytes);
QString confirmationTitle(const InstalledApp& app);

// How the detail says the app will be removed: a banner for an app that needs the
// administrator, else a plain line.
struct RemovalNote {
    bool isBanner = false;
    std::string symbol;
    QString text;
    bool operator==(const RemovalNote&) const = default;
};
RemovalNote removalNote(const InstalledApp& app);

// What sort of app it is, as the facts row says it: "AppImage", "Flatpak (per user)",
// "Flatpak (system)"; nothing for a bundle.
std::optional<QString> kindText(InstalledApp::Kind kind);

// The running banner's message.
QString runningMessage(const InstalledApp& app, bool quitFailed);

// The facts under the name, in order: kind, version, volume, App Store, last use. `symbol` is empty
// for a plain text.
struct DetailFact {
    std::string symbol;
    QString text;
    bool operator==(const DetailFact&) const = default;
};
std::vector<DetailFact> detailFacts(const InstalledApp& app, InstalledApp::Date now);

// One leftover row's texts.
struct LeftoverRowContent {
    QString title;
    std::string symbol;
    QString path;                 // the home folder written as "~"
    std::optional<QString> note;  // shared with an app, else other tools may use it
    std::string noteSymbol;
    std::optional<QString> adminNote;
    QString sizeText;
};
LeftoverRowContent leftoverRowContent(const Leftover& leftover, const std::string& home);

// "%lld of %lld selected"; nothing without leftovers.
std::optional<QString> selectionCountText(const InstalledApp& app,
                                          const std::set<std::string>& unchecked);

}  // namespace velmora
