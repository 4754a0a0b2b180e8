/*
 * Runs real system programs through `runChildProcess` and checks the outcome's kind and code, the
 * delivery of input, the capture of output, the deadline, cancellation and the signal state a
 * child starts with. Input and output sizes are chosen well above what a pipe holds, so a run that
 * handles its pipes one after another would stall and end as `timedOut`. The last test also covers
 * `spawnProcess`, whose child the caller has to reap itself.
 */
#include "platform/child_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "platform/atomic_file.hpp"
#include "platform/cancellation_flag.hpp"
#include "platform/process_launch.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using Kind = ChildProcessOutcome::Kind;
// A limit that a working run never reaches; a stalled one ends with `timedOut` instead of hanging
// the test.
constexpr std::chrono::seconds kPlenty{60};

TEST(ChildProcess, ReportsExitStatus) {
    EXPECT_EQ(runChildProcess({"/bin/true"}, "", kPlenty).kind, Kind::exited);
    EXPECT_EQ(runChildProcess({"/bin/true"}, "", kPlenty).code, 0);
    EXPECT_EQ(runChildProcess({"/bin/false"}, "", kPlenty).code, 1);
}

TEST(ChildProcess, DeliversTheWholeInputWithNulBytes) {
    testing::TemporaryFolder folder;
    std::string input;
    // The entries add up to about 2.5 MB, so the input has to be fed in many writes while the
    // child reads. The NULs between them show that it is passed by length and not as a C string.
    for (int i = 0; i < 200000; ++i) {
        input += "/path/" + std::to_string(i);
        input += '\0';
    }
    const ChildProcessOutcome outcome =
        runChildProcess({"/usr/bin/tee", folder / "copy"}, input, kPlenty);
    EXPECT_EQ(outcome.kind, Kind::exited);
    EXPECT_EQ(readSmallFile(folder / "copy", input.size()), input);
}

// The child exits without touching 8 MiB of input, so writing to it hits a closed pipe. Neither
// the resulting error nor SIGPIPE may end this process or change the reported exit.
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
    // A bare name is refused even though `/bin/true` exists, and an empty argument list is refused
    // because there is no program to start.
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

TEST(ChildProcess, KeepsTheStandardErrorWhenAsked) {
    // The old text must be gone afterwards: the captured errors replace the string's content
    // instead of being appended to it.
    std::string errors = "left over from before";
    ChildProcessOptions options;
    options.errorOutput = &errors;
    const ChildProcessOutcome outcome = runChildProcess(
        {"/bin/sh", "-c", "echo out; echo 'error: no such app' >&2; exit 3"}, "", kPlenty, options);
    EXPECT_EQ(outcome.kind, Kind::exited);
    EXPECT_EQ(outcome.code, 3);
    EXPECT_EQ(errors, "error: no such app\n");
}

