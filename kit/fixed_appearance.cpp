/*
 * Builds a light or dark palette from a few base colours and installs it along with process-wide
 * settings of Qt and ICU. The style, font, palette and locales are global, so a call affects the
 * whole application, not one window. A repeated call sets the same values again and differs only
 * in the palette if the appearance changes.
 */
#include "kit/fixed_appearance.hpp"

#include <unicode/locid.h>
#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>

#include "kit/motion.hpp"
#include "kit/symbol_table.hpp"

namespace velmora {

// Each role is set for the three colour groups, so none is left to Qt's defaults. The groups
// differ just in WindowText, Text and ButtonText, which turn grey when disabled; Highlight keeps
// the accent, so a disabled control has to be faded by whoever paints it.
QPalette fixedPalette(Appearance appearance) {
    QPalette p;
    const bool dark = appearance == Appearance::dark;
    const QColor window = dark ? QColor(0x1e, 0x1f, 0x22) : QColor(0xf4, 0xf4, 0xf6);
    const QColor base = dark ? QColor(0x2a, 0x2b, 0x2f) : QColor(0xff, 0xff, 0xff);
    const QColor text = dark ? QColor(0xf2, 0xf2, 0xf4) : QColor(0x1c, 0x1c, 0x1e);
    const QColor button = dark ? QColor(0x33, 0x34, 0x39) : QColor(0xfa, 0xfa, 0xfb);
    const QColor accent = dark ? QColor(0x3d, 0x8b, 0xff) : QColor(0x1f, 0x6f, 0xeb);
    const QColor disabled = dark ? QColor(0x77, 0x78, 0x7d) : QColor(0xa0, 0xa0, 0xa6);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? disabled : text);
        p.setColor(group, QPalette::Base, base);
        // The light base is pure white and cannot get lighter, so its alternate rows take the
        // window's grey; the dark base is brightened by 10% instead.
        p.setColor(group, QPalette::AlternateBase, dark ? base.lighter(110) : window);
        p.setColor(group, QPalette::Text, group == QPalette::Disabled ? disabled : text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, group == QPalette::Disabled ? disabled : text);
        p.setColor(group, QPalette::Highlight, accent);
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, disabled);
        p.setColor(group, QPalette::Link, accent);
        p.setColor(group, QPalette::BrightText, Qt::white);
        // The dark edges are derived from the button colour and follow it when it changes:
        // lighter(130) raises its brightness from 57 to about 74.
        p.setColor(group, QPalette::Light, dark ? button.lighter(130) : Qt::white);
        p.setColor(group, QPalette::Midlight,
                   dark ? button.lighter(115) : QColor(0xe6, 0xe6, 0xea));
        p.setColor(group, QPalette::Mid,
                   dark ? QColor(0x44, 0x45, 0x4a) : QColor(0xc8, 0xc8, 0xce));
        p.setColor(group, QPalette::Dark,
                   dark ? QColor(0x15, 0x15, 0x18) : QColor(0x9a, 0x9a, 0xa0));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

void applyFixedAppearance(QApplication& app, Appearance appearance) {
    // A style that is already Fusion is kept, so switching the palette does not replace the style
    // object.
    if (app.style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    // Set in pixels, because a size in points would vary with the screen's DPI.
    font.setPixelSize(13);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    QApplication::setPalette(fixedPalette(appearance));
    QApplication::setCursorFlashTime(0);
    // This reaches QLocale objects default-constructed from now on, such as the default argument
    // of uiPlural; ones made earlier keep their locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    UErrorCode status = U_ZERO_ERROR;
    // ICU has a default locale of its own, apart from Qt's. skeletonDateText falls back on it when
    // given no locale, so both must be set.
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    loadSymbolFont();
    setAnimationsEnabled(false);
}

}  // namespace velmora
