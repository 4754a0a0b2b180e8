// The main of every test program with widgets: an offscreen application with the fixed
// appearance (Fusion, DejaVu Sans, the light palette, animations off), then GoogleTest.
#include <cstdlib>

#include <gtest/gtest.h>
#include <QApplication>

#include "kit/fixed_appearance.hpp"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Leave the user's real configuration alone and keep fontconfig quiet.
    setenv("QT_LOGGING_RULES", "qt.qpa.fonts=false", 0);
    QApplication app(argc, argv);
    velmora::applyFixedAppearance(app, velmora::Appearance::light);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
