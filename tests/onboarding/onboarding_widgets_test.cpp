#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "kit/text_style.hpp"
#include "onboarding/marks.hpp"
#include "onboarding/permission_assistant.hpp"
#include "onboarding/solar_system_scene.hpp"
#include "onboarding/welcome_presenter.hpp"
#include "onboarding/welcome_view.hpp"
#include "support/desktop_font_size.hpp"

namespace velmora {
namespace {

struct RecordingHost : AssistantHost {
    AssistantFacts state;
    bool grantOnRefresh = false;
    int dismissals = 0;
    int scansAnyway = 0;
    AssistantFacts facts() const override { return state; }
    void refreshDiskAccess() override { state.accessGranted = grantOnRefresh; }
    void scanAnyway() override { ++scansAnyway; }
    void resumePendingScan() override {}
    void dismiss() override { ++dismissals; }
};

void click(QWidget* widget, QPoint at) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QPushButton* footerButton(const PermissionAssistant& assistant, const QString& text) {
    QApplication::processEvents();  // new children are shown from the event loop
    for (QPushButton* button : assistant.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&assistant) && button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

TEST(PermissionAssistantWidget, CheckAgainMovesOnOnlyOnceAccessIsThere) {
    RecordingHost host;
    host.state.hasPendingScan = true;
    PermissionAssistant assistant(host);
    assistant.show();
    ASSERT_EQ(assistant.step(), 1);
    EXPECT_NE(footerButton(assistant, "Scan Without Full Access"), nullptr);
    EXPECT_NE(footerButton(assistant, "Check Again"), nullptr);
    EXPECT_EQ(footerButton(assistant, "Reopen Velmora"), nullptr);
    assistant.press(AssistantButton::checkAgain);
    EXPECT_EQ(assistant.step(), 1);
    host.grantOnRefresh = true;
    assistant.press(AssistantButton::checkAgain);
    EXPECT_EQ(assistant.step(), 2);
    QApplication::processEvents();
    // The link leaves as soon as access is granted.
    EXPECT_EQ(footerButton(assistant, "Scan Without Full Access"), nullptr);
    EXPECT_NE(footerButton(assistant, "Done"), nullptr);
}

TEST(PermissionAssistantWidget, EscapeIsNotNow) {
    RecordingHost host;
    host.state.hasPendingScan = true;
    PermissionAssistant assistant(host);
    assistant.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&assistant, &escape);
    EXPECT_EQ(host.dismissals, 1);
    EXPECT_EQ(host.scansAnyway, 0);
}

// Each click rebuilds the footer while its button's click runs.
TEST(PermissionAssistantWidget, ClickingAButtonThatRebuildsTheSheetIsSafe) {
    RecordingHost host;
    PermissionAssistant assistant(host);
    assistant.show();
    ASSERT_EQ(assistant.step(), 1);
    QPushButton* back = footerButton(assistant, "Back");
    ASSERT_NE(back, nullptr);
    back->click();
    QApplication::processEvents();
    ASSERT_EQ(assistant.step(), 0);
    QPushButton* proceed = footerButton(assistant, "Continue");
    ASSERT_NE(proceed, nullptr);
    proceed->click();
    QApplication::processEvents();
    EXPECT_EQ(assistant.step(), 1);
    EXPECT_NE(footerButton(assistant, "Back"), nullptr);
}

// The startup disk is always readable: its step says so and offers nothing to choose.
TEST(PermissionAssistantWidget, TheDiskStepShowsItDone) {
    RecordingHost host;
    PermissionAssistant assistant(host);
    assistant.show();
    assistant.press(AssistantButton::back);
    QApplication::processEvents();
    ASSERT_EQ(assistant.step(), 0);
    const auto labels = assistant.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
        return label->isVisibleTo(&assistant) && label->text() == "Done";
    }));
    // The footer leads on; the only buttons are its own.
    EXPECT_EQ(footerButton(assistant, "Done"), nullptr);
    for (QPushButton* button : assistant.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&assistant)) {
            EXPECT_TRUE(button->text() == "Not Now" || button->text() == "Continue")
                << button->text().toStdString();
        }
    }
}

