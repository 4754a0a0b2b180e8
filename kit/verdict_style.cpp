/*
 * Holds the title, symbol and colour of each verdict and each safety level in two switches. In
 * both, the last enumerator breaks out to the return after the switch, so a value outside the
 * enumeration gets the strictest look too.
 */
#include "kit/verdict_style.hpp"

#include "kit/display_text.hpp"
#include "kit/theme.hpp"

namespace velmora {

VerdictStyle verdictStyle(Insight::Verdict verdict) {
    switch (verdict) {
        case Insight::Verdict::safe:
            // This green and the amber below are written out again in safetyStyle; change both
            // places together, or the matching levels drift apart.
            return {uiText("Safe to delete"), "checkmark.shield.fill",
                    Theme::hsb(0.38, 0.65, 0.75)};
        case Insight::Verdict::review:
            return {uiText("Check first"), "eye.fill", Theme::hsb(0.11, 0.80, 0.92)};
        case Insight::Verdict::personal:
            return {uiText("Your files"), "person.crop.circle.fill", Theme::hsb(0.78, 0.50, 0.90)};
        case Insight::Verdict::system:
            break;
    }
    return {uiText("Don't delete"), "lock.fill", Theme::hsb(0.01, 0.70, 0.90)};
}

VerdictStyle safetyStyle(Suggestion::Safety safety) {
    switch (safety) {
        case Suggestion::Safety::safe:
            return {uiText("Safe to remove"), "checkmark.seal.fill", Theme::hsb(0.38, 0.65, 0.75)};
        case Suggestion::Safety::review:
            return {uiText("Review first"), "eye.fill", Theme::hsb(0.11, 0.80, 0.92)};
        case Suggestion::Safety::caution:
            break;
    }
    return {uiText("Use the app"), "exclamationmark.triangle.fill", Theme::hsb(0.02, 0.70, 0.90)};
}

}  // namespace velmora
