/*
 * Turns an installed application and the user's choice of leftovers into the sizes, notes and
 * sentences that the detail shows. The functions keep no state: the caller owns the set of
 * unticked URLs, which starts as `defaultUnchecked` and is passed back in after every change. The
 * set names what stays, so a leftover missing from it counts as chosen. `chosenLeftovers` applies
 * that rule for the removal and the count text, and `detailSizes` repeats it for the total, so the
 * two must agree.
 */
#include "uninstaller/app_detail_presenter.hpp"

#include <QStringList>

#include "catalogue/app_catalog.hpp"
#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "platform/saturating_math.hpp"
#include "uninstaller/last_opened_text.hpp"

namespace velmora {
namespace {

// Every occurrence of the home folder's path written as "~", the short form the rows show. Only
// a whole folder counts: with the home /home/ann, /home/annex stays as it is.
std::string withTilde(std::string path, const std::string& home) {
    // An empty home would match at every position and the loop would keep inserting "~" without
    // end. With "/" as the home, the closing slash of a path such as /opt/ would turn into "~".
    if (home.empty() || home == "/") {
        return path;
    }
    std::size_t at = 0;
    while ((at = path.find(home, at)) != std::string::npos) {
        const std::size_t end = at + home.size();
        // With the home /home/ann found at 0, `end` is 9. In /home/ann/.cache the character there
        // is a slash, so the result is ~/.cache; in /home/annex it is "e", so the match is passed
        // over.
        if (end < path.size() && path[end] != '/') {
            // Without this step the search would find the same rejected match again and never
            // finish.
            at += 1;
            continue;
        }
        path.replace(at, home.size(), "~");
        at += 1;
    }
    return path;
}

}  // namespace

// Leftovers that another app shares or that are marked optional start unticked, so they are
// removed only when the user ticks them.
std::set<std::string> defaultUnchecked(const InstalledApp& app) {
    std::set<std::string> unchecked;
    for (const Leftover& leftover : app.leftovers) {
        if (leftover.sharedWith || leftover.optional) {
            unchecked.insert(leftover.url);
        }
    }
    return unchecked;
}

// Keeps the order of `app.leftovers` and returns copies. A URL in `unchecked` that matches no
// leftover has no effect.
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

// `leftBehind` counts every leftover, ticked or not, while `total` counts the app and the ticked
// ones. An app of 100 bytes with leftovers of 30 and 20, the second unticked, gives 100, 50 and
// 130.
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

// `chosenCount` and `totalBytes` must come from the same selection, since neither is checked
// against the other here.
QString confirmationMessage(const InstalledApp& app, std::size_t chosenCount,
                            std::int64_t totalBytes) {
    const QString name = displayLine(app.name);
    QStringList paragraphs;
    if (app.isFlatpak()) {
        // flatpak removes the app itself: it never reaches the Trash.
        paragraphs.push_back(
            chosenCount > 0
                ? uiText("flatpak uninstalls “%1”, and what it left behind goes to the Trash. "
                         "You get back %2.",
                         {name, bytesText(totalBytes)})
                : uiText("flatpak uninstalls “%1”. You get back %2.",
                         {name, bytesText(totalBytes)}));
    } else {
        paragraphs.push_back(
            chosenCount > 0
                ? uiText("“%1” and what it left behind go to the Trash. You get back %2.",
                         {name, bytesText(totalBytes)})
                : uiText("“%1” goes to the Trash. You get back %2.",
                         {name, bytesText(totalBytes)}));
    }
    // What happens to its own folders follows the choice: all of them, some, or none. An app
    // that left nothing behind has no such folders to speak of.
    if (app.leftovers.empty()) {
        // This case has to be tested first: with no leftovers, 0 >= 0 would pass the next test and
        // promise that settings go too.
        paragraphs.push_back(uiText("Documents you saved elsewhere stay."));
    } else if (chosenCount >= app.leftovers.size()) {
        paragraphs.push_back(
            uiText("Its settings and the data it keeps in its own folders go too. Documents you "
                   "saved elsewhere stay."));
    } else if (chosenCount > 0) {
        // With three leftovers, a count of 1 or 2 lands here, 3 is the case above and 0 the one
        // below.
        paragraphs.push_back(
            uiText("Of its settings and the data it keeps in its own folders, only what you "
                   "ticked goes too; the rest stays. Documents you saved elsewhere stay."));
    } else {
        paragraphs.push_back(
            uiText("Its settings and the data it keeps in its own folders stay, as you unticked "
                   "them. Documents you saved elsewhere stay too."));
    }
    // Tested before `needsAdmin`, so a system flatpak with that flag set gets one paragraph about
    // the password, not two.
    if (app.kind == InstalledApp::Kind::systemFlatpak) {
        paragraphs.push_back(
            uiText("It is installed for every user of this computer, so flatpak asks for the "
                   "administrator password."));
    } else if (app.needsAdmin) {
        paragraphs.push_back(uiText(
            "The system protects this app, so it asks for the administrator password. Velmora "
            "shows you each step."));
    }
    if (app.isAppStore) {
        paragraphs.push_back(uiText("You can download it again from the App Store at any time."));
    }
    return paragraphs.join("\n\n");
}

// The first value decides the form: true is shown as a banner, false as a plain line with a
// symbol. For both flatpak kinds the kind alone settles the note, and `needsAdmin` is consulted
// only for the others.
RemovalNote removalNote(const InstalledApp& app) {
    switch (app.kind) {
        case InstalledApp::Kind::userFlatpak:
            return {false, "checkmark.circle.fill",
                    uiText("flatpak uninstalls this app, and Velmora moves what it left behind to "
                           "the Trash.")};
        case InstalledApp::Kind::systemFlatpak:
            return {true, "lock.shield.fill",
                    uiText("This app is installed for every user of this computer, so flatpak "
                           "asks for the administrator password to uninstall it. Velmora moves "
                           "what it left behind to the Trash by itself.")};
        case InstalledApp::Kind::bundle:
        case InstalledApp::Kind::appImage:
            break;
    }
    if (app.needsAdmin) {
        return {true, "lock.shield.fill",
                uiText("This app belongs to the system because a package or an installer put it "
                       "there. That's the system's rule: only an administrator can delete it, "
                       "with the password. Velmora asks for it and removes everything else by "
                       "itself.")};
    }
    return {false, "checkmark.circle.fill",
            uiText("Velmora removes this app and what it left behind by itself.")};
}

// A bundle is the ordinary case and has no text, so `detailFacts` adds no kind for it.
std::optional<QString> kindText(InstalledApp::Kind kind) {
    switch (kind) {
        case InstalledApp::Kind::appImage:
            return uiText("AppImage");
        case InstalledApp::Kind::userFlatpak:
            return uiText("Flatpak (per user)");
        case InstalledApp::Kind::systemFlatpak:
            return uiText("Flatpak (system)");
        case InstalledApp::Kind::bundle:
            break;
    }
    return std::nullopt;
}

// The detail compares this text with the one on its banner to decide whether to rebuild it, so it
// should change only when the banner has something new to say.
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

// The facts appear in the order they are added here. An empty symbol makes the detail show plain
// text without an icon.
std::vector<DetailFact> detailFacts(const InstalledApp& app, InstalledApp::Date now) {
    std::vector<DetailFact> facts;
    if (std::optional<QString> kind = kindText(app.kind)) {
        facts.push_back({"", *kind});
    }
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
    // The length is passed along with the data, so the title need not end in a null character.
    row.title = QString::fromUtf8(title(leftover.kind).data(),
                                  static_cast<qsizetype>(title(leftover.kind).size()));
    row.symbol = std::string(symbol(leftover.kind));
    // The home folder is shortened on the raw path first, before `displayLine` prepares the text
    // for showing.
    row.path = displayLine(withTilde(leftover.url, home));
    // Sharing wins over optional: a leftover that is both names the other app, as the row has room
    // for one such note. The administrator note below is separate and can appear beside it.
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
    row.sizeText = bytesText(leftover.size);
    return row;
}

// No value means there is nothing to choose from, and the detail then hides the label. Five
// leftovers with two unticked give "3 of 5 selected".
std::optional<QString> selectionCountText(const InstalledApp& app,
                                          const std::set<std::string>& unchecked) {
    if (app.leftovers.empty()) {
        return std::nullopt;
    }
    // Counted from the leftovers themselves rather than by subtracting the size of `unchecked`,
    // which would be wrong if the set held a URL that is not in the list.
    const std::size_t chosen = chosenLeftovers(app, unchecked).size();
    return uiText("%1 of %2 selected",
                  {QString::number(chosen), QString::number(app.leftovers.size())});
}

}  // namespace velmora
