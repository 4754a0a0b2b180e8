#pragma once

#include <QAbstractButton>
#include <QScrollArea>

#include <vector>

#include "screens/changes_presenter.hpp"

namespace velmora {

class ToolActions;

// One folder that grew or shrank: its name and path, the change with the sizes before and after,
// and a bar scaled to the largest change. A click shows the folder in the map; a folder no longer
// in the tree gives a disabled row.
class ChangeRow : public QAbstractButton {
  public:
    ChangeRow(ChangeRowPresentation presentation, ToolActions& actions, QWidget* parent = nullptr);

    const ChangeRowPresentation& presentation() const { return presentation_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ChangeRowPresentation presentation_;
};

// The changes screen: what grew since the earlier scan of this location, largest change first.
class ChangesView : public QScrollArea {
  public:
    struct Data {
        std::vector<ChangeEntry> changes;
        std::optional<std::chrono::system_clock::time_point> baselineDate;
        std::optional<std::int64_t> baselineTotal;
        FileNode* root = nullptr;
    };

    explicit ChangesView(ToolActions& actions, QWidget* parent = nullptr);

    void setData(Data data);
    const ChangesPresentation& presentation() const { return presentation_; }
    const std::vector<ChangeRow*>& rows() const { return rows_; }

  private:
    void rebuild();

    ToolActions& actions_;
    Data data_;
    ChangesPresentation presentation_;
    std::vector<ChangeRow*> rows_;
};

}  // namespace velmora
