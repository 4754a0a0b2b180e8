#pragma once

#include <vector>

#include <QMainWindow>
#include <QObject>
#include <QPointer>

namespace velmora {

// The program's main windows in the order they were opened (the first main window first) and
// which of them was active last. Alerts and sheets go to that one only, never to each.
class WindowList : public QObject {
  public:
    using QObject::QObject;

    void add(QMainWindow* window);
    // Marks `window` as the most recently active main window.
    void activated(QMainWindow* window);

    // The open main windows, first opened first.
    std::vector<QMainWindow*> windows() const;
    // The main window active most recently; the last opened one when none was activated yet;
    // null when none is open.
    QMainWindow* mostRecentlyActive() const;

  private:
    void prune() const;

    mutable std::vector<QPointer<QMainWindow>> windows_;
    QPointer<QMainWindow> active_;
};

}  // namespace velmora
