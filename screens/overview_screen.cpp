/*
 * Connects the overview's view to the application model in both directions. Model signals go
 * through `refresh_`, which either calls `rebuild` to hand the view a full set of data or passes
 * on just the tray. Clicks come back through `Actions`, which forwards them to the model, whose
 * signals then bring the result to the view.
 */
#include "screens/overview_screen.hpp"

#include <QVBoxLayout>

#include "kit/item_menu.hpp"
#include "kit/motion.hpp"
#include "model/app_model.hpp"
#include "screens/overview_actions.hpp"
#include "screens/overview_view.hpp"

namespace velmora {

class OverviewScreen::Actions : public OverviewActions {
  public:
    Actions(AppModel& model, std::shared_ptr<ItemMenu> itemMenu, QWidget& host)
        : model_(model), itemMenu_(std::move(itemMenu)), host_(host) {}

    void showInMap(FileNode& node) override { model_.showInMap(node); }
    void showApp(const std::string& path) override { model_.showApp(path); }
    void explainProtection(FileNode& node) override { model_.explainProtection(node); }
    bool addToTray(FileNode& node, bool reportProtected) override {
        return model_.addToTray(node, reportProtected);
    }
    void removeFromTray(FileNode& node) override { model_.removeFromTray(node); }
    void openDiskMap() override { model_.setTool(AppModel::Tool::map); }
    void showPermissionAssistant() override { model_.setShowPermissionAssistant(true); }
    void showItemMenu(FileNode& node, QPoint globalPosition) override {
        // The qualified name is needed: inside this class the member of the same name hides the
        // free function. The menu pointer may be null, as it is by default.
        velmora::showItemMenu(itemMenu_.get(), &node, &host_, globalPosition);
    }

  private:
    AppModel& model_;
    std::shared_ptr<ItemMenu> itemMenu_;
    QWidget& host_;
};

OverviewScreen::OverviewScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu, QWidget* parent)
    : QWidget(parent),
      model_(model),
      actions_(std::make_unique<Actions>(model, std::move(itemMenu), *this)),
      refresh_(
          *this, [this] { rebuild(); }, [this] { view_->setTray(model_.tray()); }) {
    setObjectName(QStringLiteral("overviewScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The view keeps a reference to the actions, which the initialiser list has already created.
    view_ = new OverviewView(*actions_, this);
    column->addWidget(view_);

    // Connected only after `view_` is set, since both callbacks use it.
    refresh_.followRebuild(&model_, &AppModel::overviewChanged, &AppModel::hiddenBytesChanged,
                           &AppModel::systemVolumesChanged, &AppModel::diskAccessChanged);
    refresh_.followTray(&model_, &AppModel::trayChanged);
    // The rows point into the tree: they go while the old tree is still there, not on the next
    // turn, when it may be freed.
    refresh_.rebuildAtOnceOn(&model_, &AppModel::rootChanged);
    // The signals announce later changes only, so the data the model already holds is fetched
    // here.
    rebuild();
}

// Defined here because the `unique_ptr` can only delete `Actions` where the class is complete.
OverviewScreen::~OverviewScreen() = default;

void OverviewScreen::rebuild() {
    OverviewData data;
    data.overview = model_.overview();
    // Without a scanned tree there is no root to ask, and the size counts as 0.
    data.rootBytes = model_.root() != nullptr ? model_.root()->size() : 0;
    data.hiddenBytes = model_.hiddenBytes();
    data.systemVolumes = model_.systemVolumes();
    data.diskAccess = model_.diskAccess();
    data.tray = model_.tray();
    view_->setData(std::move(data));
}

}  // namespace velmora
