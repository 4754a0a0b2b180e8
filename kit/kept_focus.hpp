#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <span>
#include <vector>

namespace velmora {

// A list whose rows the keyboard walks with a current row, each row standing for one item. A
// refresh that replaces its rows keeps the current row on the same item through these.
class KeyedList {
  public:
    KeyedList() = default;
    KeyedList(const KeyedList&) = delete;
    KeyedList& operator=(const KeyedList&) = delete;
    virtual ~KeyedList() = default;

    // The item each row stands for, by identity, top to bottom; null where a row has none.
    virtual std::vector<const void*> rowKeys() const = 0;
    // The row the keyboard acts on, or -1.
    virtual int keyedCurrentRow() const = 0;
    virtual void setKeyedCurrentRow(int row) = 0;
};

// The row to make current once rows `before`, whose row `current` was current, became `after`:
// the row of the same item while it is still listed; else the row of the first item after it
// that still is (the next row, when the current one went); else of the nearest one before it;
// else the first row, when none of the items is left (a listing of other things), or `current`
// within the new rows when rows have no keys. -1 when `after` is empty or nothing was current.
int keptRow(std::span<const void* const> before, int current, std::span<const void* const> after);

// Names `control` by the item it stands for (a path, a node), for `KeptFocus`: among its siblings
// it is found again by this key, not by its place, so a change that adds, removes or reorders the
// items finds the same item's control. Controls and rows made per item carry one.
void setFocusKey(QWidget& control, const QString& key);

// The keyboard's place in `scope` over a change that remakes its content: made before the change,
// it notes the control that has the focus (when it lies in `scope`) and the controls after and
// before it in the Tab order, each by the item keys (`setFocusKey`) of it and its parents, and
// where there is none by its place among its parent's children of the same name;
// at its end it gives the focus back to the first of them that exists again and takes the focus,
// scrolls it into view, and keeps its current row (`keptRow`) when it is a `KeyedList`; when
// none is left, the first control after the scope takes the focus. A control that survived the
// change with the focus keeps it. Nothing happens when the focus was elsewhere,
// or when it has meanwhile gone to another window (a dialog the change opened).
class KeptFocus {
  public:
    explicit KeptFocus(QWidget& scope);
    KeptFocus(const KeptFocus&) = delete;
    KeptFocus& operator=(const KeptFocus&) = delete;
    ~KeptFocus();

    // Where a control sits below `scope`: one step per widget from the scope down, each step the
    // widget's name (its object name, else its class) and its item key, or without one its place
    // among its siblings of that name that have none. Empty for a widget outside `scope`.
    static QStringList placeOf(const QWidget& scope, const QWidget& widget);
    // The widget at `place` below `scope`, or null.
    static QWidget* widgetAt(QWidget& scope, const QStringList& place);

  private:
    void restore();

    QPointer<QWidget> scope_;
    QPointer<QWidget> focused_;
    QWidget* window_ = nullptr;
    // The focused control first, then the ones after it in the Tab order, then those before it
    // (nearest first).
    std::vector<QStringList> candidates_;
    // The first control after the scope in Tab order, for a change that leaves none in it.
    QPointer<QWidget> after_;
    std::vector<const void*> rowKeys_;
    int currentRow_ = -1;
};

// Gives the focus to the first control in `scope` that Tab stops at, unless the focus is in
// `scope` already: where a whole screen took the place of the one that held the focus. The scope
// need not be shown yet: its window then gives that control the focus when it is.
void focusFirstStop(QWidget& scope);

// Whether Tab stops at `widget` where it now is below `scope`: it takes Tab, is enabled and
// neither it nor a parent up to `scope` was hidden.
bool takesTab(const QWidget& widget, const QWidget& scope);

}  // namespace velmora
