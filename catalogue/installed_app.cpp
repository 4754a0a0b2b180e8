#include "catalogue/installed_app.hpp"

#include <functional>

#include "platform/hash_combine.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

struct KindText {
    std::string_view title;
    std::string_view symbol;
};

// Indexed by raw value.
constexpr std::array<KindText, Leftover::kindCount> kindTexts = {{
    {"Data and support files", "folder.fill"},
    {"App container", "folder.fill"},
    {"Shared app data", "folder.fill"},
    {"Cache", "shippingbox.fill"},
    {"Settings", "gearshape.fill"},
    {"Saved window state", "macwindow"},
    {"Website data and cookies", "globe"},
    {"Logs", "doc.text.fill"},
    {"Starts automatically in the background", "bolt.horizontal.circle.fill"},
    {"Helper tool", "wrench.and.screwdriver.fill"},
    {"System Settings pane", "switch.2"},
    {"App scripts", "applescript.fill"},
    {"Command that starts it", "terminal.fill"},
}};

}  // namespace

std::optional<Leftover::Kind> Leftover::kindFromRaw(std::int64_t raw) {
    if (raw < 0 || raw >= static_cast<std::int64_t>(kindCount)) {
        return std::nullopt;
    }
    return allKinds[static_cast<std::size_t>(raw)];
}

std::string_view title(Leftover::Kind kind) {
    return localized(kindTexts[static_cast<std::size_t>(rawValue(kind))].title);
}

std::string_view symbol(Leftover::Kind kind) {
    return kindTexts[static_cast<std::size_t>(rawValue(kind))].symbol;
}

std::int64_t InstalledApp::total() const {
    std::int64_t sum = size;
    for (const Leftover& leftover : leftovers) {
        sum = saturatingAdd(sum, leftover.size);
    }
    return sum;
}

bool InstalledApp::largerTotalFirst(const InstalledApp& a, const InstalledApp& b) {
    return a.total() > b.total();
}

}  // namespace velmora

std::size_t std::hash<velmora::Leftover>::operator()(
    const velmora::Leftover& leftover) const noexcept {
    std::size_t seed = 0;
    velmora::hashCombine(seed, leftover.url);
    velmora::hashCombine(seed, velmora::rawValue(leftover.kind));
    velmora::hashCombine(seed, leftover.size);
    velmora::hashCombine(seed, leftover.needsAdmin);
    velmora::hashCombine(seed, leftover.sharedWith.has_value());
    if (leftover.sharedWith) {
        velmora::hashCombine(seed, *leftover.sharedWith);
    }
    velmora::hashCombine(seed, leftover.optional);
    return seed;
}
