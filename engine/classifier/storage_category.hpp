#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Where an item's bytes count in the category overview. The raw value identifies a category
// (0...14); the order is the overview's order.
enum class StorageCategory : std::uint8_t {
    apps = 0,
    photos = 1,
    videos = 2,
    music = 3,
    documents = 4,
    downloads = 5,
    cloud = 6,
    mail = 7,
    backups = 8,
    developer = 9,
    caches = 10,
    appData = 11,
    trash = 12,
    system = 13,
    other = 14,
};

inline constexpr std::size_t storageCategoryCount = 15;

inline constexpr std::array<StorageCategory, storageCategoryCount> allStorageCategories = {
    StorageCategory::apps,      StorageCategory::photos,    StorageCategory::videos,
    StorageCategory::music,     StorageCategory::documents, StorageCategory::downloads,
    StorageCategory::cloud,     StorageCategory::mail,      StorageCategory::backups,
    StorageCategory::developer, StorageCategory::caches,    StorageCategory::appData,
    StorageCategory::trash,     StorageCategory::system,    StorageCategory::other,
};

constexpr int rawValue(StorageCategory category) {
    return static_cast<int>(category);
}

// The category with raw value `raw`, or nothing outside 0...14.
std::optional<StorageCategory> storageCategoryFromRaw(std::int64_t raw);

// The category's name ("Apps", "Trash", ...), localised.
std::string_view categoryTitle(StorageCategory category);
// One sentence on what the category holds, localised.
std::string_view categoryDetail(StorageCategory category);
// The name of the symbol image that stands for the category.
std::string_view categorySymbol(StorageCategory category);

}  // namespace velmora
