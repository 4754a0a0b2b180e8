#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/enum_cases.hpp"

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

// Whether `category` is one of the cases; with no default, a new case must be added here, and
// then to `allStorageCategories` and every table of categories.
constexpr bool isStorageCategory(StorageCategory category) {
    switch (category) {
        case StorageCategory::apps:
        case StorageCategory::photos:
        case StorageCategory::videos:
        case StorageCategory::music:
        case StorageCategory::documents:
        case StorageCategory::downloads:
        case StorageCategory::cloud:
        case StorageCategory::mail:
        case StorageCategory::backups:
        case StorageCategory::developer:
        case StorageCategory::caches:
        case StorageCategory::appData:
        case StorageCategory::trash:
        case StorageCategory::system:
        case StorageCategory::other:
            return true;
    }
    return false;
}
static_assert(listsEveryCase(allStorageCategories, isStorageCategory));

// The category with raw value `raw`, or nothing outside 0...14.
std::optional<StorageCategory> storageCategoryFromRaw(std::int64_t raw);

// The category's name ("Apps", "Trash", ...), localised.
std::string_view categoryTitle(StorageCategory category);
// One sentence on what the category holds, localised.
std::string_view categoryDetail(StorageCategory category);
// The name of the symbol image that stands for the category.
std::string_view categorySymbol(StorageCategory category);

}  // namespace velmora
