#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/system/permissions.hpp"
#include "engine/system/volume_usage.hpp"

namespace velmora {

// The card for used space that no scanned folder shows.
struct HiddenSpacePresentation {
    QString bytesText;
    // Without full access (missing or unknown) the card offers to set it up; with it, the card
    // says the rest is the system's own.
    bool showsAccessPrompt = true;
    QString footnote;        // the prompt's or the note's text
    QString footnoteSymbol;  // "lock.open.fill" or "info.circle.fill"
};

HiddenSpacePresentation presentHiddenSpace(std::int64_t hiddenBytes, Permissions::Status access);

// The plain name of a system volume, chosen by the last component of its mount point (exact
// match, letter case included); any other component is shown as written.
QString systemVolumeName(std::string_view mountPoint);

struct SystemVolumeRow {
    QString path;  // identifies the row
    QString name;
    QString usedText;
};

struct SystemVolumesPresentation {
    std::int64_t totalBytes = 0;  // also the "volumes" segment and part of "Don't delete"
    QString totalText;
    std::vector<SystemVolumeRow> rows;  // in the model's order
};

SystemVolumesPresentation presentSystemVolumes(std::span<const VolumeUsage::Mounted> volumes);

}  // namespace velmora
