/*
 * Tests for NavigationBar share a Bar fixture that owns one bar, resizes it to 168 x 700 and
 * clears the process-wide router before each test, so route history from one test never reaches
 * the next. The add helper sends every push button through addItem with a HOME icon and the key as
 * its caption. selectedKeys reads the isSelected flag of each entry in bar.items, and layOut shows
 * the bar and drains pending events so that child geometry is settled before any position is read.
 * The tests cover unknown and duplicate keys, section placement and order, selection on click,
 * custom widgets, removal, and how font and selected-text settings reach the rows.
 */
#include "kit/fluent/RouteKeyError.h"
#include "kit/fluent/Router.h"
#include "kit/navigation/NavigationBar.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using fluent::NavigationItemPosition;

namespace {

class Bar : public ::testing::Test
{
protected:
    // The router is global, and RemoveWidget pushes keys into it, so clearing here keeps each
    // test's routeKeys independent.
    void SetUp() override
    {
        bar.resize(168, 700);  // as wide as its rows and margins
        fluent::qrouter().clear();
    }

    // The defaults give a selectable TOP row with no callback. Tests depend on the returned
    // pointer being nullptr when the key is already taken.
    NavigationBarPushButton *add(const QString &key, NavigationBar::Callback onClick = {}, bool selectable = true,
                                 NavigationItemPosition position = NavigationItemPosition::TOP)
    {
        return bar.addItem(key, fluent::FluentIcon::HOME, key, std::move(onClick), selectable, {}, position);
    }

    // The result follows the order in which bar.items holds its entries, not the on-screen order.
    QStringList selectedKeys() const
    {
        QStringList keys;
        for (const auto &[key, item] : bar.items) {
            if (item->isSelected)
                keys << key;
        }
        return keys;
    }

    // Child positions are only reliable after the bar is shown and its queued layout events are
    // processed, so SectionsAndOrder calls this before reading any x or y.
    void layOut()
    {
        bar.show();
        QCoreApplication::processEvents();
    }

    NavigationBar bar;
};

// A navigation item that is not a push button.
class PlainItem : public fluent::NavigationWidget
{
public:
    // The fixed 160 x 20 size gives the layout a definite row height.
    // SetCurrentItemReachesCustomItems shows that an item built with true can be selected.
    PlainItem() : fluent::NavigationWidget(true) { setFixedSize(160, 20); }
};

}  // namespace

// A bare NavigationBar is 48 px wide; the fixture's bar differs only because SetUp resized it.
// Looking up an unknown key throws RouteKeyError, whose message wraps the key in backticks,
// instead of returning null.
TEST_F(Bar, NewBarIsEmptyAndUnknownKeysFail)
{
    EXPECT_TRUE(bar.buttons().isEmpty());
    EXPECT_EQ(NavigationBar().width(), 48);
    EXPECT_TRUE(bar.testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(bar.scrollWidget->objectName(), QStringLiteral("scrollWidget"));
    EXPECT_EQ(bar.scrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(bar.scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    try {
        bar.widget(QStringLiteral("help"));
        FAIL() << "no error";
    } catch (const fluent::RouteKeyError &e) {
        EXPECT_STREQ(e.what(), "`help` is illegal.");
    }
}

// A second registration under a taken key is refused by both routes. addItem returns nullptr, and
// addWidget leaves the widget without a parent, so the test must delete it itself. The click
// counters confirm that only the first callback is wired.
TEST_F(Bar, DuplicateKeyKeepsTheFirstItem)
{
    int first = 0, second = 0;
    NavigationBarPushButton *a = add(QStringLiteral("home"), [&] { ++first; });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(add(QStringLiteral("home"), [&] { ++second; }), nullptr);
    auto *custom = new PlainItem;
    bar.addWidget(QStringLiteral("home"), custom, [&] { ++second; });
    EXPECT_EQ(custom->parent(), nullptr) << "a refused widget is not adopted";
    delete custom;

    EXPECT_EQ(bar.items.size(), 1);
    EXPECT_EQ(bar.widget(QStringLiteral("home")), a);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(a->property("routeKey").toString(), QStringLiteral("home"));
}

// Worked numbers: rows are 58 px tall and 4 px apart, so a sits 62 px below first; the top margin
// is 5 and the left margin is 4. insertItem(0, ...) puts first at the top on screen, yet buttons()
// lists it after c, so buttons() follows registration order rather than position.
TEST_F(Bar, SectionsAndOrder)
{
    NavigationBarPushButton *a = add(QStringLiteral("a"));
    NavigationBarPushButton *b = add(QStringLiteral("b"));
    NavigationBarPushButton *c = add(QStringLiteral("c"));
    NavigationBarPushButton *first = bar.insertItem(0, QStringLiteral("first"), fluent::FluentIcon::INFO,
                                                    QStringLiteral("first"));
    NavigationBarPushButton *s = add(QStringLiteral("s"), {}, true, NavigationItemPosition::SCROLL);
    NavigationBarPushButton *low1 = add(QStringLiteral("low1"), {}, false, NavigationItemPosition::BOTTOM);
    NavigationBarPushButton *low2 = add(QStringLiteral("low2"), {}, false, NavigationItemPosition::BOTTOM);
    layOut();

    EXPECT_LT(first->y(), a->y());
    EXPECT_LT(a->y(), b->y());
    EXPECT_LT(b->y(), c->y());
    EXPECT_EQ(a->y() - first->y(), 58 + 4) << "rows 4 px apart";
    EXPECT_EQ(first->y(), 5) << "top margin";
    EXPECT_EQ(a->x(), 4);

    // SCROLL items are parented to scrollWidget inside scrollArea, while TOP and BOTTOM items stay
    // direct children of the bar.
    EXPECT_EQ(s->parentWidget(), bar.scrollWidget);
    EXPECT_TRUE(bar.scrollArea->isAncestorOf(s));
    EXPECT_EQ(a->parentWidget(), &bar);
    EXPECT_EQ(low1->parentWidget(), &bar);

    EXPECT_LT(low1->y(), low2->y());
    // geometry().bottom() is inclusive, hence height - 1, and the extra 5 is a bottom margin that
    // matches the top one. At height 700, low2's last row is y 694.
    EXPECT_EQ(low2->geometry().bottom(), bar.height() - 1 - 5) << "bottom section at the lower end";
    EXPECT_GT(low1->y(), c->y());

    QStringList order;
    for (fluent::NavigationPushButton *button : bar.buttons())
        order << button->property("routeKey").toString();
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "first", "s", "low1", "low2"}));
}

