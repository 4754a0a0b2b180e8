/*
 * Holds the title, one-sentence detail and symbol name of every storage category in one constant
 * table, and turns raw numbers back into categories. A category's raw value is the index of its
 * row, so the rows must keep the order of the enum. Title and detail take the row's Linux wording
 * when it has one and then go through `localized`; the symbol name is returned as it stands.
 */
#include "engine/classifier/storage_category.hpp"

#include "platform/localized.hpp"

namespace velmora {
namespace {

// `onLinuxTitle` and `onLinuxDetail`, where set, are the Linux truth of a text that names what
// a Linux system does not have, and are shown in its place.
struct CategoryTexts {
    std::string_view title;
    std::string_view detail;
    std::string_view symbol;
    // Empty means no replacement. The choice rests on that alone, with no platform test: a row
    // with a title here is shown under it everywhere.
    std::string_view onLinuxTitle{};
    std::string_view onLinuxDetail{};
};

// Indexed by raw value.
constexpr CategoryTexts categoryTexts[] = {
    {"Apps", "Programs installed in Applications.", "app.badge.fill"},
    {"Photos", "Your Photos library and pictures.", "photo.on.rectangle.angled"},
    {"Videos", "Movies and video projects.", "film.stack.fill"},
    {"Music", "Your music library and audio projects.", "music.note"},
    {"Documents & Desktop", "Files you saved in Documents and on the Desktop.",
     "doc.richtext.fill"},
    {"Downloads", "Files you downloaded from the internet.", "arrow.down.circle.fill"},
    {"iCloud Drive & cloud folders", "Files synced with iCloud, OneDrive, Dropbox or Google Drive.",
     "icloud.fill"},
    {"Mail & Messages", "Emails, chats and their attachments.", "envelope.fill"},
    {"iPhone & iPad backups", "Local copies of your devices.", "iphone.gen3"},
    {"Developer files",
     "Xcode, simulators, packages and build files.",
     "hammer.fill",
     {},
     "Toolchains, SDKs, packages and build files."},
    {"Caches & temporary files", "Files apps keep to load faster. Most can be cleared.",
     "shippingbox.fill"},
    {"App data", "Settings, libraries and offline content of your apps and games.",
     "square.stack.3d.up.fill"},
    {"Trash", "Items you already deleted.", "trash.fill"},
    {"macOS & system", "The operating system and files it manages. Leave them alone.", "apple.logo",
     "System"},
    {"Other files", "Everything else in your user folder.", "folder.fill"},
};

// Catches a missing or extra row, since the array takes its size from its rows. Two swapped rows
// still compile and would mislabel both categories.
static_assert(std::size(categoryTexts) == allStorageCategories.size());

// There is no bounds check, so `category` must be a real case; raw numbers go through
// `storageCategoryFromRaw` first.
const CategoryTexts& textsOf(StorageCategory category) {
    return categoryTexts[static_cast<std::size_t>(rawValue(category))];
}

}  // namespace

std::optional<StorageCategory> storageCategoryFromRaw(std::int64_t raw) {
    // The range is tested before the cast narrows to 8 bits: 256 would otherwise become 0 and pass
    // for apps.
    if (raw < 0 || raw >= static_cast<std::int64_t>(storageCategoryCount)) {
        return std::nullopt;
    }
    return static_cast<StorageCategory>(raw);
}

std::string_view categoryTitle(StorageCategory category) {
    const CategoryTexts& texts = textsOf(category);
    return localized(texts.onLinuxTitle.empty() ? texts.title : texts.onLinuxTitle);
}

std::string_view categoryDetail(StorageCategory category) {
    const CategoryTexts& texts = textsOf(category);
    return localized(texts.onLinuxDetail.empty() ? texts.detail : texts.onLinuxDetail);
}

std::string_view categorySymbol(StorageCategory category) {
    return textsOf(category).symbol;
}

}  // namespace velmora
