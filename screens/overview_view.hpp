#pragma once

#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/system/permissions.hpp"
#include "engine/system/volume_usage.hpp"

class QLabel;

namespace velmora {

class CategoryCard;
class OverviewActions;

// What the overview shows; the model's binding fills it after each analysis and tray change.
struct OverviewData {
    std::vector<CategoryUsage> overview;  // larger first; nodes of the current tree
    std::int64_t rootBytes = 0;
    std::int64_t hiddenBytes = 0;
    std::vector<VolumeUsage::Mounted> systemVolumes;
    Permissions::Status diskAccess = Permissions::Status::unknown;
    std::vector<FileNode*> tray;
};

// The first screen after a scan: where the space went by category and by verdict, one card per
// large category, and cards for the space no folder shows. A bar segment or a legend entry
// scrolls to its card.
class OverviewView : public QScrollArea {
  public:
    explicit OverviewView(OverviewActions& actions, QWidget* parent = nullptr);

    // Builds the screen anew for new data (cards start collapsed).
    void setData(OverviewData data);
    // Follows a tray change without rebuilding: each row's check and buttons.
    void setTray(std::vector<FileNode*> tray);

    // Scrolls so the card with identity `id` has its top at the top of the view, with a spring
    // (at once while animations are off). Nothing for an unknown identity.
    void jump(const QString& id);
    QWidget* card(const QString& id) const;
    // The scroll value `jump` aims at for a card: its top, within the scroll range.
    int scrollTarget(const QWidget& card) const;

  private:
    void rebuild();

    OverviewActions& actions_;
    OverviewData data_;
    std::vector<CategoryCard*> categoryCards_;
};

}  // namespace velmora
