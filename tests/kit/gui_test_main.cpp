// The main of test programs over a pure part that paints pictures or posts events but makes no
// widget: an offscreen application with US English numbers, then GoogleTest.
#include <cstdlib>

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <QGuiApplication>
#include <QLocale>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_LOGGING_RULES", "qt.qpa.fonts=false", 0);
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
