/*
 * Checks how the XDG data directories and the user's videos folder are worked out from raw
 * settings, and which default stands in when a setting is absent or unusable. The inputs are
 * passed as arguments, so the tests depend on neither the real environment nor the real home.
 */
#include "platform/xdg_folders.hpp"

#include <gtest/gtest.h>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(XdgFolders, DataDirsKeepAbsoluteEntriesInOrder) {
    // The trailing slash is trimmed, and the relative and the empty entry are dropped.
    EXPECT_EQ(dataDirsFrom("/opt/share/:relative::/usr/share"),
              (std::vector<std::string>{"/opt/share", "/usr/share"}));
    EXPECT_EQ(dataDirsFrom(nullptr), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
    // A list with no absolute entry left counts as unset, so the defaults apply as for null.
    EXPECT_EQ(dataDirsFrom("relative:"),
              (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
}

TEST(XdgFolders, VideosFolderFromUserDirs) {
    struct Case {
        std::string_view file;  // empty: no user-dirs.dirs at all
        std::string_view videos;
    };
    // The last assignment wins, and $HOME is expanded only as a whole name, so $HOMEWORK falls
    // back to the default.
    const std::vector<Case> cases = {
        {"", "/home/ann/Videos"},
        {"XDG_VIDEOS_DIR=\"$HOME/Filme\"\n", "/home/ann/Filme"},
        {"# comment\n  XDG_VIDEOS_DIR=\"/srv/videos/\"", "/srv/videos"},
        {"XDG_VIDEOS_DIR=\"$HOME/My\\\"Clips\"\n", "/home/ann/My\"Clips"},
        {"XDG_VIDEOS_DIR=\"$HOME/A\"\nXDG_VIDEOS_DIR=\"$HOME/B\"\n", "/home/ann/B"},
        {"XDG_VIDEOS_DIR=\"$HOME\"\n", "/home/ann/Videos"},  // turned off
        {"XDG_VIDEOS_DIR=\"$HOMEWORK\"\n", "/home/ann/Videos"},
        {"XDG_VIDEOS_DIR=\"relative\"\n", "/home/ann/Videos"},
        {"XDG_VIDEOS_DIR=\"$HOME/unclosed\n", "/home/ann/Videos"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/ann/Videos"},
    };
    for (const auto& row : cases) {
        // A new folder for each row keeps the file of one row from answering for the next.
        TemporaryFolder config;
        if (!row.file.empty()) {
            writeFileAtomically(config / "user-dirs.dirs", row.file);
        }
        EXPECT_EQ(videosFolder(config.path(), "/home/ann"), row.videos) << row.file;
    }
}

}  // namespace
}  // namespace velmora
