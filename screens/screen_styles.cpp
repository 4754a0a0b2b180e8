/*
 * Supplies the overview's fixed colours and the sentence for each verdict. Category colours come
 * from a table indexed by raw value, the two kinds of space without a folder get greys, and the
 * verdict texts are looked up at each call. Nothing is cached or changed.
 */
#include "screens/screen_styles.hpp"

#include <array>

#include "kit/display_text.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

namespace {

// Hue, saturation and brightness each run from 0 to 1, so a hue of 0.5 is 180 degrees.
struct Hsb {
    double hue;
    double saturation;
    double brightness;
};

// Indexed by the category's raw value.
constexpr Hsb categoryTints[] = {
    {0.61, 0.62, 0.96},  // apps
    {0.08, 0.7, 0.98},   // photos
    {0.96, 0.6, 0.95},   // videos
    {0.88, 0.5, 0.93},   // music
    {0.52, 0.62, 0.86},  // documents
    {0.56, 0.55, 0.95},  // downloads
    {0.57, 0.35, 0.98},  // cloud
    {0.6, 0.45, 0.9},    // mail
    {0.44, 0.5, 0.82},   // backups
    {0.38, 0.6, 0.8},    // developer
    {0.13, 0.72, 0.98},  // caches
    {0.75, 0.48, 0.92},  // appData
    {0.02, 0.55, 0.9},   // trash
    {0.62, 0.08, 0.7},   // system
    {0.69, 0.2, 0.8},    // other
};
// Stops the build when a category is added without a colour. It compares counts only, so the order
// of the rows has to be kept by hand.
static_assert(std::size(categoryTints) == allStorageCategories.size());

QColor grey(double whiteLevel) {
    return QColor::fromRgbF(static_cast<float>(whiteLevel), static_cast<float>(whiteLevel),
                            static_cast<float>(whiteLevel));
}

}  // namespace

QColor categoryTint(StorageCategory category) {
    // Relies on raw values that start at 0 and have no gaps; the index is not checked.
    const Hsb& hsb = categoryTints[static_cast<std::size_t>(rawValue(category))];
    return QColor::fromHsvF(static_cast<float>(hsb.hue), static_cast<float>(hsb.saturation),
                            static_cast<float>(hsb.brightness));
}

QString verdictExplanation(Insight::Verdict verdict) {
    switch (verdict) {
        case Insight::Verdict::safe:
            return uiText("Recreated automatically or no longer needed.");
        case Insight::Verdict::review:
            return uiText("Could still be useful. Check before deleting.");
        case Insight::Verdict::personal:
            return uiText("Your own files. Only you know if you need them.");
        case Insight::Verdict::system:
            return uiText("Needed by the system or your apps. Velmora won't delete it.");
    }
    // Reached only by a value that matches no case.
    return {};
}

QColor hiddenSpaceColor() {
    return grey(0.62);
}

QColor hiddenSpaceTileTint() {
    return grey(0.58);
}

// Darker than the hidden space's 0.62, which it can sit next to in the bar.
QColor systemVolumesColor() {
    return grey(0.45);
}

}  // namespace velmora
