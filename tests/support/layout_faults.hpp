#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QWidget>

#include "kit/surface_style.hpp"

namespace velmora::testing {

// What a person would call broken in a shown window's layout, found from the widgets' own
// geometry: siblings that one layout places over each other, a widget a layout puts (partly)
// outside its parent, a widget squeezed below its minimum, a label or button narrower than its
// text, wrapped text shorter than its lines, and a scroll area that cuts its content sideways.
// Widgets placed by hand (overlays such as a hover card) are left alone, and so are labels that
// cut their own text on purpose (an ignored horizontal size policy) or at a line limit. Cards may
// lay their shadow rooms over each other: only their visible rectangles must stay apart. Every
// fault names the widget by class, object name and text.
class LayoutFaults {
  public:
    static std::vector<std::string> of(const QWidget* root) {
        LayoutFaults faults;
        faults.visit(root);
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            if (shown(widget, root)) {
                faults.visit(widget);
            }
        }
        return faults.found_;
    }

  private:
    static bool shown(const QWidget* widget, const QWidget* root) {
        // Other windows (menus, dialogs) parented here are not part of this window.
        for (const QWidget* w = widget; w != root; w = w->parentWidget()) {
            if (w == nullptr || w->isWindow()) {
                return false;
            }
        }
        return widget->isVisible();
    }

    static std::string name(const QWidget* widget) {
        std::string text = widget->metaObject()->className();
        if (!widget->objectName().isEmpty()) {
            text += " #" + widget->objectName().toStdString();
        }
        QString shownText;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            shownText = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            shownText = button->text();
        }
        if (!shownText.isEmpty()) {
            text += " \"" + shownText.left(60).toStdString() + "\"";
        }
        if (const QWidget* parent = widget->parentWidget()) {
            text += " in " + std::string(parent->metaObject()->className());
            if (!parent->objectName().isEmpty()) {
                text += " #" + parent->objectName().toStdString();
            }
        }
        return text;
    }

    static std::string rect(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    // Where a widget paints in its parent: a card without its shadow room.
    static QRect visibleRect(const QWidget* widget) {
        if (const auto* card = dynamic_cast<const Card*>(widget)) {
            return card->cardRect().toAlignedRect().translated(widget->pos());
        }
        return widget->geometry();
    }

    static void collect(QLayout* layout, std::vector<QLayoutItem*>& items) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() != nullptr) {
                if (item->widget()->isVisible() && !item->widget()->isWindow()) {
                    items.push_back(item);
                }
            } else if (item->layout() != nullptr) {
                collect(item->layout(), items);
            }
        }
    }

    void add(const std::string& fault) { found_.push_back(fault); }

    void visit(const QWidget* widget) {
        checkPlacement(widget);
        checkText(widget);
        if (const auto* scroll = qobject_cast<const QScrollArea*>(widget);
            scroll != nullptr && scroll->widget() != nullptr &&
            scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            // Content wider than the view, beyond its own padding, is cut.
            const QWidget* content = scroll->widget();
            int right = 0;
            for (const QWidget* child :
                 content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->isVisible() && !child->isWindow()) {
                    right = std::max(right, child->geometry().right() + 1);
                }
            }
            if (content->x() + right > scroll->viewport()->width()) {
                add("scroll area cuts its content sideways: " + name(content) + " reaches " +
                    std::to_string(content->x() + right) + " in a view " +
                    std::to_string(scroll->viewport()->width()) + " wide");
            }
        }
    }

    // Siblings a layout (or a splitter) places: apart, inside their parent, never below their
    // minimum.
    void checkPlacement(const QWidget* parent) {
        std::vector<const QWidget*> placed;
        if (const auto* splitter = qobject_cast<const QSplitter*>(parent)) {
            for (int i = 0; i < splitter->count(); ++i) {
                if (splitter->widget(i)->isVisible()) {
                    placed.push_back(splitter->widget(i));
                    checkMinimum(splitter->widget(i),
                                 QWidgetItem(splitter->widget(i)).minimumSize());
                }
            }
        } else if (parent->layout() != nullptr) {
            std::vector<QLayoutItem*> items;
            collect(parent->layout(), items);
            for (QLayoutItem* item : items) {
                placed.push_back(item->widget());
                checkMinimum(item->widget(), item->minimumSize());
            }
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const QRect a = placed[i]->geometry();
            if (!parent->rect().contains(a)) {
                add("outside its parent (" + rect(parent->rect()) + "): " + name(placed[i]) +
                    " at " + rect(a));
            }
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (visibleRect(placed[i]).intersects(visibleRect(placed[j]))) {
                    add("overlap: " + name(placed[i]) + " at " + rect(a) + " and " +
                        name(placed[j]) + " at " + rect(placed[j]->geometry()));
                }
            }
        }
    }

    void checkMinimum(const QWidget* widget, const QSize& minimum) {
        // A widget whose height follows its width wants that height for its lines. A container
        // reports the height its contents prefer, and may be shorter: its children are checked.
        const bool heightFollows = widget->hasHeightForWidth();
        if (widget->width() < minimum.width() ||
            (!heightFollows && widget->height() < minimum.height())) {
            add("squeezed below its minimum " + std::to_string(minimum.width()) + "x" +
                std::to_string(minimum.height()) + ": " + name(widget) + " at " +
                rect(widget->geometry()));
        }
        if (heightFollows && widget->layout() == nullptr &&
            widget->height() < widget->heightForWidth(widget->width())) {
            add("shorter than its lines need (" +
                std::to_string(widget->heightForWidth(widget->width())) + "): " + name(widget) +
                " at " + rect(widget->geometry()));
        }
    }

    void checkText(const QWidget* widget) {
        if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
            return;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty()) {
                return;
            }
            if (label->wordWrap()) {
                if (label->height() < label->heightForWidth(label->width())) {
                    add("wrapped text cut: " + name(label) + " is " +
                        std::to_string(label->height()) + " high, its lines need " +
                        std::to_string(label->heightForWidth(label->width())));
                }
            } else if (label->width() < label->minimumSizeHint().width() ||
                       label->height() < label->minimumSizeHint().height()) {
                add("text cut: " + name(label) + " at " + rect(label->geometry()) + ", needs " +
                    std::to_string(label->minimumSizeHint().width()) + "x" +
                    std::to_string(label->minimumSizeHint().height()));
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (!button->text().isEmpty() &&
                (button->width() < button->sizeHint().width() ||
                 button->height() < button->minimumSizeHint().height())) {
                add("button text cut: " + name(button) + " at " + rect(button->geometry()) +
                    ", needs " + std::to_string(button->sizeHint().width()));
            }
        } else if (const auto* menu = qobject_cast<const QComboBox*>(widget)) {
            if (menu->width() < menu->minimumSizeHint().width()) {
                add("menu cut: " + name(menu) + " at " + rect(menu->geometry()));
            }
        }
    }

    std::vector<std::string> found_;
};

}  // namespace velmora::testing
