/*
 * Holds guarded pointers to windows it does not own. Qt nulls a QPointer once its window is
 * destroyed, and adding or reading first drops the nulled entries.
 */
#include "shell/window_list.hpp"

#include <algorithm>

namespace velmora {

void WindowList::add(QMainWindow* window) {
    prune();
    windows_.emplace_back(window);
}

void WindowList::activated(QMainWindow* window) {
    active_ = window;
}

void WindowList::prune() const {
    std::erase_if(windows_, [](const QPointer<QMainWindow>& w) { return w.isNull(); });
}

std::vector<QMainWindow*> WindowList::windows() const {
    prune();
    std::vector<QMainWindow*> open;
    for (const auto& window : windows_) {
        open.push_back(window.data());
    }
    return open;
}

QMainWindow* WindowList::mostRecentlyActive() const {
    prune();
    // Destroying the active window nulls this too; the last opened one then answers.
    if (!active_.isNull()) {
        return active_.data();
    }
    return windows_.empty() ? nullptr : windows_.back().data();
}

}  // namespace velmora
