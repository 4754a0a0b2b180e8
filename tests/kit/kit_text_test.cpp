/*
 * Checks how the kit turns symbol names, file names, fractions and dialog texts into what the user
 * sees. The tests ahead of the message boxes call functions and compare the results, several from
 * tables where a new case is a new row. The message box tests let a helper change a real
 * QMessageBox and then read the box back. Fonts and widgets need a running Qt application.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "kit/display_text.hpp"
#include "kit/message_box_text.hpp"
#include "kit/percent_text.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/tray_button.hpp"

namespace velmora {
namespace {

TEST(SymbolTable, EverySymbolHasAGlyphInTheSymbolFont) {
    ASSERT_TRUE(loadSymbolFont());
    const QFontMetrics metrics(symbolFont(24));
    ASSERT_GT(symbolTable().size(), 90u);
    for (const SymbolGlyph& symbol : symbolTable()) {
        const QString text = symbolText(symbol.name);
        ASSERT_FALSE(text.isEmpty()) << symbol.name;
        // A non-empty text shows only that the name was found; this asks the font itself for the
        // code point, which catches an entry without a glyph.
        EXPECT_TRUE(metrics.inFontUcs4(static_cast<uint>(symbol.codePoint))) << symbol.name;
    }
}

TEST(SymbolTable, UnknownNamesGiveNoGlyph) {
    EXPECT_TRUE(symbolText("no.such.symbol").isEmpty());
    EXPECT_TRUE(symbolText("").isEmpty());
    EXPECT_EQ(symbolText("folder.fill"), QString(QChar(0xe2c7)));
}

TEST(TextStyle, SizesFollowTheBodyFont) {
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(13);
    EXPECT_EQ(textFont(TextStyle::body, body).pixelSize(), 13);
    EXPECT_EQ(textFont(TextStyle::largeTitle, body).pixelSize(), 26);
    EXPECT_EQ(textFont(TextStyle::caption, body).pixelSize(), 10);
    EXPECT_EQ(textFont(TextStyle::headline, body).weight(), QFont::DemiBold);
    // Doubling the body from 13 to 26 pixels doubles what is asked for: a size of 46 comes out as
    // 46 * 26 / 13 = 92.
    body.setPixelSize(26);
    EXPECT_EQ(textFont(TextStyle::title3, body).pixelSize(), 30);
    EXPECT_EQ(scaledFont(46, QFont::Bold, body).pixelSize(), 92);
}

TEST(DisplayText, NamesBecomeOneLineWithReplacements) {
    // One replacement stands for each control character or undecodable byte, so \xff\xfe gives
    // two, while U+2028, a single character of three UTF-8 bytes, gives one. Markup passes through
    // unchanged, so escaping it is left to whatever shows the line.
    const struct {
        std::string raw;
        QString shown;
    } cases[] = {
        {"plain.txt", QStringLiteral("plain.txt")},
        {"two\nlines", QStringLiteral("two\uFFFDlines")},
        {"tab\there", QStringLiteral("tab\uFFFDhere")},
        {"bad\xff\xfe", QStringLiteral("bad\uFFFD\uFFFD")},
        {"<b>bold</b>", QStringLiteral("<b>bold</b>")},
        {"sep\u2028x", QStringLiteral("sep\uFFFDx")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayLine(c.raw), c.shown) << c.raw;
    }
}

TEST(DisplayText, MenusDoubleAmpersandsAndToolTipsEscapeMarkup) {
    EXPECT_EQ(menuSafe(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
    const QString tip = plainToolTip(QStringLiteral("<img src=x>&"));
    // Searching inside the tip, rather than comparing it whole, leaves the text around the escaped
    // name free to change.
    EXPECT_FALSE(tip.contains(QStringLiteral("<img")));
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;img src=x&gt;&amp;")));
}

// The one tray rule: what is in the tray comes out whatever its protection; a protected item
// explains; the rest goes in. Each action has its own look.
TEST(TrayButton, InTheTrayOutranksProtectionAndEachActionLooksItsOwn) {
    const struct {
        bool inTray;
        bool isProtected;
        TrayAction action;
        const char* symbol;
    } cases[] = {
        {true, true, TrayAction::remove, "checkmark.circle.fill"},
        {true, false, TrayAction::remove, "checkmark.circle.fill"},
        {false, true, TrayAction::explain, "lock.circle"},
        {false, false, TrayAction::add, "plus.circle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trayAction(c.inTray, c.isProtected), c.action) << c.inTray << c.isProtected;
        EXPECT_STREQ(trayButtonLook(c.action).symbol, c.symbol);
    }
    EXPECT_EQ(trayButtonLook(TrayAction::explain).toolTip, "Why can't I delete this?");
    EXPECT_TRUE(trayButtonLook(TrayAction::remove).tinted);
}

TEST(PercentText, UsesTheLocalesPercentFormat) {
    EXPECT_EQ(percentText(0.5), QStringLiteral("50%"));
    EXPECT_EQ(percentText(0.1234, 1), QStringLiteral("12.3%"));
    EXPECT_EQ(percentText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("–"));
}

// A confirmation that moves or destroys: every text plain, whatever a name looks like, and
// Cancel the one default, so Return alone never confirms.
TEST(MessageBoxText, ConfirmationsShowPlainTextAndDefaultToCancel) {
    QMessageBox box;
    setPlainTexts(box, QStringLiteral("Uninstall \u201c<i>Evil & Co\u201d?"),
                  QStringLiteral("<b>2 items</b> of <i>Evil & Co"));
    QPushButton* destroy = box.addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    // Gives makeCancelTheDefault a rival to unseat; otherwise the checks on this button below
    // would prove little.
    destroy->setDefault(true);
    box.addButton(QMessageBox::Cancel);
    makeCancelTheDefault(box);

    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    // QMessageBox has no getter for this label, so the test finds it by the object name Qt gives
    // it internally.
    auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
    EXPECT_FALSE(destroy->isDefault());
    // An auto-default button becomes the default whenever it gets the focus, so clearing only the
    // default flag would let Return press it after a Tab.
    EXPECT_FALSE(destroy->autoDefault());
}

// A box with short texts under a long title: wide enough for the title bar to show it whole.
TEST(MessageBoxText, TheBoxIsAsWideAsItsTitleNeeds) {
    QMessageBox box;
    box.setText(QStringLiteral("Velmora 1.0"));
    box.setInformativeText(QStringLiteral("A disk-space analyser."));
    const QString title = QStringLiteral("About Velmora");
    setFittingTitle(box, title);
    EXPECT_EQ(box.windowTitle(), title);
    // A message box settles its size as it is shown, so the width is read only after this.
    box.show();
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(title) + 150);
    EXPECT_GE(box.width(), titleBarWidth(title));
}

}  // namespace
}  // namespace velmora
