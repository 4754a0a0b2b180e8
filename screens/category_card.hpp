#pragma once

#include <QString>

#include <span>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "kit/surface_style.hpp"

class QPushButton;

namespace velmora {

class InsightRow;
class OverviewActions;
class RowBox;
class SlideInBox;

// One storage category on the overview: its size and share, its split by verdict, what can
// safely go, and its largest items. Collapsed it builds three rows; the others are built only
// when the user asks for them.
class CategoryCard : public Card {
  public:
    CategoryCard(CategoryUsage usage, std::int64_t accountedBytes, OverviewActions& actions,
                 std::span<FileNode* const> tray, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // Shows every row or the first three; `animated` opens or closes the others with a spring
    // (the motion switch still decides).
    void setExpanded(bool expanded, bool animated = false);
    void setTray(std::span<FileNode* const> tray);

    const std::vector<InsightRow*>& rows() const { return rows_; }
    QPushButton* moreButton() const { return more_; }

  private:
    void syncRows();
    void keepTabOrder();

    CategoryUsage usage_;
    std::int64_t accounted_;
    OverviewActions& actions_;
    std::vector<FileNode*> tray_;
    bool expanded_ = false;
    RowBox* box_;
    SlideInBox* moreRows_;
    std::vector<InsightRow*> rows_;
    QPushButton* more_ = nullptr;
};

}  // namespace velmora