TEST(ChildProcess, KeepsOnlyTheLimitButNeverBlocksAChildThatWritesMore) {
    std::string errors;
    ChildProcessOptions options;
    options.errorOutput = &errors;
    // The child writes 1,000,000 bytes and ten are kept. The rest must still be read and dropped,
    // or the child would block on a full pipe and never reach its exit.
    options.errorOutputLimit = 10;
    const ChildProcessOutcome outcome = runChildProcess(
        {"/bin/sh", "-c", "head -c 1000000 /dev/zero | tr '\\0' x >&2"}, "", kPlenty, options);
    EXPECT_EQ(outcome.kind, Kind::exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(errors, std::string(10, 'x'));
}

// Both streams at once, each more than a pipe holds, while the child still reads its input: a
// child that fills one of them while the other is read must not stall the run.
TEST(ChildProcess, KeepsTheStandardOutputBesideTheErrorsWhenAsked) {
    std::string output = "left over from before";
    std::string errors;
    ChildProcessOptions options;
    options.output = &output;
    // Leaves room for the whole output of 200,004 bytes: the echoed input plus `end` and a NUL.
    options.outputLimit = 300'000;
    options.errorOutput = &errors;
    options.errorOutputLimit = 5;
    // The child writes all 200,000 error bytes before `cat` reads any input, so a parent that
    // first finished writing the input would wait for a child that is waiting for it.
    const std::string input(200'000, 'i');
    const ChildProcessOutcome outcome =
        runChildProcess({"/bin/sh", "-c",
                         "head -c 200000 /dev/zero | tr '\\0' e >&2; cat; printf 'end\\0'; exit 4"},
                        input, kPlenty, options);
    EXPECT_EQ(outcome.kind, Kind::exited);
    EXPECT_EQ(outcome.code, 4);
    EXPECT_EQ(output, input + std::string("end\0", 4));
    EXPECT_EQ(errors, "eeeee");
    // Without the option the output still goes nowhere.
    EXPECT_EQ(runChildProcess({"/bin/sh", "-c", "echo out"}, "", kPlenty).kind, Kind::exited);
}

TEST(ChildProcess, StopsTheChildOnceTheFlagIsSet) {
    CancellationFlag flag;
    ChildProcessOptions options;
    options.cancellation = &flag;
    EXPECT_EQ(runChildProcess({"/bin/true"}, "", kPlenty, options).kind, Kind::exited);
    // The flag is already set when the next run begins, and that run must still come back as
    // cancelled.
    flag.cancel();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(runChildProcess({"/bin/sleep", "60"}, "", kPlenty, options).kind, Kind::cancelled);
    // The sleep and `kPlenty` both last 60 seconds, so finishing in under 30 shows that neither
    // was waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

// Ignores SIGUSR1 and blocks SIGUSR2 in this process while it lives, as a toolkit might.
class ChangedSignals {
  public:
    // Both changes pass to a new program unless they are reset, since ignored signals and the
    // signal mask survive `exec`. The previous state is saved for the destructor to put back. The
    // mask belongs to the calling thread, so the object must be destroyed on the thread that made
    // it.
    ChangedSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGUSR1, &ignore, &savedAction_);
        sigset_t blocked;
        ::sigemptyset(&blocked);
        ::sigaddset(&blocked, SIGUSR2);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &savedMask_);
    }
    ~ChangedSignals() {
        ::sigaction(SIGUSR1, &savedAction_, nullptr);
        ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
    }
    // A copy would restore the saved state a second time, possibly while the original still relies
    // on the changed one.
    ChangedSignals(const ChangedSignals&) = delete;
    ChangedSignals& operator=(const ChangedSignals&) = delete;

  private:
    struct sigaction savedAction_ {};
    sigset_t savedMask_{};
};

// In `SigIgn` the bit for signal n has the value 2^(n-1), so the lowest eight digits cover signals
// 1 to 32. The pattern allows a leading 8 there, which is signal 32, and leaves the upper eight
// digits open. `SigBlk` must be zero throughout.
TEST(ChildProcess, EveryWayOfStartingResetsSignals) {
    // Exits 0 only when no signal is blocked and none of the 31 standard ones is ignored (glibc
    // leaves its two internal real-time signals, 32 and 33, ignored in a spawned program).
    const std::vector<std::string> check = {
        "/bin/sh", "-c",
        "grep -Eq '^SigIgn:[[:space:]]*[0-9a-f]{8}[08]0000000$' /proc/self/status && "
        "grep -Eq '^SigBlk:[[:space:]]*0+$' /proc/self/status"};
    const ChangedSignals changed;
    EXPECT_EQ(runChildProcess(check, "", kPlenty).code, 0);
    const pid_t started = spawnProcess(check.front(), check).pid;
    // `waitpid` takes 0 and -1 as "any child" of some group, so a failed start must stop the test
    // before the wait.
    ASSERT_GT(started, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(started, &status, 0), started);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(spawnProcess("/nonexistent/program", {"program"}).error, 0);
}

}  // namespace
}  // namespace velmora
