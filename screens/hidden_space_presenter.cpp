/*
 * Turns raw numbers, an access status and mount points into the texts that the cards show, without
 * touching a widget. Both presentations format their sizes through one helper, so the same byte
 * count reads the same in either. Volume names come from the last component of the mount point.
 */
#include "screens/hidden_space_presenter.hpp"

#include "engine/system/byte_formatter.hpp"
#include "kit/display_text.hpp"
#include "screens/insight_row_presenter.hpp"
#include "screens/overview_presenter.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

namespace {

QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

// Returns a view into the caller's text, so the result lives no longer than that text.
// "/System/Volumes/VM/" loses its trailing slash and gives "VM".
std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const std::size_t slash = path.rfind('/');
    // The loop above leaves a lone "/" in place and it is returned whole here; cutting after its
    // slash would give an empty name. A path with no slash is also returned as it is.
    return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

}  // namespace

HiddenSpacePresentation presentHiddenSpace(std::int64_t hiddenBytes, Permissions::Status access) {
    HiddenSpacePresentation card;
    card.bytesText = bytesText(hiddenBytes);
    // Tests for anything but granted, so an unknown status gets the prompt just as a missing
    // permission does.
    card.showsAccessPrompt = access != Permissions::Status::granted;
    if (card.showsAccessPrompt) {
        card.footnote = uiText("Scan with full access to see most of it.");
        card.footnoteSymbol = QStringLiteral("lock.open.fill");
    } else {
        card.footnote = uiText(
            "The rest is kept by the system: files still held open after they were deleted, "
            "and the file system's own records and snapshots.");
        card.footnoteSymbol = QStringLiteral("info.circle.fill");
    }
    return card;
}

QString systemVolumeName(std::string_view mountPoint) {
    const std::string_view component = lastComponent(mountPoint);
    if (component == "Preboot") {
        return uiText("Startup files");
    }
    if (component == "Recovery") {
        return uiText("System recovery");
    }
    if (component == "VM") {
        return uiText("Virtual memory");
    }
    if (component == "Update") {
        return uiText("Update files");
    }
    if (component == "xarts" || component == "iSCPreboot" || component == "Hardware") {
        return uiText("Secure startup data");
    }
    return displayLine(component);
}

SystemVolumesPresentation presentSystemVolumes(std::span<const VolumeUsage::Mounted> volumes) {
    SystemVolumesPresentation card;
    card.totalBytes = systemVolumesBytes(volumes);
    card.totalText = bytesText(card.totalBytes);
    for (const VolumeUsage::Mounted& volume : volumes) {
        // The path stays in the row beside the name because names can repeat: "xarts" and
        // "Hardware" both read "Secure startup data".
        card.rows.push_back(
            {displayLine(volume.path), systemVolumeName(volume.path), bytesText(volume.used)});
    }
    return card;
}

}  // namespace velmora
