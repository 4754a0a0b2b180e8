#pragma once

#include <functional>
#include <map>
#include <set>

#include <QPointer>
#include <QString>
#include <QWidget>

class QBoxLayout;

namespace velmora {

// The rows of a box layout, each under a key of what it shows (a tool, a volume's path, a
// recent location), updated in place: a refresh lists the keys in their new order, and a row
// whose key is still listed keeps its widget, so its hover, press, focus and any menu it opened
// live on; a new key gets a new widget, and a key no longer listed loses its widget. Whatever
// else the layout holds (a stretch at the end) stays after the rows. Tab walks the rows in their
// order in the layout.
//
// A refresh is one pass: `row` for every key in order, then `finish`.
class KeyedRows {
  public:
    explicit KeyedRows(QBoxLayout* layout);

    // The row under `key`, made by `make` when there is none, placed next in this pass.
    QWidget* row(const QString& key, const std::function<QWidget*()>& make);
    template <typename Widget, typename Make>
    Widget* row(const QString& key, Make make) {
        return static_cast<Widget*>(row(key, std::function<QWidget*()>(make)));
    }
    // Removes the rows this pass did not name and starts the next pass.
    void finish();

    // The row under `key` now, or null.
    QWidget* find(const QString& key) const;

  private:
    QBoxLayout* layout_;
    std::map<QString, QPointer<QWidget>> rows_;
    std::set<QString> named_;
    int next_ = 0;
};

}  // namespace velmora
