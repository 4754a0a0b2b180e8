#include "map/hover_card_presenter.hpp"

#include <gtest/gtest.h>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TreeBuilder;

std::vector<QString> labels(const std::vector<CardFact>& facts) {
    std::vector<QString> texts;
    for (const CardFact& fact : facts) {
        texts.push_back(fact.label);
    }
    return texts;
}

TEST(HoverCardRules, DescribesTheHoveredElseTheSelectedOnlyWithAFocus) {
    TreeBuilder b("/h", "h");
    FileNode* a = b.file(b.root(), "a", MiB);
    FileNode* c = b.file(b.root(), "c", MiB);
    const auto tree = b.finish();
    FileNode* focus = tree->root();
    EXPECT_EQ(hoverCardSubject(nullptr, nullptr, focus), nullptr);
    EXPECT_EQ(hoverCardSubject(nullptr, c, focus), c);
    EXPECT_EQ(hoverCardSubject(a, c, focus), a);
    EXPECT_EQ(hoverCardSubject(a, c, nullptr), nullptr);
}

TEST(HoverCardRules, FactsShareAgainstTheFocusUncappedAndLeaveOutWhatIsMissing) {
    // 14 March 2026 at noon UTC: the same calendar day in every time zone a test runs in.
    const FileNode::Date noon =
        std::chrono::sys_days{std::chrono::March / 14 / 2026} + std::chrono::hours(12);
    TreeBuilder b("/h", "h");
    FileNode* big = b.folder(b.root(), "big");
    FileNode* inner = b.file(big, "inner.bin", 1'000'000, noon);
    b.file(b.root(), "rest.bin", 7'000'000);
    FileNode* empty = b.folder(b.root(), "empty");
    const auto tree = b.finish();
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    std::vector<CardFact> facts = hoverCardFacts(*inner, *tree->root(), english);
    EXPECT_EQ(labels(facts), (std::vector<QString>{"Size", "Of this folder", "Modified"}));
    EXPECT_EQ(facts[0].value, "1 MB");
    EXPECT_EQ(facts[1].value, "12.5%");
    EXPECT_EQ(facts[2].value, "Mar 14, 2026");

    // The share is taken against the focus, the folder on screen, so the root seen from inside
    // reads over 100 %; the label then names the folder it is a share of.
    facts = hoverCardFacts(*tree->root(), *big, english);
    EXPECT_EQ(facts[1].value, "800.0%");
    EXPECT_EQ(facts[1].label, QString::fromUtf8("Of “big”"));
    facts = hoverCardFacts(*big, *big, english);
    EXPECT_EQ(facts[1].value, "100.0%");
    EXPECT_EQ(facts[1].label, "Of this folder");

    // An item outside the focus (a search result elsewhere) is measured against the focus too.
    facts = hoverCardFacts(*tree->root()->child("rest.bin"), *big, english);
    EXPECT_EQ(facts[1].value, "700.0%");
    EXPECT_EQ(facts[1].label, QString::fromUtf8("Of “big”"));

    // A focus of no bytes: only the size (no date on this node either).
    EXPECT_EQ(labels(hoverCardFacts(*empty, *empty, english)), (std::vector<QString>{"Size"}));

    EXPECT_EQ(shortDateText(noon, QLocale(QLocale::German, QLocale::Germany)),
              QString::fromUtf8("14. März 2026"));
}

// The card at the map area's top-leading corner against the map's centre: it grows, narrows to
// stand beside the centre, or covers it only where no width between the design's and the grown
// one keeps it clear. A narrower card is taller, as its texts take more lines.
TEST(HoverCardRules, TheCardKeepsClearOfTheMapsCentreWhereAWidthAllows) {
    const auto heightFor = [](int width) { return 90'000 / width; };
    struct Case {
        const char* what;
        int design;
        int grown;
        int area;
        QRectF centre;
        int width;
        bool covers;
    };
    const Case cases[] = {
        {"nothing to keep clear", 340, 490, 556, {}, 490, false},
        {"no wider than the area", 340, 490, 420, {}, 420, false},
        {"never below the design", 340, 490, 300, {}, 340, false},
        // 14 pt at 1320 × 840: the grown card would reach over the disc's top.
        {"above the centre", 340, 490, 556, {218, 200, 120, 120}, 490, false},
        {"beside the centre", 340, 490, 900, {400, 100, 120, 120}, 392, false},
        {"no width clears", 340, 490, 556, {218, 100, 120, 120}, 490, true},
        // At the design font the card cannot narrow.
        {"design, clear", 340, 340, 556, {218, 300, 120, 120}, 340, false},
        {"design, over the centre", 340, 340, 385, {140, 180, 104, 104}, 340, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HoverCardPlacement placement =
            hoverCardPlacement(c.design, c.grown, c.area, c.centre, heightFor);
        EXPECT_EQ(placement.width, c.width);
        EXPECT_EQ(placement.coversCenter, c.covers);
        const QRectF card(0, 0, placement.width, heightFor(placement.width));
        EXPECT_EQ(card.intersects(c.centre), c.covers);
    }
}

}  // namespace
}  // namespace velmora
