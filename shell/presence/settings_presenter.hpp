#pragma once

#include <string>
#include <vector>

#include <QString>

namespace velmora {

// One choice of the low-space picker: the stored integer and its label in the user's locale.
struct ThresholdChoice {
    int percent = 0;
    QString label;
};
std::vector<ThresholdChoice> thresholdChoices();

// The version the window shows: the build's, or "1.0" when the build names none.
QString settingsVersionText(const QString& buildVersion);

// What the alert says when switching "Open at login" on (`enabling`) or off failed: which file
// could not be written or removed, and where the desktop's own startup applications are set.
QString loginItemFailureText(bool enabling, const std::string& entryPath);

}  // namespace velmora
