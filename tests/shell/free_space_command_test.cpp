// The built program answers `--free-space` without a window, a display or a model.
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

#include "engine/system/volume_info.hpp"

namespace velmora {
namespace {

// Runs the built program as a child process whose display can't be reached, and checks its exit
// code and output for command lines that need no window. Each test hands its arguments to
// runProgram and judges the CommandRun that comes back. The two streams are kept apart because the
// tests also check which one a text lands on.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun runProgram(const QStringList& arguments) {
    QProcess process;
    // An unreachable display: the answer must come before any connection to one is tried.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Naming xcb and removing WAYLAND_DISPLAY keeps the desktop session the tests run in from
    // lending the child a working display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97531"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELMORA_PROGRAM), arguments);
    // A function that returns a value can't use ASSERT_TRUE, so a timeout is recorded and the run
    // is still read.
    EXPECT_TRUE(process.waitForFinished(60'000));
    // exitCode() means something only after a normal exit; a crash gives -1, which matches neither
    // the 0 nor the 2 the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(FreeSpaceCommand, PrintsTheValueAndTheSentenceOnTheirOwnStreams) {
    const CommandRun run = runProgram({QStringLiteral("--free-space")});
    EXPECT_EQ(run.exitCode, 0);
    // chopped(1) below drops the last character whatever it is, so the newline must be there
    // first.
    ASSERT_TRUE(run.out.endsWith('\n'));
    ASSERT_TRUE(run.err.endsWith('\n'));
    const QString value = run.out.chopped(1);
    const QString sentence = run.err.chopped(1);
    EXPECT_FALSE(value.contains('\n'));

    // What is expected depends on the machine: with no readable startup volume the value is an
    // empty line, yet the exit code is still 0.
    const std::optional<VolumeInfo> startup = VolumeInfo::startupVolume();
    if (!startup) {
        EXPECT_EQ(value, QString());
        EXPECT_EQ(sentence, QStringLiteral("Velmora couldn't read the startup disk."));
        return;
    }
    // The value is exactly the free-space text that begins the sentence.
    EXPECT_FALSE(value.isEmpty());
    // Both texts come from one run, so they can be compared; free space read here could have
    // changed since.
    EXPECT_TRUE(sentence.startsWith(value + QStringLiteral(" free of "))) << sentence.toStdString();
    EXPECT_TRUE(
        sentence.endsWith(QStringLiteral(" on %1.").arg(QString::fromStdString(startup->name))))
        << sentence.toStdString();
}

TEST(ProgramCommandLine, HelpAndVersionPrintAndExitWithoutADisplay) {
    struct Case {
        QStringList arguments;
        const char* firstLine;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, "Usage: velmora [OPTION]"},
        {{QStringLiteral("-h")}, "Usage: velmora [OPTION]"},
        {{QStringLiteral("--version")}, "velmora " VELMORA_VERSION},
        // Wherever it stands, even after the login argument.
        {{QStringLiteral("--autostart"), QStringLiteral("--version")}, "velmora " VELMORA_VERSION},
    };
    for (const Case& c : cases) {
        const CommandRun run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.out.section('\n', 0, 0), QString::fromUtf8(c.firstLine));
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST(ProgramCommandLine, AnUnknownArgumentGetsTheUsageAndAFailure) {
    const QStringList cases[] = {
        {QStringLiteral("--free-space"), QStringLiteral("--bogus")},
        {QStringLiteral("--free-space"), QStringLiteral("--notify"), QStringLiteral("x")},
        {QStringLiteral("--bogus")},
    };
    for (const QStringList& arguments : cases) {
        // No window is started: the unreachable display is never tried.
        const CommandRun run = runProgram(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        // Two cases begin with a valid `--free-space`; empty output shows it was not answered
        // despite the bad argument after it.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: velmora [OPTION]")))
            << run.err.toStdString();
        // A new case must end with the argument the message has to name.
        EXPECT_TRUE(run.err.contains(arguments.last()));
    }
}

}  // namespace
}  // namespace velmora
