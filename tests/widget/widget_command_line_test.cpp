// The built widget program answers its command line without a display.
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

namespace velmora {
namespace {

TEST(WidgetCommandLine, HelpVersionAndAWrongSizeAnswerWithoutADisplay) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* firstLine;  // of standard output, or of standard error when it fails
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "Usage: velmora-widget [OPTION]"},
        {{QStringLiteral("-h")}, 0, "Usage: velmora-widget [OPTION]"},
        {{QStringLiteral("--version")}, 0, "velmora-widget " VELMORA_VERSION},
        {{QStringLiteral("--family"), QStringLiteral("medium"), QStringLiteral("--version")},
         0,
         "velmora-widget " VELMORA_VERSION},
        {{QStringLiteral("--family=large")}, 2, "velmora-widget: --family takes small or medium"},
    };
    for (const Case& c : cases) {
        QProcess process;
        // An unreachable display: the answer must come before any connection to one is tried.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97531"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORA_WIDGET_PROGRAM), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60'000));
        const std::string what = c.arguments.join(' ').toStdString();
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(process.exitCode(), c.exitCode) << what;
        const QString out = QString::fromUtf8(c.exitCode == 0 ? process.readAllStandardOutput()
                                                              : process.readAllStandardError());
        EXPECT_EQ(out.section('\n', 0, 0), QString::fromUtf8(c.firstLine)) << what;
    }
}

}  // namespace
}  // namespace velmora