// The sheet is as wide as its steps and its footer at every font size, with or without access,
// so the footer's last button ends at the sheet's edge and a step stands in its middle.
TEST(PermissionAssistantWidget, TheSheetIsAsWideAsItsStepsAndFooter) {
    for (const double points : {9.0, 12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        for (const bool granted : {false, true}) {
            SCOPED_TRACE(::testing::Message() << points << " pt, granted " << granted);
            RecordingHost host;
            host.state.accessGranted = granted;
            PermissionAssistant assistant(host);
            assistant.show();
            QApplication::processEvents();
            EXPECT_EQ(assistant.width(), 640);
            QPushButton* last = assistant.button(AssistantButton::proceed);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(640 - last->mapTo(&assistant, QPoint(last->width(), 0)).x(), 16);
        }
    }
}

TEST(PermissionAssistantWidget, RefreshFollowsTheHostsFacts) {
    RecordingHost host;
    PermissionAssistant assistant(host);
    assistant.show();
    EXPECT_EQ(footerButton(assistant, "Scan Without Full Access"), nullptr);
    host.state.hasPendingScan = true;
    assistant.refresh();
    QApplication::processEvents();
    EXPECT_NE(footerButton(assistant, "Scan Without Full Access"), nullptr);
}

VolumeInfo volume(std::string url, std::string name) {
    VolumeInfo v;
    v.url = std::move(url);
    v.name = std::move(name);
    v.total = 1000;
    v.available = 250;
    v.isInternal = true;
    return v;
}

TEST(WelcomeViewWidget, ClickAnywhereOnACardScansItsVolume) {
    std::vector<std::string> scanned;
    WelcomeView view(WelcomeActions{[&](const VolumeInfo& v) { scanned.push_back(v.url); }, {}, {}},
                     nullptr, [] { return Date{}; });
    view.resize(1000, 900);
    view.setVolumes({volume("/", "Root"), volume("/media/usb", "USB")});
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.grid().cards().size(), 2U);
    VolumeCard* card = view.grid().cards()[1];
    const QSize before = card->size();
    // Near the card's corner, where nothing is drawn but the card itself.
    click(card, QPoint(card->width() - 30, card->height() / 2));
    EXPECT_EQ(scanned, std::vector<std::string>{"/media/usb"});
    card->setHovering(true);
    EXPECT_DOUBLE_EQ(card->hoverProgress(), 1);  // motion is off in tests
    EXPECT_EQ(card->size(), before);
    EXPECT_EQ(view.grid().columns(), 3);
}

// The cards are buttons for the keyboard too: Tab reaches them in their order before "Choose a
// Folder…", Return or Space scans the volume, and the card shows "Scan" while it has the focus.
TEST(WelcomeViewWidget, TheKeyboardReachesAndScansEveryCard) {
    std::vector<std::string> scanned;
    WelcomeView view(WelcomeActions{[&](const VolumeInfo& v) { scanned.push_back(v.url); }, {}, {}},
                     nullptr, [] { return Date{}; });
    view.resize(1000, 900);
    view.show();
    view.setVolumes({volume("/", "Root"), volume("/media/usb", "USB")});
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
    ASSERT_EQ(view.grid().cards().size(), 2U);
    VolumeCard* first = view.grid().cards()[0];
    VolumeCard* second = view.grid().cards()[1];

    const auto press = [](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    first->setFocus(Qt::TabFocusReason);
    EXPECT_DOUBLE_EQ(first->hoverProgress(), 1);
    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_DOUBLE_EQ(first->hoverProgress(), 0);
    press(Qt::Key_Space);
    EXPECT_EQ(scanned, (std::vector<std::string>{"/", "/media/usb"}));
    press(Qt::Key_Tab);
    const auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().startsWith("Choose a Folder")) << button->text().toStdString();
}

