#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/tree/scan_tree.hpp"
#include "screens/overview_actions.hpp"
#include "screens/overview_view.hpp"
#include "support/tree_builder.hpp"

namespace velmora::testing {

// Records what the overview asked of the model.
struct RecordingActions : OverviewActions {
    // The two lists run in step: record() appends to both, so nodes[i] belongs to calls[i].
    // Requests without a node store a null pointer to keep the positions equal.
    std::vector<std::string> calls;
    std::vector<FileNode*> nodes;

    void showInMap(FileNode& node) override { record("showInMap", &node); }
    // The path becomes part of the recorded text, since this request carries no node to compare.
    void showApp(const std::string& path) override { record("showApp " + path, nullptr); }
    void explainProtection(FileNode& node) override { record("explainProtection", &node); }
    // The flag changes the recorded text, so a test can tell the two kinds of request apart. The
    // result is true for every node, protected or not, and nothing is really added to a tray.
    bool addToTray(FileNode& node, bool reportProtected) override {
        record(reportProtected ? "addToTray reporting" : "addToTray", &node);
        return true;
    }
    void removeFromTray(FileNode& node) override { record("removeFromTray", &node); }
    void openDiskMap() override { record("openDiskMap", nullptr); }
    void showPermissionAssistant() override { record("showPermissionAssistant", nullptr); }

    void record(std::string call, FileNode* node) {
        calls.push_back(std::move(call));
        nodes.push_back(node);
    }
};

// A home folder as the overview sees it after an analysis: categories with their largest items
// and what the classifier said of each. The tree stays alive as long as the fixture.
struct OverviewFixture {
    // Shared ownership keeps the nodes alive for the raw pointers below and for those inside data.
    // A test that copies data must still keep the fixture around.
    std::shared_ptr<ScanTree> tree;
    OverviewData data;
    FileNode* cacheFolder = nullptr;  // a folder of the caches category
    FileNode* cacheFile = nullptr;    // a file inside it
    FileNode* editorApp = nullptr;    // an application bundle

    // Builds an insight with its texts set verbatim. The explanation has a default because the
    // tests compare none of it.
    static Insight insight(StorageCategory category, Insight::Verdict verdict, std::string title,
                           std::string impact, std::string explanation = "What the item is.") {
        Insight result;
        result.category = category;
        result.verdict = verdict;
        result.title = SourceText::verbatim(std::move(title));
        result.impact = SourceText::verbatim(std::move(impact));
        result.explanation = SourceText::verbatim(std::move(explanation));
        return result;
    }

