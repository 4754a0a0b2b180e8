#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/installed_app.hpp"

namespace velmora::testing {

// Two Flatpak applications, the first with a long name and two leftovers: its data folder and a
// settings file at `settingsUrl`, so a caller can make that path as long as its layout needs.
inline std::vector<InstalledApp> sampleFlatpakApps(const std::string& settingsUrl) {
    const auto app = [](const char* name, const char* url, std::int64_t size) {
        InstalledApp made;
        made.kind = InstalledApp::Kind::userFlatpak;
        made.name = name;
        made.url = url;
        made.size = size;
        made.version = "2.10.38";
        return made;
    };
    std::vector<InstalledApp> apps = {
        app("GNU Image Manipulation Program", "/home/ann/.local/share/flatpak/app/org.gimp.GIMP",
            1'350'000'000),
        app("VLC", "/var/lib/flatpak/app/org.videolan.VLC", 240'000'000),
    };
    Leftover data;
    data.url = "/home/ann/.var/app/org.gimp.GIMP";
    data.kind = Leftover::Kind::container;
    data.size = 420'000'000;
    Leftover settings;
    settings.url = settingsUrl;
    settings.kind = Leftover::Kind::preferences;
    settings.size = 3'000;
    settings.optional = true;
    apps[0].leftovers = {data, settings};
    return apps;
}

}  // namespace velmora::testing
