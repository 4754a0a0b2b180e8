#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/catalogue_fixture.hpp"
#include "support/files.hpp"

// The apps a Linux home has, made in a fixture: AppImages and Flatpak deployments laid out as
// their tools lay them out.
namespace velmora::testing {

// An executable ELF file with the AppImage mark of `type` (1 or 2) and `bytes` bytes in all.
inline std::string makeAppImage(const std::string& path, std::size_t bytes = 4096, int type = 2) {
    std::string contents(std::max<std::size_t>(bytes, 16), '\0');
    contents.replace(0, 4,
                     "\x7f"
                     "ELF");
    contents[4] = 2;  // 64-bit
    contents[8] = 'A';
    contents[9] = 'I';
    contents[10] = static_cast<char>(type);
    writeFile(path, contents);
    std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    return path;
}

// What a Flatpak deployment holds.
struct FlatpakSpec {
    explicit FlatpakSpec(std::string id, std::string name = {}, std::size_t bytes = 8192)
        : id(std::move(id)), name(std::move(name)), bytes(bytes) {}

    std::string id;
    std::string name;             // Name= of its exported entry; empty: no entry
    std::size_t bytes;            // of its one program file
    std::string localizedName{};  // Name[de]=, when not empty
    std::string version{};        // the newest release of its metainfo; empty: none
    bool scalableIcon = false;    // an SVG icon besides the PNG ones
};

// The app deployed in the installation folder as flatpak leaves it: app/<id>/current pointing to
// x86_64/stable, whose "active" points to the commit folder holding metadata, files/ and export/,
// and the installation's exports/ linking to the exported entry. Returns app/<id>.
inline std::string makeFlatpak(const std::string& installation, const FlatpakSpec& spec) {
    const std::string app = installation + "/app/" + spec.id;
    const std::string deployment = app + "/x86_64/stable/0f1e2d3c4b5a";
    writeFile(deployment + "/metadata",
              "[Application]\nname=" + spec.id + "\nruntime=org.example.Platform/x86_64/1\n");
    writeSizedFile(deployment + "/files/bin/" + spec.id, spec.bytes);
    makeLink("0f1e2d3c4b5a", app + "/x86_64/stable/active");
    makeLink("x86_64/stable", app + "/current");
    if (!spec.name.empty()) {
        std::string entry = "[Desktop Entry]\nType=Application\nName=" + spec.name + "\n";
        if (!spec.localizedName.empty()) {
            entry += "Name[de]=" + spec.localizedName + "\n";
        }
        entry += "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 " + spec.id +
                 "\nIcon=" + spec.id + "\nX-Flatpak=" + spec.id + "\n";
        const std::string exported = "export/share/applications/" + spec.id + ".desktop";
        writeFile(deployment + "/" + exported, entry);
        makeLink("../../../app/" + spec.id + "/current/active/" + exported,
                 installation + "/exports/share/applications/" + spec.id + ".desktop");
        const std::string icons = deployment + "/export/share/icons/hicolor";
        writeFile(icons + "/64x64/apps/" + spec.id + ".png", "png 64");
        writeFile(icons + "/128x128/apps/" + spec.id + ".png", "png 128");
        if (spec.scalableIcon) {
            writeFile(icons + "/scalable/apps/" + spec.id + ".svg", "<svg/>");
        }
    }
    if (!spec.version.empty()) {
        writeFile(deployment + "/files/share/metainfo/" + spec.id + ".metainfo.xml",
                  "<?xml version=\"1.0\"?>\n<component type=\"desktop-application\">\n"
                  "  <id>" +
                      spec.id +
                      "</id>\n  <releases>\n"
                      "    <release version=\"" +
                      spec.version +
                      "\" date=\"2024-05-01\"/>\n"
                      "    <release version=\"0.9\" date=\"2023-01-01\"/>\n  </releases>\n"
                      "</component>\n");
    }
    return app;
}

}  // namespace velmora::testing
