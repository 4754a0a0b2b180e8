#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/system/volume_info.hpp"
#include "engine/tree/file_kind.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// The rules of the map screen's frame: window title and subtitle, the back button, the
// breadcrumbs, the volume chip, the kind legend and the denied banner. Pure functions of the
// model's values, so tests call them without a window.

// The scanned root's name as one display line; "Velmora" without a root.
QString mapTitle(const FileNode* root);

// "245.3 GB · 1,204,551 files in 38.2 s": the root's size, the scanned files in `locale`'s
// grouping and the duration with one fraction digit. Empty without a root.
QString mapSubtitle(const FileNode* root, std::int64_t files, double seconds,
                    const QLocale& locale);

// The back button goes up one level only when the focus has a folder above it.
bool canGoBack(const FileNode* focus);

// One button of the path from the root to the focus.
struct Crumb {
    FileNode* node = nullptr;
    QString text;  // the name as one line, "&" doubled for the button
    bool isRoot = false;
    bool isCurrent = false;
};

// The path from the root (first) to `focus` (last, the one current crumb); empty without a focus.
std::vector<Crumb> breadcrumbs(FileNode* focus);

// The focus's share of its volume, not clamped; nothing without a volume or for a total below 1.
std::optional<double> volumeShare(std::int64_t focusBytes, const std::optional<VolumeInfo>& volume);

// How the header's title row and the volume chip share the header's width. The chip stands
// beside the title while the name keeps at least `nameMinimum` there; otherwise it takes a row of
// its own under the title, and the name gets the title row less the size beside it.
struct MapHeaderMeasures {
    double name = 0;         // the focus's name, whole
    double nameMinimum = 0;  // the least the name keeps beside the chip
    double size = 0;         // the focus's size
    double chip = 0;         // the volume chip; 0 without one
};

struct MapHeaderFit {
    bool chipBelow = false;
    double nameWidth = 0;  // the room for the name; less than its width shortens it
};

inline constexpr double mapHeaderTitleSpacing = 10;
// The row's spacing on both sides of its spacer of at least 12.
inline constexpr double mapHeaderChipGap = 16 + 12 + 16;

MapHeaderFit mapHeaderFit(double width, const MapHeaderMeasures& measures);

// One chip of the kind legend.
struct LegendChip {
    FileKind kind = FileKind::other;
    std::int64_t bytes = 0;
    bool isSelected = false;
    double opacity = 1;
};

// A chip per kind with bytes in the focus, in the kinds' order. With a filter set, the chip of the
// filtered kind is selected and every other one is dimmed to 0.55.
std::vector<LegendChip> legendChips(const FileNode* focus, std::optional<FileKind> filter);

// The filter after a click on a chip: the chip's kind, or none when it was the filter already.
std::optional<FileKind> filterAfterClick(FileKind chip, std::optional<FileKind> filter);

// "1,204 folders couldn't be read. …" with the count in `locale`'s grouping.
// `own` of the `count` folders belong to the user, who shut them by their permissions: for those
// the reason is the permissions, not an administrator.
QString deniedBannerText(std::int64_t count, std::int64_t own, const QLocale& locale);

}  // namespace velmora
