#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/analyses/duplicate_group.hpp"
#include "engine/analyses/protected_contents.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"
#include "model/app_model_types.hpp"
#include "model/cleanup_tray.hpp"
#include "model/model_environment.hpp"

namespace velmora {

class RemovedNodes;

// The application model's cleanup tray with what it goes by: the entries (a `CleanupTray`,
// which keeps the tray's rules on every path), the folders of the tree that hold a protected
// item (found once per scan), the item last refused or explained, the bytes the last move freed
// and whether a move waits to start. `AppModel` owns one and passes its signals on under the
// same names; the move itself changes the tree and every list, so the model runs it. Main
// thread only.
//
// `tray` and `protectedItem` announce every write; `lastFreed` only a change.
class TrayState : public QObject {
    Q_OBJECT

  public:
    using NodeList = std::vector<FileNode*>;
    using ProtectedItem = AppModelTypes::ProtectedItem;
    using OptionalProtectedItem = std::optional<ProtectedItem>;
    using OptionalBytes = std::optional<std::int64_t>;

    // `environment` (its path mapping and application names) must outlive the tray.
    explicit TrayState(const ModelEnvironment& environment, QObject* parent = nullptr);

    const NodeList& tray() const { return tray_.entries(); }
    // What is outside the tree, covered twice or protected is left out (silently: `add` is the
    // way that reports a refusal).
    void setTray(const NodeList& value);
    // The item last refused or explained; nothing once the user closed its alert.
    const OptionalProtectedItem& protectedItem() const { return protectedItem_; }
    void dismissProtectedItem() { setProtectedItem(std::nullopt); }
    // The bytes the last move to the Trash freed; nothing before a move of this scan.
    const OptionalBytes& lastFreed() const { return lastFreed_; }
    void recordFreed(std::int64_t bytes) { setLastFreed(bytes); }
    void forgetFreed() { setLastFreed(std::nullopt); }
    // Before the tree goes: no entries and no protected contents.
    void releaseTree();

    // What the classifier says of a node of the tree, through the environment's path mapping.
    Insight classify(const FileNode& node) const;
    // The classifier's answer, except that a folder holding a protected item is protected too,
    // with texts that name what inside is protected.
    Insight classifyForTray(const FileNode& node) const;

    // Puts the node in the tray unless it is the root or already covered (true, nothing
    // changes). A protected node is refused (false); with `reportProtected` the refusal is set
    // as `protectedItem`. Entries inside the node leave the tray.
    bool add(FileNode& node, bool reportProtected);
    // Takes the node out, also when only a folder above it is in there: that folder leaves and
    // everything else it held comes back.
    void remove(FileNode& node);
    // For every duplicate group, all of the user's own copies but the first one not yet in the
    // tray.
    void addAllDuplicates(const std::vector<DuplicateGroup>& groups);
    // Sets `protectedItem` to the node's classification, protected or not.
    void explainProtection(FileNode& node);
    // The node is in the tray or inside an entry of it.
    bool covers(const FileNode& node) const { return tray_.covers(node); }

    // Detaching nodes, announced as a change of the tray. `removeEntries` drops the entries
    // `drop` answers true for; `prune` those that are removed nodes or lie inside one.
    void removeEntries(const std::function<bool(const FileNode& entry)>& drop);
    void prune(const RemovedNodes& removed);

    // Which folders of the current tree hold a protected item: the scan's analysis finds them,
    // a removal updates them, a new tree clears them.
    ProtectedContents& protectedContents() { return protectedContents_; }
    void setProtectedContents(ProtectedContents value) { protectedContents_ = std::move(value); }

    // Whether a move to the Trash waits for the searches to stop.
    bool isMovingToTrash() const { return movePending_; }
    void setMovingToTrash(bool value) { movePending_ = value; }

  signals:
    void trayChanged();
    void protectedItemChanged();
    void lastFreedChanged();

  private:
    // Tests reach a tray that holds what the rules refuse, to exercise the move's own check.
    friend struct TrayTestAccess;
    // Tests put a refusal or a move's figure in place without making one.
    friend struct ModelStates;

    void setProtectedItem(OptionalProtectedItem value);
    void setLastFreed(OptionalBytes value);

    const ModelEnvironment& env_;
    CleanupTray tray_;
    ProtectedContents protectedContents_;
    OptionalProtectedItem protectedItem_;
    OptionalBytes lastFreed_;
    bool movePending_ = false;
};

}  // namespace velmora