    OverviewFixture() {
        using V = Insight::Verdict;
        using C = StorageCategory;
        // Decimal units, to match the sizes shown on screen: 1200 * MB reads as 1.2 GB.
        constexpr std::int64_t GB = 1'000'000'000;
        constexpr std::int64_t MB = 1'000'000;
        // The files written here add up to 31.22 GB, and the category totals further down add up
        // to the same figure. A new file needs its bytes added to its category as well.
        TreeBuilder builder("/home/ann", "ann");
        FileNode* root = builder.root();
        FileNode* apps = builder.folder(root, "Applications");
        editorApp = builder.package(apps, "Editor.app");
        builder.file(editorApp, "binary", 2 * GB);
        FileNode* player = builder.package(apps, "Player.app");
        builder.file(player, "binary", 800 * MB);
        FileNode* movies = builder.folder(root, "Movies");
        FileNode* holiday = builder.file(movies, "Holiday 2024 in the mountains.mov", 14 * GB);
        FileNode* wedding = builder.file(movies, "Wedding.mp4", 6 * GB);
        FileNode* clip = builder.file(movies, "clip.mov", 900 * MB);
        FileNode* caches = builder.folder(root, "Caches");
        cacheFolder = builder.folder(caches, "Browser");
        cacheFile = builder.file(cacheFolder, "index.db", 3 * GB);
        FileNode* thumbs = builder.folder(caches, "thumbnails");
        builder.file(thumbs, "t.png", 1200 * MB);
        FileNode* npm = builder.folder(caches, "npm");
        builder.file(npm, "pkg.tgz", 700 * MB);
        FileNode* pip = builder.folder(caches, "pip");
        builder.file(pip, "wheel.whl", 400 * MB);
        FileNode* trash = builder.folder(root, "Trash");
        FileNode* oldApp = builder.package(trash, "Old Tool.app");
        builder.file(oldApp, "binary", 1500 * MB);
        FileNode* trashed = builder.file(trash, "report-final-v3.pdf", 600 * MB);
        FileNode* docs = builder.folder(root, "Documents");
        FileNode* thesis = builder.file(docs, "thesis.pdf", 90 * MB);
        FileNode* music = builder.folder(root, "Music");
        FileNode* song = builder.file(music, "song.flac", 30 * MB);
        // The tree is finished before the categories are described and before the root's size is
        // read for rootBytes.
        tree = builder.finish();

        CategoryUsage videos;
        videos.category = C::videos;
        // 14 GB + 6 GB + 900 MB. The verdict split below covers the same sum: the two personal
        // films make 20,000 MB and the clip to review makes 900 MB. There are three items, exactly
        // as many as a card shows at first, so this card gets no button for more.
        videos.bytes = 20'900 * MB;
        videos.bytesByVerdict = {{V::personal, 20'000 * MB}, {V::review, 900 * MB}};
        videos.items = {
            {holiday,
             insight(C::videos, V::personal, "Video", "Only you know if you still need it.")},
            {wedding,
             insight(C::videos, V::personal, "Video", "Only you know if you still need it.")},
            {clip, insight(C::videos, V::review, "Screen recording", "Check it before deleting.")},
        };
        CategoryUsage cacheUsage;
        cacheUsage.category = C::caches;
        cacheUsage.bytes = 5'300 * MB;
        cacheUsage.bytesByVerdict = {{V::safe, 4'900 * MB}, {V::review, 400 * MB}};
        // Four items, one more than a card shows at first, which gives the tests a "Show More"
        // button to press. Their sizes are 3 GB, 1.2 GB, 700 MB and 400 MB, together the 5,300 MB
        // above.
        cacheUsage.items = {
            {cacheFolder, insight(C::caches, V::safe, "Browser cache",
                                  "The browser downloads it again as you visit sites.")},
            {thumbs,
             insight(C::caches, V::safe, "Thumbnails", "Made again when the pictures are shown.")},
            {npm, insight(C::caches, V::safe, "npm cache",
                          "Packages are downloaded again when a project needs them.")},
            {pip, insight(C::caches, V::review, "Python package cache",
                          "Wheels are downloaded again; offline installs may need them.")},
        };
        CategoryUsage appUsage;
        appUsage.category = C::apps;
        appUsage.bytes = 2'800 * MB;
        appUsage.bytesByVerdict = {{V::review, 2'800 * MB}};
        appUsage.items = {
            {editorApp,
             insight(C::apps, V::review, "Editor", "Uninstall it with everything it left behind.")},
            {player, insight(C::apps, V::review, "Application",
                             "Uninstall it with everything it left behind.")},
        };
        CategoryUsage trashUsage;
        trashUsage.category = C::trash;
        trashUsage.bytes = 2'100 * MB;
        trashUsage.bytesByVerdict = {{V::safe, 2'100 * MB}};
        // A bundle and a plain file, both in the Trash: the first row offers an uninstall and the
        // second an explanation, although category and verdict are the same.
        trashUsage.items = {
            {oldApp, insight(C::trash, V::safe, "In the Trash", "Empty the Trash to free it.")},
            {trashed, insight(C::trash, V::safe, "In the Trash", "Empty the Trash to free it.")},
        };
        CategoryUsage docUsage;
        docUsage.category = C::documents;
        // 90 MB is over the 50 MB limit for a segment and a card, while the 30 MB of music below
        // is under it. So five of the six categories are drawn in the bar.
        docUsage.bytes = 90 * MB;
        docUsage.bytesByVerdict = {{V::personal, 90 * MB}};
        docUsage.items = {{thesis, insight(C::documents, V::personal, "Document",
                                           "Only you know if you still need it.")}};
        CategoryUsage musicUsage;
        musicUsage.category = C::music;
        musicUsage.bytes = 30 * MB;
        musicUsage.bytesByVerdict = {{V::personal, 30 * MB}};
        musicUsage.items = {
            {song, insight(C::music, V::personal, "Music", "Only you know if you still need it.")}};

        // Tests reach into this list by position: index 1 must stay the caches and index 5 the
        // music, which smallOnly() picks. The usages are copied in, so later changes to the locals
        // above would not reach data.
        data.overview = {videos, cacheUsage, appUsage, trashUsage, docUsage, musicUsage};
        data.rootBytes = root->size();
        // Well above the 300 MB from which hidden space gets its own segment and card.
        data.hiddenBytes = 4 * GB;
        data.diskAccess = Permissions::Status::missing;
    }

    // Only categories under the card threshold.
    OverviewData smallOnly() const {
        // Works on a copy, so the fixture's own data stays whole for later use in the same test.
        OverviewData small = data;
        small.overview = {data.overview[5]};
        // One byte under the limit of 50,000,000. The hidden bytes are still the 4 GB of the full
        // data, so a caller that wants no segment at all has to set them to zero.
        small.overview[0].bytes = 49'999'999;
        small.rootBytes = 49'999'999;
        return small;
    }
};

}  // namespace velmora::testing
