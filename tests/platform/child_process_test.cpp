#include "platform/child_process.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using Kind = ChildProcessOutcome::Kind;
constexpr std::chrono::seconds kPlenty{60};

TEST(ChildProcess, ReportsExitStatus) {
    EXPECT_EQ(runChildProcess({"/bin/true"}, "", kPlenty).kind, Kind::exited);
    EXPECT_EQ(runChildProcess({"/bin/true"}, "", kPlenty).code, 0);
    EXPECT_EQ(runChildProcess({"/bin/false"}, "", kPlenty).code, 1);
}

TEST(ChildProcess, DeliversTheWholeInputWithNulBytes) {
    testing::TemporaryFolder folder;
    std::string input;
    for (int i = 0; i < 200000; ++i) {
        input += "/path/" + std::to_string(i);
        input += '\0';
    }
    const ChildProcessOutcome outcome =
        runChildProcess({"/usr/bin/tee", folder / "copy"}, input, kPlenty);
    EXPECT_EQ(outcome.kind, Kind::exited);
    EXPECT_EQ(readSmallFile(folder / "copy", input.size()), input);
}

TEST(ChildProcess, SurvivesAChildThatReadsNothing) {
    const ChildProcessOutcome outcome =
        runChildProcess({"/bin/true"}, std::string(8 << 20, 'x'), kPlenty);
    EXPECT_EQ(outcome.kind, Kind::exited);
    EXPECT_EQ(outcome.code, 0);
}

TEST(ChildProcess, StopsWaitingAtTheDeadline) {
    const ChildProcessOutcome outcome =
        runChildProcess({"/bin/sleep", "60"}, "", std::chrono::milliseconds(100));
    EXPECT_EQ(outcome.kind, Kind::timedOut);
}

TEST(ChildProcess, NeverSearchesPathOrStartsAShell) {
    EXPECT_EQ(runChildProcess({"true"}, "", kPlenty).kind, Kind::notStarted);
    EXPECT_EQ(runChildProcess({}, "", kPlenty).kind, Kind::notStarted);
    EXPECT_EQ(runChildProcess({"/nonexistent/program"}, "", kPlenty).kind, Kind::notStarted);
    // A shell-looking argument is one plain argument.
    testing::TemporaryFolder folder;
    const std::string odd = folder / "a; touch pwned";
    EXPECT_EQ(runChildProcess({"/usr/bin/tee", odd}, "x", kPlenty).code, 0);
    EXPECT_EQ(readSmallFile(odd, 10), "x");
    EXPECT_EQ(readSmallFile(folder / "pwned", 10), std::nullopt);
}

}  // namespace
}  // namespace velmora