// What a card holds at the design font it holds at the desktop's font sizes: a typical volume's
// name and its free space, whole and at their full size, in the narrowest column and in the
// widest grid. ("Photos and Videos" is cut at the design font too, three columns abreast.)
TEST(VolumeGridWidget, CardsHoldTypicalTextsAtTheDesktopsFontSizes) {
    constexpr std::int64_t GB = 1'000'000'000;
    const std::vector<VolumeInfo> volumes = {
        {"/", "Debian", 512 * GB, 141 * GB, true},
        {"/media/ada/Backup Drive", "Backup Drive", 2000 * GB, 1400 * GB, false},
        {"/mnt/old", "Old Disk", 250 * GB, 300 * GB, false},
        {"/media/ada/USB", "USB", 64 * GB, 0, false},
    };
    for (const double points : {9.0, 12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        const QFontMetricsF name(textFont(TextStyle::headline));
        const QFontMetricsF freeText(textFont(TextStyle::callout));
        const WelcomeGridBounds bounds = welcomeGridBounds(fontScale(QGuiApplication::font()));
        const int narrowest = static_cast<int>(std::ceil(2 * bounds.minColumn + 16));
        for (const int width : {narrowest, 1320}) {
            SCOPED_TRACE(::testing::Message() << points << " pt, " << width);
            VolumeGrid grid;
            grid.resize(width, grid.heightForWidth(width));
            grid.setVolumes(volumes, {});
            ASSERT_EQ(grid.cards().size(), volumes.size());
            for (const VolumeCard* card : grid.cards()) {
                const VolumeCardContent content = volumeCardContent(card->volume());
                const VolumeCard::Parts parts = card->parts();
                EXPECT_LE(name.horizontalAdvance(QString::fromStdString(content.name)),
                          parts.name.width())
                    << content.name;
                EXPECT_LE(freeText.horizontalAdvance(QString::fromStdString(content.freeText)),
                          parts.freeText.width())
                    << content.freeText;
            }
        }
    }
}

// A lone volume's card stands in the middle, like the button under it.
TEST(WelcomeViewWidget, ALoneCardIsCentredLikeTheButton) {
    for (const double points : {9.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        SCOPED_TRACE(points);
        WelcomeView view(WelcomeActions{}, nullptr, [] { return Date{}; });
        view.resize(1056, 800);
        view.setVolumes({volume("/", "Debian GNU/Linux")});
        view.show();
        QApplication::processEvents();
        ASSERT_EQ(view.grid().cards().size(), 1U);
        const VolumeCard* card = view.grid().cards()[0];
        const int cardMiddle = card->mapTo(&view, card->rect().center()).x();
        const QWidget* button = &view.chooseFolderButton();
        const int buttonMiddle = button->mapTo(&view, button->rect().center()).x();
        EXPECT_LE(std::abs(cardMiddle - buttonMiddle), 1);
    }
}

TEST(WelcomeViewWidget, HintOffersSetUpOnlyWithoutAccess) {
    int setUps = 0;
    WelcomeView view(WelcomeActions{{}, {}, [&] { ++setUps; }}, nullptr, [] { return Date{}; });
    view.setDiskAccess(Permissions::Status::missing);
    ASSERT_NE(view.hint().setUpButton(), nullptr);
    view.hint().setUpButton()->click();
    EXPECT_EQ(setUps, 1);
    view.setDiskAccess(Permissions::Status::granted);
    EXPECT_EQ(view.hint().setUpButton(), nullptr);
    view.setDiskAccess(Permissions::Status::unknown);
    EXPECT_NE(view.hint().setUpButton(), nullptr);
}

TEST(WelcomeViewWidget, EmptyVolumeListLeavesTheOtherSections) {
    WelcomeView view(WelcomeActions{}, nullptr, [] { return Date{}; });
    view.setVolumes({});
    EXPECT_TRUE(view.grid().cards().empty());
    EXPECT_EQ(view.grid().heightForWidth(800), 0);
    EXPECT_FALSE(view.chooseFolderButton().text().isEmpty());
}

TEST(SolarSystemHeroWidget, RunsOnlyWhileVisibleAndNotFrozen) {
    SolarSystemHero running(true, std::nullopt, nullptr, [] { return Date{}; });
    EXPECT_FALSE(running.isRunning());
    running.show();
    EXPECT_TRUE(running.isRunning());
    running.hide();
    EXPECT_FALSE(running.isRunning());
    SolarSystemHero frozen(true, 1234.5, nullptr, [] { return Date{}; });
    frozen.show();
    EXPECT_FALSE(frozen.isRunning());
    EXPECT_DOUBLE_EQ(frozen.frameTime(), 1234.5);
}

// The welcome screen's fade works pixel by pixel: every pixel of the faded picture is the same
// pixel of the unfaded one times the fade at its own distance from the centre, across a planet
// as much as across the stars.
TEST(SolarSystemHeroWidget, FadesEveryPixelByItsOwnDistanceFromTheCentre) {
    const double moment = 1234.5;
    const auto render = [&](double solid, double clear) {
        SolarSystemHero hero(true, moment, nullptr, [] { return Date{}; });
        hero.resize(980, 300);
        hero.setRadialFade(solid, clear);
        QImage image(hero.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        hero.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage whole = render(5000, 10000);
    const QImage faded = render(260, 520);
    int fadedPlanetPixels = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const double share =
                heroFadeOpacity(std::hypot(x + 0.5 - 490, y + 0.5 - 150), 260, 520);
            const QRgb full = whole.pixel(x, y);
            const QRgb found = faded.pixel(x, y);
            ASSERT_NEAR(qAlpha(found), qAlpha(full) * share, 1.01) << x << "," << y;
            ASSERT_NEAR(qRed(found), qRed(full) * share, 1.01) << x << "," << y;
            fadedPlanetPixels += qAlpha(full) > 150 && share > 0.05 && share < 0.95 ? 1 : 0;
        }
    }
    // The moment puts planets in the fading band, so the property is seen on them.
    EXPECT_GT(fadedPlanetPixels, 200);
}

// A frame repaints only where planets moved: what it shows there is what a whole picture made
// afresh at the same moment shows, however the repainted area cuts through planets, moons and
// the sun.
TEST(SolarSystemHeroWidget, ARepaintedPartMatchesAFreshPicture) {
    Date now = Date{} + std::chrono::seconds(700'000'000);
    const auto clock = [&now] { return now; };
    // Rendering a part puts its bounding rectangle's corner at the offset: kept where it was.
    const auto render = [](SolarSystemHero& hero, const QRegion& region, QImage& into) {
        hero.render(&into, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    };
    const auto made = [&] {
        auto hero = std::make_unique<SolarSystemHero>(true, std::nullopt, nullptr, clock);
        hero->resize(980, 300);
        hero->setRadialFade(260, 520);
        return hero;
    };
    const auto blank = [] {
        QImage image(QSize(980, 300), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    auto kept = made();
    QImage before = blank();
    render(*kept, QRegion(), before);
    now += std::chrono::seconds(37);
    // A band across the middle and below, where the sun and the planets before and behind it
    // are, one above it, and a small square.
    const QRegion part =
        QRegion(0, 110, 980, 120) + QRegion(300, 40, 380, 30) + QRegion(10, 10, 20, 20);
    QImage repainted = blank();
    render(*kept, part, repainted);
    auto fresh = made();
    QImage whole = blank();
    render(*fresh, QRegion(), whole);
    int differing = 0;
    for (const QRect& r : part) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                differing += repainted.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(before.copy(0, 110, 980, 40), whole.copy(0, 110, 980, 40));  // the planets moved
}

// Frame after frame, what the hero has repainted adds up to the picture made afresh: a body that
// moved leaves no trace where it was. A moon lags its true place by less than half a device pixel
// until it is repainted, which shows only at its smoothed edge; a trace would show a whole body.
// And a frame repaints the bodies, not the squares that hold a planet with its moons.
TEST(SolarSystemHeroWidget, FramesLeaveNoTraceAndRepaintOnlyTheBodies) {
    Date now = Date{} + std::chrono::seconds(700'000'000);
    const auto made = [&now] {
        auto hero =
            std::make_unique<SolarSystemHero>(true, std::nullopt, nullptr, [&now] { return now; });
        hero->resize(980, 300);
        hero->setRadialFade(260, 520);
        return hero;
    };
    QImage screen(QSize(980, 300), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    // As a window does: what lies beneath is painted first, here nothing.
    const auto repaint = [&screen](SolarSystemHero& hero, const QRegion& region) {
        {
            QPainter painter(&screen);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setClipRegion(region);
            painter.fillRect(screen.rect(), Qt::transparent);
        }
        hero.render(&screen, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    };
    const auto planetSquares = [](double seconds) {
        const HeroScene scene = heroScene(980, 300, seconds);
        QRegion squares;
        for (const auto* group : {&scene.behind, &scene.front}) {
            for (const HeroPlacedPlanet& placed : *group) {
                const SceneRect r = heroPlanetBounds(placed);
                squares += QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
            }
        }
        return squares;
    };
    const auto area = [](const QRegion& region) {
        long long pixels = 0;
        for (const QRect& r : region) {
            pixels += static_cast<long long>(r.width()) * r.height();
        }
        return pixels;
    };
    auto hero = made();
    repaint(*hero, QRegion(hero->rect()));
    hero->nextFrame();
    long long repainted = 0;
    long long squares = 0;
    for (int frame = 1; frame <= 45; ++frame) {
        const double before = secondsSinceReferenceDate(now);
        // A frame's worth of time, and once a long pause, as when the loop was held up.
        now += std::chrono::milliseconds(frame == 20 ? 1500 : 33);
        const QRegion region = hero->nextFrame();
        repaint(*hero, region);
        repainted += area(region);
        squares += area(planetSquares(before) + planetSquares(secondsSinceReferenceDate(now)));
        if (frame % 15 != 0) {
            continue;
        }
        QImage fresh(screen.size(), QImage::Format_ARGB32_Premultiplied);
        fresh.fill(Qt::transparent);
        made()->render(&fresh, QPoint(), QRegion(), QWidget::DrawChildren);
        int largest = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            for (int x = 0; x < fresh.width(); ++x) {
                const QRgb p = screen.pixel(x, y);
                const QRgb q = fresh.pixel(x, y);
                largest =
                    std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        }
        EXPECT_LT(largest, 64) << "frame " << frame;
    }
    EXPECT_GT(repainted, 0);
    EXPECT_LT(repainted, squares * 2 / 3);
}

}  // namespace
}  // namespace velmora
