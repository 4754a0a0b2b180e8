/*
 * Fills a scan tree with made-up folders and files through its arena, joins them under one root,
 * then prints the node count, the memory reserved and the time.
 */
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/tree/scan_tree.hpp"

namespace velmora::bench {

// Builds folders of 10 files each, with names like a scan's, and reports what the arena took.
int treeCommand(std::span<char* const> arguments) {
    // Text that is not a number reads as 0, which leaves just the root.
    const long nodes = arguments.empty() ? 1'000'000 : std::atol(arguments[0]);
    Stopwatch watch;
    ScanTree tree;
    NodeArena& arena = tree.makeArena();
    FileNode* root = arena.makeDirectory("root", false, FileKind::other);
    tree.setRoot(root);
    std::vector<FileNode*> folders;
    std::vector<FileNode*> files;
    long made = 1;
    while (made < nodes) {
        FileNode* folder =
            arena.makeDirectory("folder_" + std::to_string(made), false, FileKind::other);
        ++made;
        files.clear();
        // Both loops share one count, so the total is exact: for 13 nodes, the root and folder_1
        // with its ten files make 12, and folder_12 is left empty.
        for (int i = 0; i < 10 && made < nodes; ++i, ++made) {
            files.push_back(
                arena.makeFile("photos_" + std::to_string(made) + ".jpg", FileKind::image, 4096));
        }
        arena.setChildren(folder, files);
        folder->finalize();
        folders.push_back(folder);
    }
    arena.setChildren(root, folders);
    root->finalize();
    printFigure("nodes", static_cast<std::int64_t>(made));
    printFigure("arena_bytes", static_cast<std::int64_t>(tree.reservedBytes()));
    printFigure("bytes_per_node", static_cast<double>(tree.reservedBytes()) / made);
    printFigure("build_seconds", watch.seconds());
    return 0;
}

}  // namespace velmora::bench
