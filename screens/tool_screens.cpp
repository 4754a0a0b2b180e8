/*
 * Fills the four tool views from the application model and keeps them current. Each constructor
 * hands its arguments to BoundToolScreen, builds its view on the resolved actions, subscribes to
 * the model signals that feed it and then calls its own rebuild() once, so the screen holds data
 * before any signal arrives. After that the ScreenRefresh drives it: a data signal ends in
 * rebuild(), which pushes a full set of model data into the view, and a tray change ends in
 * refreshTray(). The view must exist before rebuild() runs, which dereferences view_ unchecked.
 */
#include "screens/tool_screens.hpp"

#include <QVBoxLayout>

#include "model/app_model.hpp"
#include "platform/saturating_math.hpp"
#include "screens/changes_view.hpp"
#include "screens/cleanup_tray_view.hpp"
#include "screens/duplicates_view.hpp"
#include "screens/model_tool_actions.hpp"
#include "screens/suggestions_view.hpp"

namespace velmora {

namespace {

// Callers may pass null, as the screens' default argument does; the fallback keeps actions_
// non-null, which actions() relies on when it dereferences it.
std::unique_ptr<ToolActions> orModelActions(std::unique_ptr<ToolActions> actions, AppModel& model) {
    if (actions) {
        return actions;
    }
    return std::make_unique<ModelToolActions>(model);
}

QVBoxLayout* fill(QWidget* screen) {
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

}  // namespace

// Only stores the two callbacks: rebuild() is pure virtual here and the derived view does not
// exist yet, so the first rebuild is left to the derived constructors.
BoundToolScreen::BoundToolScreen(AppModel& model, std::unique_ptr<ToolActions> actions,
                                 QWidget* parent)
    : QWidget(parent),
      model_(model),
      actions_(orModelActions(std::move(actions), model)),
      refresh_(
          *this, [this] { rebuild(); }, [this] { refreshTray(); }) {
    refresh_.followTray(&model_, &AppModel::trayChanged);
    // A new tree drops the old one's nodes as soon as it is announced: what this screen shows
    // of them goes now, not on the next turn, when they may be freed.
    refresh_.rebuildAtOnceOn(&model_, &AppModel::rootChanged);
}

BoundToolScreen::~BoundToolScreen() = default;

SuggestionsScreen::SuggestionsScreen(AppModel& model, std::unique_ptr<ToolActions> actions,
                                     QWidget* parent)
    : BoundToolScreen(model, std::move(actions), parent) {
    setObjectName(QStringLiteral("suggestionsScreen"));
    // The parameter `actions` hides the accessor and has been moved from, so this-> is needed to
    // reach the object the base class kept.
    view_ = new SuggestionsView(this->actions(), this);
    fill(this)->addWidget(view_);
    rebuildOn(&AppModel::suggestionsChanged);
    rebuild();
}

void SuggestionsScreen::rebuild() {
    const FileNode* root = model_.root();
    // Without a scan there is no root to read a URL from; the null check then skips the
    // dereference and coversHome is false.
    const bool coversHome = root != nullptr && scanCoversHome(root->url(), model_.home());
    view_->setData(model_.suggestions(), model_.tray(), coversHome);
}

void SuggestionsScreen::refreshTray() {
    view_->setTray(model_.tray());
}

CleanupTrayScreen::CleanupTrayScreen(AppModel& model, std::unique_ptr<ToolActions> actions,
                                     QWidget* parent)
    : BoundToolScreen(model, std::move(actions), parent) {
    setObjectName(QStringLiteral("cleanupTrayScreen"));
    view_ = new CleanupTrayView(this->actions(), this);
    fill(this)->addWidget(view_);
    rebuildOn(&AppModel::lastFreedChanged);
    rebuild();
}

void CleanupTrayScreen::rebuild() {
    CleanupTrayData data;
    // Each entry is classified once here; the bytes per verdict follow from those answers rather
    // than from the model classifying every entry a second time.
    for (FileNode* node : model_.tray()) {
        // The reference into data.items is used only until the next entry is added, which may move
        // the items.
        TrayItem& item = data.items.emplace_back(TrayItem{node, model_.classify(*node)});
        std::int64_t& bytes = data.bytesByVerdict[item.insight.verdict];
        bytes = saturatingAdd(bytes, node->size());
    }
    data.lastFreed = model_.lastFreed();
    data.moving = model_.isMovingToTrash();
    view_->setData(std::move(data));
}

DuplicatesScreen::DuplicatesScreen(AppModel& model, std::unique_ptr<ToolActions> actions,
                                   QWidget* parent)
    : BoundToolScreen(model, std::move(actions), parent) {
    setObjectName(QStringLiteral("duplicatesScreen"));
    view_ = new DuplicatesView(this->actions(), this);
    fill(this)->addWidget(view_);
    rebuildOn(&AppModel::duplicateStateChanged, &AppModel::duplicateGroupsChanged);
    rebuild();
}

void DuplicatesScreen::rebuild() {
    // The callback captures the model by reference rather than the screen, so it is valid as long
    // as the model lives.
    view_->setData(model_.duplicateState(), model_.duplicateGroups(), model_.tray(),
                   [&model = model_](const FileNode& file) { return model.isUsersOwnCopy(file); });
}

void DuplicatesScreen::refreshTray() {
    view_->setTray(model_.tray());
}

ChangesScreen::ChangesScreen(AppModel& model, std::unique_ptr<ToolActions> actions, QWidget* parent)
    : BoundToolScreen(model, std::move(actions), parent) {
    setObjectName(QStringLiteral("changesScreen"));
    view_ = new ChangesView(this->actions(), this);
    fill(this)->addWidget(view_);
    rebuildOn(&AppModel::changesChanged, &AppModel::baselineDateChanged,
              &AppModel::baselineTotalChanged);
    rebuild();
}

void ChangesScreen::rebuild() {
    view_->setData(
        {model_.changes(), model_.baselineDate(), model_.baselineTotal(), model_.root()});
}

}  // namespace velmora
