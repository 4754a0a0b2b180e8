#include "kit/keyed_rows.hpp"

#include <QBoxLayout>

#include "kit/kept_focus.hpp"
#include "kit/tab_order.hpp"

namespace velmora {

KeyedRows::KeyedRows(QBoxLayout* layout) : layout_(layout) {}

QWidget* KeyedRows::row(const QString& key, const std::function<QWidget*()>& make) {
    // A key named twice in one pass (two rows of the same thing) still gets a row of its own.
    QString unique = key;
    for (int n = 2; named_.contains(unique); ++n) {
        unique = key + QLatin1Char('#') + QString::number(n);
    }
    QPointer<QWidget>& kept = rows_[unique];
    if (kept == nullptr) {
        kept = make();
        setFocusKey(*kept, unique);
    }
    named_.insert(unique);
    QWidget* widget = kept;
    // Moved only when it is out of place, so a row that stays where it was is not touched.
    if (layout_->indexOf(widget) != next_) {
        layout_->removeWidget(widget);
        layout_->insertWidget(next_, widget);
    }
    ++next_;
    return widget;
}

void KeyedRows::finish() {
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (named_.contains(it->first)) {
            ++it;
            continue;
        }
        if (QWidget* gone = it->second) {
            layout_->removeWidget(gone);
            delete gone;
        }
        it = rows_.erase(it);
    }
    named_.clear();
    next_ = 0;
    // Tab walks the rows in their order on screen, not in the order they were made in.
    QWidget* previous = nullptr;
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* widget = layout_->itemAt(i)->widget();
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            tabAfter(*previous, *widget);
        }
        previous = widget;
    }
}

QWidget* KeyedRows::find(const QString& key) const {
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : it->second.data();
}

}  // namespace velmora
