#include "kit/kept_focus.hpp"

#include <QApplication>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

namespace velmora {

namespace {

// How far along the Tab order a lost control's stand-ins are looked for, each way.
constexpr int candidatesEachWay = 48;

constexpr const char* focusKeyProperty = "velmoraFocusKey";
// Between a step's name and its key or place: no object or class name holds it.
constexpr QChar stepMark(0x1f);

QString nameOf(const QObject& object) {
    return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className())
                                         : object.objectName();
}

QString focusKeyOf(const QObject& object) {
    return object.property(focusKeyProperty).toString();
}

// A step of a place: the name, then `k` and the item key, or `o` and the place among the
// siblings of that name that have no key.
QString keyStep(const QString& name, const QString& key) {
    return name + stepMark + QLatin1Char('k') + key;
}

QString ordinalStep(const QString& name, int ordinal) {
    return name + stepMark + QLatin1Char('o') + QString::number(ordinal);
}

}  // namespace

bool takesTab(const QWidget& widget, const QWidget& scope) {
    if (!widget.isEnabled() || (widget.focusPolicy() & Qt::TabFocus) == 0) {
        return false;
    }
    // A control the change hid on purpose is no place for the focus; one made under a shown
    // parent is hidden only until its layout shows it.
    for (const QWidget* w = &widget; w != nullptr && w != &scope; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
    }
    return true;
}

namespace {

// Made under a shown parent, a control shows once its layout gets round to it; the focus is
// wanted on it now.
void showMadeParents(QWidget& control, const QWidget& scope) {
    for (QWidget* w = &control; w != nullptr && w != &scope; w = w->parentWidget()) {
        if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            w->show();
        }
    }
}

}  // namespace

void setFocusKey(QWidget& control, const QString& key) {
    control.setProperty(focusKeyProperty, key);
}

int keptRow(std::span<const void* const> before, int current, std::span<const void* const> after) {
    if (after.empty() || current < 0) {
        return -1;
    }
    const auto fallback = std::min(current, static_cast<int>(after.size()) - 1);
    if (static_cast<std::size_t>(current) >= before.size()) {
        return fallback;
    }
    std::unordered_map<const void*, int> rowOf;
    rowOf.reserve(after.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != nullptr) {
            rowOf.emplace(after[i], static_cast<int>(i));
        }
    }
    const auto found = [&](std::size_t index) -> int {
        const void* key = before[index];
        if (key == nullptr) {
            return -1;
        }
        const auto at = rowOf.find(key);
        return at == rowOf.end() ? -1 : at->second;
    };
    const auto from = static_cast<std::size_t>(current);
    for (std::size_t i = from; i < before.size(); ++i) {
        if (const int row = found(i); row >= 0) {
            return row;
        }
    }
    for (std::size_t i = from; i-- > 0;) {
        if (const int row = found(i); row >= 0) {
            return row;
        }
    }
    // Rows named by their items, none of them left: a listing of other things starts at its top.
    const bool keyed =
        std::any_of(before.begin(), before.end(), [](const void* key) { return key != nullptr; });
    return keyed ? 0 : fallback;
}

QStringList KeptFocus::placeOf(const QWidget& scope, const QWidget& widget) {
    QStringList place;
    for (const QWidget* w = &widget; w != &scope; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr || w->isWindow()) {
            return {};
        }
        const QString name = nameOf(*w);
        if (const QString key = focusKeyOf(*w); !key.isEmpty()) {
            place.prepend(keyStep(name, key));
            continue;
        }
        int ordinal = 0;
        for (const QObject* sibling : parent->children()) {
            if (sibling == w) {
                break;
            }
            if (sibling->isWidgetType() && nameOf(*sibling) == name &&
                focusKeyOf(*sibling).isEmpty()) {
                ++ordinal;
            }
        }
        place.prepend(ordinalStep(name, ordinal));
    }
    return place;
}

