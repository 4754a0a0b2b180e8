#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/file_path.hpp"
#include "platform/trash/trash.hpp"
#include "support/files.hpp"
#include "support/temporary_folder.hpp"

namespace velmora::testing {

inline bool existsHere(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A temporary account for trash tests: its data home (and so its home trash) inside a fresh
// temporary folder, a work folder for the items, and the current uid as the owner.
class TrashFixture : public ::testing::Test {
  protected:
    TrashFixture()
        : base_(resolvedPath(root_.path()).value_or(root_.path())),
          dataHome_(base_ + "/data"),
          trash_(TrashOwner::forAccount(UserAccount{base_ + "/home", "tester", ::getuid()},
                                        ::getgid(), dataHome_.c_str())) {
        ::mkdir(work("").c_str(), 0700);
    }

    // An item's place in the work folder.
    std::string work(const std::string& name) const { return base_ + "/work/" + name; }
    std::string homeFiles() const { return dataHome_ + "/Trash/files"; }
    std::string homeInfo() const { return dataHome_ + "/Trash/info"; }

    TemporaryFolder root_;
    std::string base_;  // the temporary folder, links resolved
    std::string dataHome_;
    Trash trash_;
};

}  // namespace velmora::testing
