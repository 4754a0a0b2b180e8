#pragma once

#include <string>
#include <vector>

#include "platform/desktop/workspace.hpp"

namespace velmora::testing {

// Records what the program asked of the desktop instead of starting a file manager.
class FakeWorkspace final : public Workspace {
  public:
    void reveal(const std::vector<std::string>& paths) override { revealed.push_back(paths); }
    bool open(const std::string& path) override {
        opened.push_back(path);
        return opens;
    }

    std::vector<std::vector<std::string>> revealed;
    std::vector<std::string> opened;
    bool opens = true;
};

}  // namespace velmora::testing
