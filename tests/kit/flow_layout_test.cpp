/*
 * Checks how FlowLayout breaks children into rows, measures them and places them. Most tests pass
 * plain sizes to the static rows() and sizeThatFits(); the last one sends real widgets through the
 * same arithmetic. Throughout, 10 is the gap between children and 8 the gap between rows.
 */
#include <gtest/gtest.h>
#include <QWidget>

#include "kit/flow_layout.hpp"

namespace velmora {
namespace {

std::vector<std::vector<int>> indicesOf(const std::vector<FlowLayout::Row>& rows) {
    std::vector<std::vector<int>> result;
    for (const auto& row : rows) {
        result.push_back(row.indices);
    }
    return result;
}

TEST(FlowLayout, ChildThatFitsExactlyStaysOnTheRow) {
    const std::vector<QSizeF> sizes(3, QSizeF(50, 20));
    // Two children need 50 + 10 + 50 = 110, so they just fit; at 109 each gets its own row.
    EXPECT_EQ(indicesOf(FlowLayout::rows(sizes, 10, 8, 110)),
              (std::vector<std::vector<int>>{{0, 1}, {2}}));
    EXPECT_EQ(indicesOf(FlowLayout::rows(sizes, 10, 8, 109)),
              (std::vector<std::vector<int>>{{0}, {1}, {2}}));
}

TEST(FlowLayout, NoChildrenGiveNoRowsAndNoHeight) {
    EXPECT_TRUE(FlowLayout::rows({}, 10, 8, 100).empty());
    // A proposed width is returned as it is, even with nothing to place.
    EXPECT_EQ(FlowLayout::sizeThatFits({}, 10, 8, 120.0), QSizeF(120, 0));
    EXPECT_EQ(FlowLayout::sizeThatFits({}, 10, 8, std::nullopt), QSizeF(0, 0));
}

TEST(FlowLayout, WithoutAProposedWidthEverythingIsOneRow) {
    const std::vector<QSizeF> sizes = {{50, 20}, {30, 10}, {70, 25}};
    // 50 + 10 + 30 + 10 + 70 = 170, and the tallest child gives 25.
    EXPECT_EQ(FlowLayout::sizeThatFits(sizes, 10, 8, std::nullopt), QSizeF(170, 25));
}

TEST(FlowLayout, NextRowStartsBelowTheTallestChildPlusLineSpacing) {
    const std::vector<QSizeF> sizes = {{40, 20}, {40, 30}, {40, 20}};
    // Two children take 90 of the 95 and a third would need 140. The second row starts at 30 + 8 =
    // 38 and ends at 58; the size reports the proposed 95, not the 90 used.
    const auto rows = FlowLayout::rows(sizes, 10, 8, 95);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].height, 30);
    EXPECT_DOUBLE_EQ(rows[0].width, 90);
    EXPECT_DOUBLE_EQ(rows[1].y, 38);
    EXPECT_EQ(FlowLayout::sizeThatFits(sizes, 10, 8, 95.0), QSizeF(95, 58));
}

TEST(FlowLayout, ChildWiderThanTheSpaceGetsItsOwnRow) {
    const std::vector<QSizeF> sizes = {{300, 24}};
    const auto rows = FlowLayout::rows(sizes, 10, 8, 200);
    ASSERT_EQ(rows.size(), 1u);
    // The first child goes on the row even if it doesn't fit, so no empty row comes before it.
    EXPECT_DOUBLE_EQ(rows[0].y, 0);
    EXPECT_EQ(FlowLayout::sizeThatFits(sizes, 10, 8, 200.0), QSizeF(200, 24));
    EXPECT_EQ(FlowLayout::sizeThatFits(sizes, 10, 8, 1000.0), QSizeF(1000, 24));
}

TEST(FlowLayout, PlacesWidgetsAtTheirIdealSizesRowByRow) {
    QWidget host;
    auto* layout = new FlowLayout(10, 8, &host);
    std::vector<QWidget*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = new QWidget(&host);
        child->setFixedSize(50, 20 + 10 * (i % 2));
        layout->addWidget(child);
        children.push_back(child);
    }
    // Called directly, so the widgets are placed without host being shown.
    layout->setGeometry(QRect(0, 0, 110, 200));
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(children[1]->geometry(), QRect(60, 0, 50, 30));
    EXPECT_EQ(children[2]->geometry(), QRect(0, 38, 50, 20));
    // The second row ends at 38 + 20 = 58. The hint assumes a single row: 3 * 50 + 2 * 10 = 170
    // wide and 30 high.
    EXPECT_EQ(layout->heightForWidth(110), 58);
    EXPECT_EQ(layout->sizeHint(), QSize(170, 30));
}

}  // namespace
}  // namespace velmora
