/*
 * Checks what the hidden space card and the system volumes card say for a given byte count, access
 * status or list of mounted volumes. The presenters are plain functions, so each test passes
 * literal values and compares the returned struct, with no widget involved. Volume names are
 * pinned path by path through systemVolumeName, and the later tests check that
 * presentSystemVolumes puts such names into its rows.
 */
#include "screens/hidden_space_presenter.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(HiddenSpaceCard, OffersAccessUnlessGranted) {
    using Status = Permissions::Status;
    // An unknown status has to count as no access: only granted takes the prompt away.
    for (Status status : {Status::missing, Status::unknown}) {
        const HiddenSpacePresentation card = presentHiddenSpace(300'000'000, status);
        EXPECT_TRUE(card.showsAccessPrompt);
        EXPECT_EQ(card.footnoteSymbol, QStringLiteral("lock.open.fill"));
        EXPECT_EQ(card.bytesText, QStringLiteral("300 MB"));
    }
    const HiddenSpacePresentation granted = presentHiddenSpace(300'000'000, Status::granted);
    EXPECT_FALSE(granted.showsAccessPrompt);
    EXPECT_EQ(granted.footnoteSymbol, QStringLiteral("info.circle.fill"));
}

TEST(SystemVolumesCard, NamesVolumesByTheirLastComponentExactly) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name is looked up by what follows the last slash, and one trailing slash is ignored, so
    // "/System/Volumes/Update/" still gives "Update files". The root has no such component and
    // comes back as "/".
    const Case cases[] = {
        {"/System/Volumes/Preboot", "Startup files"},
        {"/System/Volumes/VM", "Virtual memory"},
        {"/System/Volumes/Update", "Update files"},
        {"/System/Volumes/xarts", "Secure startup data"},
        {"/System/Volumes/iSCPreboot", "Secure startup data"},
        {"/System/Volumes/Hardware", "Secure startup data"},
        {"/System/Volumes/Update/", "Update files"},
        // Letter case counts; other names are shown as written.
        {"/System/Volumes/vm", "vm"},
        {"/System/Volumes/PREBOOT", "PREBOOT"},
        {"/System/Volumes/Scratch Disk", "Scratch Disk"},
        {"/", "/"},
        {"/boot", "Startup files"},
        {"/boot/efi", "Firmware startup files"},
        {"/boot/EFI", "EFI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemVolumeName(c.path), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(SystemVolumesCard, TotalsTheVolumesInTheModelsOrder) {
    const std::vector<VolumeUsage::Mounted> volumes = {
        {"/System/Volumes/VM", "disk3s6", 2'000'000'000},
        {"/System/Volumes/Preboot", "disk3s2", 500'000'000},
    };
    const SystemVolumesPresentation card = presentSystemVolumes(volumes);
    // The total is 2,000,000,000 + 500,000,000, and the text uses decimal units, hence 2.5 GB.
    EXPECT_EQ(card.totalBytes, 2'500'000'000);
    EXPECT_EQ(card.totalText, QStringLiteral("2.5 GB"));
    ASSERT_EQ(card.rows.size(), 2U);
    EXPECT_EQ(card.rows[0].name, QStringLiteral("Virtual memory"));
    EXPECT_EQ(card.rows[1].usedText, QStringLiteral("500 MB"));
}

TEST(SystemVolumesCard, NamesALinuxDisksBootPartitionsAndSwap) {
    // The third entry is swap: it has a device path where the others have a mount point, and it
    // alone sets the final flag. Its row is named like the VM volume but keeps the device path.
    const std::vector<VolumeUsage::Mounted> volumes = {
        {"/boot", "/dev/nvme0n1p2", 300'000'000, {"nvme0n1"}},
        {"/boot/efi", "/dev/nvme0n1p1", 6'000'000, {"nvme0n1"}},
        {"/dev/nvme0n1p3", "/dev/nvme0n1p3", 8'000'000'000, {"nvme0n1"}, true},
    };
    const SystemVolumesPresentation card = presentSystemVolumes(volumes);
    ASSERT_EQ(card.rows.size(), 3U);
    EXPECT_EQ(card.rows[0].name, QStringLiteral("Startup files"));
    EXPECT_EQ(card.rows[1].name, QStringLiteral("Firmware startup files"));
    EXPECT_EQ(card.rows[2].name, QStringLiteral("Virtual memory"));
    EXPECT_EQ(card.rows[2].path, QStringLiteral("/dev/nvme0n1p3"));
}

}  // namespace
}  // namespace velmora
