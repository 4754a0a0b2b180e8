#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "kit/coalesced_refresh.hpp"
#include "kit/keyed_rows.hpp"
#include "kit/tab_order.hpp"

namespace velmora {
namespace {

class Announcer : public QObject {
    Q_OBJECT

  signals:
    void first();
    void second();
};

TEST(CoalescedRefresh, RunsOnceOnTheNextTurnHoweverOftenItWasAskedFor) {
    Announcer announcer;
    int runs = 0;
    CoalescedRefresh refresh([&] { ++runs; });
    refresh.follow(&announcer, &Announcer::first, &Announcer::second);
    emit announcer.first();
    emit announcer.second();
    refresh.request();
    EXPECT_EQ(runs, 0) << "never during the announcement";
    EXPECT_TRUE(refresh.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(refresh.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // Run at once or forgotten, a pending refresh does not run again on the next turn.
    emit announcer.first();
    refresh.runNow();
    EXPECT_EQ(runs, 2);
    emit announcer.second();
    refresh.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST(CoalescedRefresh, NeverRunsOnceItsOwnerIsGone) {
    Announcer announcer;
    int runs = 0;
    {
        CoalescedRefresh refresh([&] { ++runs; });
        refresh.follow(&announcer, &Announcer::first);
        emit announcer.first();
    }
    emit announcer.first();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

// The rows of a refresh in order, as the layout holds them.
std::vector<QString> shown(const QVBoxLayout& layout) {
    std::vector<QString> texts;
    for (int i = 0; i < layout.count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(layout.itemAt(i)->widget())) {
            texts.push_back(label->text());
        }
    }
    return texts;
}

TEST(KeyedRows, KeepsTheWidgetsOfKeysStillListedInTheirNewOrder) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    KeyedRows rows(layout);
    layout->addStretch(1);
    int made = 0;
    const auto pass = [&](const std::vector<QString>& keys) {
        for (const QString& key : keys) {
            auto* label = rows.row<QLabel>(key, [&] {
                ++made;
                return new QLabel(&host);
            });
            label->setText(key);
        }
        rows.finish();
    };
    pass({"a", "b", "c"});
    EXPECT_EQ(made, 3);
    const QPointer<QWidget> a = rows.find("a");
    const QPointer<QWidget> b = rows.find("b");
    const QPointer<QWidget> c = rows.find("c");

    pass({"c", "a", "d"});
    EXPECT_EQ(made, 4) << "only the new key makes a widget";
    EXPECT_EQ(shown(*layout), (std::vector<QString>{"c", "a", "d"}));
    EXPECT_EQ(rows.find("a"), a.data());
    EXPECT_EQ(rows.find("c"), c.data());
    EXPECT_TRUE(b.isNull()) << "a key no longer listed loses its widget";
    EXPECT_EQ(rows.find("b"), nullptr);
    EXPECT_NE(layout->itemAt(layout->count() - 1)->spacerItem(), nullptr)
        << "the stretch stays last";

    pass({"a", "a"});
    EXPECT_EQ(shown(*layout), (std::vector<QString>{"a", "a"})) << "a key twice is two rows";

    pass({});
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(shown(*layout).empty());
}

// Where the widget to come before ends the window's focus chain (the newest one), Qt's own call
// leaves the chain as it was; the kit's puts the pair in order from anywhere in the chain.
TEST(TabOrder, PutsOneWidgetAfterAnotherWhereverTheyStand) {
    struct Case {
        const char* first;
        const char* second;
        std::vector<QString> order;
    };
    const Case cases[] = {
        {"r", "p", {"q", "r", "p"}},  // the first ends the chain
        {"r", "q", {"p", "r", "q"}},  // and comes right after the second
        {"q", "p", {"q", "p", "r"}}, {"p", "r", {"p", "r", "q"}},
        {"p", "q", {"p", "q", "r"}},  // already in order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
        QWidget host;
        for (const char* name : {"p", "q", "r"}) {
            auto* button = new QPushButton(&host);
            button->setObjectName(QString::fromLatin1(name));
        }
        tabAfter(*host.findChild<QWidget*>(c.first), *host.findChild<QWidget*>(c.second));
        std::vector<QString> order;
        for (QWidget* at = host.nextInFocusChain(); at != &host; at = at->nextInFocusChain()) {
            order.push_back(at->objectName());
        }
        EXPECT_EQ(order, c.order);
    }
}

// Rows made later above rows made earlier (the tools a scan adds over the volumes) still take
// their places in Tab's order: Tab walks the rows as they stand, top to bottom.
TEST(KeyedRows, TabWalksTheRowsInTheirOrderWhenTheyWereMade) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    KeyedRows rows(layout);
    layout->addStretch(1);
    const auto pass = [&](const std::vector<QString>& keys) {
        for (const QString& key : keys) {
            auto* button = rows.row<QPushButton>(key, [&] { return new QPushButton(&host); });
            button->setObjectName(key);
            button->setFocusPolicy(Qt::TabFocus);
        }
        rows.finish();
    };
    pass({"c", "d"});
    pass({"a", "b", "c", "d"});
    std::vector<QString> walked;
    QWidget* at = rows.find("a");
    for (int i = 0; i < 4; ++i) {
        walked.push_back(at->objectName());
        at = at->nextInFocusChain();
    }
    EXPECT_EQ(walked, (std::vector<QString>{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace velmora

#include "refresh_test.moc"
