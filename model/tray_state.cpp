/*
 * Keeps the cleanup tray's entries together with the last refused item and the bytes last freed,
 * and emits signals for these three. The tray receives `classifyForTray` as its classifier at
 * construction, so its rules also take protected contents into account. That answer depends on
 * `protectedContents_`, which therefore has to match the current tree before nodes are added.
 * Changes to the entries are delegated to `tray_` and announced here.
 */
#include "model/tray_state.hpp"

#include <QUuid>
#include <string>

#include "model/removed_nodes.hpp"
#include "model/store_on_change.hpp"

namespace velmora {

using detail::storeOnChange;

TrayState::TrayState(const ModelEnvironment& environment, QObject* parent)
    : QObject(parent),
      env_(environment),
      tray_([this](const FileNode& node) { return classifyForTray(node); }) {}

void TrayState::setTray(const NodeList& value) {
    tray_.assign(value);
    emit trayChanged();
}
void TrayState::setProtectedItem(OptionalProtectedItem value) {
    protectedItem_ = std::move(value);
    emit protectedItemChanged();
}
void TrayState::setLastFreed(OptionalBytes value) {
    if (storeOnChange(lastFreed_, value)) {
        emit lastFreedChanged();
    }
}

Insight TrayState::classify(const FileNode& node) const {
    return Insight::classify(node, *env_.mapping, *env_.appNames);
}

Insight TrayState::classifyForTray(const FileNode& node) const {
    Insight insight = classify(node);
    // The count is asked for only when the node itself is unprotected and its insight doesn't
    // cover the contents; in every other case the classifier's answer is returned unchanged.
    if (!insight.isProtected() && !insight.coversContents &&
        protectedContents_.countInside(node) > 0) {
        return holdsProtectedInsight(insight, node, protectedContents_);
    }
    return insight;
}

bool TrayState::add(FileNode& node, bool reportProtected) {
    const std::size_t before = tray_.entries().size();
    const FileNode* lastBefore = before == 0 ? nullptr : tray_.entries().back();
    std::optional<Insight> refusal = tray_.add(node).refusal;
    if (refusal) {
        if (reportProtected) {
            setProtectedItem(
                ProtectedItem{QUuid::createUuid(), std::string(node.name()), std::move(*refusal)});
        }
        return false;
    }
    // Comparing sizes alone would miss a replacement: when the only entry lies inside the folder
    // being added, the entry leaves and the folder comes in, so the size stays 1 while the last
    // entry differs.
    if (tray_.entries().size() != before || (before != 0 && tray_.entries().back() != lastBefore)) {
        emit trayChanged();
    }
    return true;
}

void TrayState::releaseTree() {
    protectedContents_ = {};
    setTray({});
}

void TrayState::remove(FileNode& node) {
    // A node that isn't covered leaves the tray as it was, so nothing is announced.
    if (!tray_.covers(node)) {
        return;
    }
    tray_.remove(node);
    emit trayChanged();
}

void TrayState::addAllDuplicates(const std::vector<DuplicateGroup>& groups) {
    const std::vector<FileNode*> before = tray_.entries();
    tray_.addAllDuplicates(groups);
    if (tray_.entries() != before) {
        emit trayChanged();
    }
}

void TrayState::explainProtection(FileNode& node) {
    setProtectedItem(
        ProtectedItem{QUuid::createUuid(), std::string(node.name()), classifyForTray(node)});
}

void TrayState::removeEntries(const std::function<bool(const FileNode& entry)>& drop) {
    tray_.removeEntries(drop);
    emit trayChanged();
}

void TrayState::prune(const RemovedNodes& removed) {
    tray_.prune(removed);
    emit trayChanged();
}

}  // namespace velmora
