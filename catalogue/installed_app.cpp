/*
 * Supplies what the listing needs from the plain records: the texts for each kind of leftover, the
 * total an app is ranked by and the hash of a leftover. One switch holds all texts, and the three
 * public lookups each pick a single field from it, so a kind's name, title and symbol are kept
 * together. Only the title goes through localisation. Nothing here keeps state, so each answer
 * follows the record's current fields.
 */
#include "catalogue/installed_app.hpp"

#include <functional>

#include "platform/hash_combine.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

// The views point at string literals, so they outlive the struct they are returned in. `title`
// holds the English text that is handed to `localized`; the other two are used as they stand.
struct KindText {
    std::string_view name;
    std::string_view title;
    std::string_view symbol;
};

// A switch without a default: a new kind does not build without its texts.
constexpr KindText textsOf(Leftover::Kind kind) {
    using Kind = Leftover::Kind;
    switch (kind) {
        case Kind::support:
            return {"support", "Data and support files", "folder.fill"};
        case Kind::container:
            return {"container", "App container", "folder.fill"};
        case Kind::groupContainer:
            return {"groupContainer", "Shared app data", "folder.fill"};
        case Kind::cache:
            return {"cache", "Cache", "shippingbox.fill"};
        case Kind::preferences:
            return {"preferences", "Settings", "gearshape.fill"};
        case Kind::savedState:
            return {"savedState", "Saved window state", "macwindow"};
        case Kind::webData:
            return {"webData", "Website data and cookies", "globe"};
        case Kind::logs:
            return {"logs", "Logs", "doc.text.fill"};
        case Kind::launchItem:
            return {"launchItem", "Starts automatically in the background",
                    "bolt.horizontal.circle.fill"};
        case Kind::helper:
            return {"helper", "Helper tool", "wrench.and.screwdriver.fill"};
        case Kind::prefPane:
            return {"prefPane", "System Settings pane", "switch.2"};
        case Kind::scripts:
            return {"scripts", "App scripts", "applescript.fill"};
        case Kind::command:
            return {"command", "Command that starts it", "terminal.fill"};
        case Kind::menuEntry:
            return {"menuEntry", "Menu entry that starts it", "app.badge.fill"};
        case Kind::icon:
            return {"icon", "App icon", "photo.fill"};
    }
    // Reached only by a value that is none of the cases, such as one made by a cast; all three
    // texts are then empty.
    return {};
}

}  // namespace

std::optional<Leftover::Kind> Leftover::kindFromRaw(std::int64_t raw) {
    // Both ends are tested before the cast, because -1 would turn into a huge index. The raw value
    // serves directly as the index, so `allKinds` must stay in raw order: 14 gives `icon`, 15
    // gives nothing.
    if (raw < 0 || raw >= static_cast<std::int64_t>(kindCount)) {
        return std::nullopt;
    }
    return allKinds[static_cast<std::size_t>(raw)];
}

std::string_view title(Leftover::Kind kind) {
    return localized(textsOf(kind).title);
}

std::string_view codeName(Leftover::Kind kind) {
    return textsOf(kind).name;
}

std::string_view symbol(Leftover::Kind kind) {
    return textsOf(kind).symbol;
}

// Summed anew on each call, so a changed list of leftovers counts at once; a sort pays for that
// walk at each comparison.
std::int64_t InstalledApp::total() const {
    std::int64_t sum = size;
    for (const Leftover& leftover : leftovers) {
        sum = saturatingAdd(sum, leftover.size);
    }
    return sum;
}

bool InstalledApp::largerTotalFirst(const InstalledApp& a, const InstalledApp& b) {
    // Strictly greater, as a sort's comparison must be: two apps with equal totals come neither
    // before nor after each other.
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
    // Presence is hashed on its own, so an absent name and a present but empty one, which equality
    // tells apart, feed the hash differently.
    velmora::hashCombine(seed, leftover.sharedWith.has_value());
    if (leftover.sharedWith) {
        velmora::hashCombine(seed, *leftover.sharedWith);
    }
    velmora::hashCombine(seed, leftover.optional);
    return seed;
}
