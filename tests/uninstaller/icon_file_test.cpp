/*
 * Builds a small folder tree in a temporary place, with a real picture, links, a fifo, an
 * oversized file and a broken one, then asks readIconFile for each path in a table. The result is
 * judged only by whether the image is null, so the pixels do not matter. The tree must be complete
 * before the table is walked, and one file appears with and without a limiting folder to show that
 * nullopt lifts that limit.
 */
#include "uninstaller/icon_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <fstream>
#include <string>

#include "platform/file_path.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

std::string pngBytes() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Every kind of file an icon path may name: only a regular file of bounded size inside the
// app's own folder is read, and nothing that could make the read wait is even opened.
TEST(IconFile, ReadsOnlyABoundedRegularFileThatStaysInside) {
    testing::TemporaryFolder root;
    // Resolved before anything is built on it, so that a link above the temporary folder cannot
    // decide a case instead of the links made below.
    const std::string base = *resolvedPath(root.path());
    const std::string app = base + "/app";
    ::mkdir(app.c_str(), 0700);
    ::mkdir((base + "/other").c_str(), 0700);
    std::ofstream(app + "/icon.png", std::ios::binary) << pngBytes();
    std::ofstream(base + "/other/icon.png", std::ios::binary) << pngBytes();
    ::mkfifo((app + "/fifo.png").c_str(), 0600);
    ::symlink("/dev/zero", (app + "/zero.png").c_str());
    ::symlink((base + "/other/icon.png").c_str(), (app + "/out.png").c_str());
    ::symlink((app + "/icon.png").c_str(), (app + "/inner-link.png").c_str());
    {
        std::ofstream huge(app + "/huge.png", std::ios::binary);
        huge << pngBytes();
        // Seeking to maxIconFileBytes + 1 and writing one byte gives a length of maxIconFileBytes
        // + 2. The picture at the start is whole, so size alone has to refuse it.
        huge.seekp(maxIconFileBytes + 1);
        huge << 'x';
    }
    // Regular, small and inside the folder: this one can be refused only when its content is
    // decoded.
    std::ofstream(app + "/broken.png") << "not a picture";

    struct Case {
        std::string path;
        std::optional<std::string> within;
        bool read;
    };
    const Case cases[] = {
        {app + "/icon.png", app, true},
        {app + "/icon.png", std::nullopt, true},
        {app + "/fifo.png", app, false},
        {app + "/fifo.png", std::nullopt, false},
        {app + "/zero.png", std::nullopt, false},
        {"/dev/zero", std::nullopt, false},
        {app + "/out.png", app, false},
        {app + "/inner-link.png", std::nullopt, false},  // a final link is never followed
        {base + "/other/icon.png", app, false},
        {app + "/huge.png", app, false},
        {app + "/broken.png", app, false},
        {app + "/missing.png", app, false},
        {"icon.png", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!readIconFile(c.path, c.within).isNull(), c.read) << c.path;
    }
}

}  // namespace
}  // namespace velmora