QWidget* KeptFocus::widgetAt(QWidget& scope, const QStringList& place) {
    QWidget* at = &scope;
    for (const QString& step : place) {
        const qsizetype mark = step.indexOf(stepMark);
        const QString name = step.left(mark);
        const bool keyed = step.at(mark + 1) == QLatin1Char('k');
        const QString key = keyed ? step.mid(mark + 2) : QString();
        int ordinal = keyed ? 0 : step.mid(mark + 2).toInt();
        QWidget* next = nullptr;
        for (QObject* child : at->children()) {
            if (!child->isWidgetType() || nameOf(*child) != name || focusKeyOf(*child) != key) {
                continue;
            }
            if (keyed || ordinal-- == 0) {
                next = static_cast<QWidget*>(child);
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

void focusFirstStop(QWidget& scope) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && (focused == &scope || scope.isAncestorOf(focused))) {
        return;
    }
    QWidget& window = *scope.window();
    QWidget* stop = nullptr;
    // A scrolling pane is the stop only when no control comes after it: it scrolls for the
    // keyboard where nothing else can.
    QWidget* pane = nullptr;
    // The whole chain: a control moved out of the scope (a toolbar into the window's) leaves the
    // scope's controls apart in it.
    QWidget* next = &scope;
    do {
        if ((next == &scope || scope.isAncestorOf(next)) && next->window() == &window &&
            takesTab(*next, window)) {
            if (qobject_cast<QScrollArea*>(next) == nullptr) {
                stop = next;
                break;
            }
            pane = pane != nullptr ? pane : next;
        }
        next = next->nextInFocusChain();
    } while (next != &scope);
    stop = stop != nullptr ? stop : pane;
    if (stop == nullptr) {
        return;
    }
    if (window.isVisible()) {
        showMadeParents(*stop, window);
    }
    stop->setFocus(Qt::TabFocusReason);
}

KeptFocus::KeptFocus(QWidget& scope) : scope_(&scope), window_(scope.window()) {
    QWidget* focus = window_->focusWidget();
    if (focus == nullptr || !scope.isAncestorOf(focus)) {
        return;
    }
    focused_ = focus;
    candidates_.push_back(placeOf(scope, *focus));
    if (const auto* list = dynamic_cast<const KeyedList*>(focus)) {
        rowKeys_ = list->rowKeys();
        currentRow_ = list->keyedCurrentRow();
    }
    // The stand-ins: the controls after the focused one in Tab order, then those before it.
    for (QWidget* (QWidget::*step)() const :
         {&QWidget::nextInFocusChain, &QWidget::previousInFocusChain}) {
        int found = 0;
        for (QWidget* w = (focus->*step)(); w != focus && found < candidatesEachWay;
             w = (w->*step)()) {
            if (scope.isAncestorOf(w) && takesTab(*w, scope)) {
                candidates_.push_back(placeOf(scope, *w));
                ++found;
            }
        }
    }
    // When nothing of the scope is left to take the focus, the control after it does.
    for (QWidget* w = focus->nextInFocusChain(); w != focus; w = w->nextInFocusChain()) {
        if (!scope.isAncestorOf(w) && w->window() == window_ && takesTab(*w, *window_)) {
            after_ = w;
            break;
        }
    }
}

KeptFocus::~KeptFocus() {
    if (scope_ != nullptr && !candidates_.empty()) {
        restore();
    }
}

void KeptFocus::restore() {
    QWidget* now = window_->focusWidget();
    QWidget* target = nullptr;
    bool same = false;
    if (focused_ != nullptr && now == focused_) {
        target = focused_;
        same = true;
    } else {
        for (std::size_t i = 0; i < candidates_.size() && target == nullptr; ++i) {
            QWidget* found = widgetAt(*scope_, candidates_[i]);
            if (found != nullptr && takesTab(*found, *scope_)) {
                target = found;
                same = i == 0;
            }
        }
    }
    if (target == nullptr) {
        if (now == nullptr && after_ != nullptr && takesTab(*after_, *window_)) {
            after_->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (auto* list = dynamic_cast<KeyedList*>(target); list != nullptr && same) {
        const std::vector<const void*> keys = list->rowKeys();
        const int row = keptRow(rowKeys_, currentRow_, keys);
        if (row != list->keyedCurrentRow()) {
            list->setKeyedCurrentRow(row);
        }
    }
    if (target == now) {
        return;
    }
    showMadeParents(*target, *scope_);
    target->setFocus(Qt::OtherFocusReason);
    // The new content is laid out on the next turn; only then is there a place to scroll to.
    QTimer::singleShot(0, target, [target = QPointer<QWidget>(target)] {
        for (QWidget* w = target != nullptr ? target->parentWidget() : nullptr; w != nullptr;
             w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(target);
                return;
            }
        }
    });
}

}  // namespace velmora
