#pragma once

#include <string_view>

namespace velmora::PreferenceKeys {

// The user preferences the program keeps, with the type each holds.
inline constexpr std::string_view savedLocations = "savedLocations";  // data: JSON array
inline constexpr std::string_view showMenuBar = "showMenuBar";        // boolean, default true
inline constexpr std::string_view lowSpaceAlerts = "lowSpaceAlerts";  // boolean, default false
// integer percent, default 10; Settings offers 5, 10, 15, 20 and 25
inline constexpr std::string_view lowSpaceThreshold = "lowSpaceThreshold";
// floating-point seconds since 1970 of the last low-space notification; absent until then
inline constexpr std::string_view lastLowSpaceAlert = "lastLowSpaceAlert";
inline constexpr std::string_view openAtLoginSetUp = "OpenAtLoginSetUp";  // boolean
inline constexpr std::string_view scanWithoutFullDiskAccess = "scanWithoutFullDiskAccess";
inline constexpr std::string_view offeredAccessAfterScan = "offeredAccessAfterScan";

}  // namespace velmora::PreferenceKeys
