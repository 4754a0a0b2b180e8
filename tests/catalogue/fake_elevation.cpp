// A scripted stand-in for the elevation service in tests. Reads the NUL-ended paths of a request
// from standard input, then acts as its first argument says and exits with the status given:
//   remove STATUS        removes every path
//   remove-first STATUS  removes the first path only
//   keep STATUS          touches nothing
//   record FILE STATUS   copies the request into FILE, then removes every path
//   trash DIR STATUS     moves every path into the trash directory DIR (files/ and info/ made
//                        there) and replies where each went, as the helper does
//   trash-quiet DIR STATUS        the same without a reply, as a helper that says nothing
//   trash-claiming DIR FILE STATUS  the same, but replies the content of FILE instead
//   hang                 never answers
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readInput() {
    std::string input;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0) {
        input.append(buffer, static_cast<std::size_t>(got));
    }
    return input;
}

std::vector<std::string> pathsOf(const std::string& input) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    for (std::size_t end = input.find('\0'); end != std::string::npos;
         end = input.find('\0', start)) {
        paths.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

void remove(const std::vector<std::string>& paths, std::size_t count) {
    for (std::size_t i = 0; i < paths.size() && i < count; ++i) {
        std::error_code ignored;
        std::filesystem::remove_all(paths[i], ignored);
    }
}

// Moves each path into `trash` as a Trash would (a record in info/, the item renamed into files/)
// and returns the reply the helper would give.
std::string moveInto(const std::string& trash, const std::vector<std::string>& paths) {
    std::filesystem::create_directories(trash + "/files");
    std::filesystem::create_directories(trash + "/info");
    std::string reply;
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        std::ofstream(trash + "/info/" + name + ".trashinfo")
            << "[Trash Info]\nPath=" << path << "\n";
        std::error_code error;
        std::filesystem::rename(path, trash + "/files/" + name, error);
        if (!error) {
            for (const std::string& field :
                 {std::string("moved"), path, trash + "/files/" + name}) {
                reply += field;
                reply += '\0';
            }
        }
    }
    return reply;
}

void answer(const std::string& reply) {
    std::cout.write(reply.data(), static_cast<std::streamsize>(reply.size()));
    std::cout.flush();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "hang") {
        ::sleep(120);
        return 0;
    }
    const std::string input = readInput();
    const std::vector<std::string> paths = pathsOf(input);
    if (arguments.size() == 2 && arguments[0] == "remove") {
        remove(paths, paths.size());
    } else if (arguments.size() == 2 && arguments[0] == "remove-first") {
        remove(paths, 1);
    } else if (arguments.size() == 3 && arguments[0] == "record") {
        std::ofstream(arguments[1], std::ios::binary) << input;
        remove(paths, paths.size());
    } else if (arguments.size() == 3 && arguments[0] == "trash") {
        answer(moveInto(arguments[1], paths));
    } else if (arguments.size() == 3 && arguments[0] == "trash-quiet") {
        moveInto(arguments[1], paths);
    } else if (arguments.size() == 4 && arguments[0] == "trash-claiming") {
        moveInto(arguments[1], paths);
        std::ifstream claim(arguments[2], std::ios::binary);
        answer(std::string(std::istreambuf_iterator<char>(claim), {}));
    } else if (!(arguments.size() == 2 && arguments[0] == "keep")) {
        std::cerr << "fake elevation: unknown script\n";
        return 99;
    }
    return std::atoi(arguments.back().c_str());
}