// b's callback records the selection while it runs and finds b already selected, so selection
// happens before the user callback. A row that is not selectable runs its callback and leaves the
// current selection unchanged.
TEST_F(Bar, ClickSelectsBeforeTheCallback)
{
    QStringList seenByCallback;
    NavigationBarPushButton *a = add(QStringLiteral("a"));
    NavigationBarPushButton *b = add(QStringLiteral("b"), [&] { seenByCallback = selectedKeys(); });
    int actions = 0;
    NavigationBarPushButton *about = add(QStringLiteral("about"), [&] { ++actions; }, false,
                                         NavigationItemPosition::BOTTOM);
    bar.setCurrentItem(QStringLiteral("a"));
    EXPECT_EQ(selectedKeys(), QStringList{"a"});

    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(seenByCallback, QStringList{"b"});
    EXPECT_EQ(selectedKeys(), QStringList{"b"});

    QTest::mouseClick(about, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(selectedKeys(), QStringList{"b"}) << "a row that is not selectable keeps the selection";

    // setCurrentItem ignores an unknown key quietly, unlike widget(), which throws for one.
    bar.setCurrentItem(QStringLiteral("page_detail_main"));
    EXPECT_EQ(selectedKeys(), QStringList{"b"}) << "unknown keys are ignored";
    EXPECT_FALSE(a->isSelected);
}

// addWidget adopts the custom widget, and setCurrentItem reaches it through bar.items. buttons()
// counts only push buttons, so the custom item is left out.
TEST_F(Bar, SetCurrentItemReachesCustomItems)
{
    add(QStringLiteral("a"));
    auto *custom = new PlainItem;
    bar.addWidget(QStringLiteral("custom"), custom);
    EXPECT_EQ(custom->parentWidget(), &bar);
    bar.setCurrentItem(QStringLiteral("custom"));
    EXPECT_EQ(selectedKeys(), QStringList{"custom"});
    EXPECT_EQ(bar.buttons().size(), 1) << "custom items are not push buttons";
}

// The router history a then b is built over a stacked widget whose page is named b, so removing
// key b must also remove it from the router. Removing an unknown key changes neither the router
// nor the items.
TEST_F(Bar, RemoveWidget)
{
    add(QStringLiteral("a"));
    QPointer<NavigationBarPushButton> b = add(QStringLiteral("b"));
    auto *stack = new QStackedWidget(&bar);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("b"));
    stack->addWidget(page);
    fluent::qrouter().push(stack, QStringLiteral("a"));
    fluent::qrouter().push(stack, QStringLiteral("b"));
    bar.setCurrentItem(QStringLiteral("b"));

    bar.removeWidget(QStringLiteral("nothing"));
    EXPECT_EQ(fluent::qrouter().routeKeys(), (QStringList{"a", "b"}));
    EXPECT_EQ(bar.items.size(), 2);

    bar.removeWidget(QStringLiteral("b"));
    EXPECT_TRUE(selectedKeys().isEmpty()) << "nothing selected in its place";
    EXPECT_EQ(fluent::qrouter().routeKeys(), QStringList{"a"});
    EXPECT_THROW(bar.widget(QStringLiteral("b")), fluent::RouteKeyError);
    // The removed button is only destroyed once deferred-delete events are delivered, which is why
    // the QPointer is checked after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());

    // A freed key can be registered again, and the new entry is appended at the end of bar.items.
    EXPECT_NE(add(QStringLiteral("b")), nullptr) << "the key is free again";
    EXPECT_EQ(bar.items.last().first, QStringLiteral("b"));
}

// Only push button a is checked against the bar's new pixel size. The two setSelectedTextVisible
// calls show the setting reaches the row in both directions.
TEST_F(Bar, FontAndSelectedTextReachOnlyPushButtons)
{
    NavigationBarPushButton *a = add(QStringLiteral("a"));
    auto *custom = new PlainItem;
    bar.addWidget(QStringLiteral("custom"), custom);
    QFont font = bar.font();
    font.setPixelSize(20);
    bar.setFont(font);
    EXPECT_EQ(bar.font().pixelSize(), 20);
    EXPECT_EQ(a->font().pixelSize(), 20);

    bar.setSelectedTextVisible(false);
    EXPECT_FALSE(a->isSelectedTextVisible());
    bar.setSelectedTextVisible(true);
    EXPECT_TRUE(a->isSelectedTextVisible());
}
