// SPDX-License-Identifier: MIT
#include "core/observable.h"
#include "core/running.h"
#include "support/list_change_text.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

// Pins down when subscribers of a value or a list are called, what a list tells about a change,
// and when a started object is closed. The list cases are functions carried as test data: each
// runs on the list 1 to 5 while a copy follows by the told changes alone. For starting and
// closing, Probe writes its events to a vector owned by the test, so their order can still be read
// after the probes are gone.
struct Probe : Controller {
    explicit Probe(std::vector<QString>* events, QString name)
        : events(events)
        , name(std::move(name)) {}
    void onInit() override { events->push_back(name + ":init"); }
    void onClose() override { events->push_back(name + ":close"); }
    // Not owned: the vector has to outlive the probe, because onClose still writes to it while the
    // probe is going away.
    std::vector<QString>* events;
    QString name;
};

using ListOperation = std::function<void(ObservableList<int>&)>;

} // namespace

// Lets QTest carry the function as a column value. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace and before the first use as a column.
Q_DECLARE_METATYPE(ListOperation)

class TestObservableRunning : public QObject {
    Q_OBJECT

private slots:
    void firstAssignmentAlwaysNotifies_data() {
        QTest::addColumn<QList<int>>("assignments");
        QTest::addColumn<int>("notifications");
        // The observable already holds 0, and set(0) is still told: the first assignment counts as
        // news whatever it brings.
        QTest::newRow("initial value once") << QList<int>{0} << 1;
        QTest::newRow("same value twice") << QList<int>{5, 5} << 1;
        QTest::newRow("initial then same") << QList<int>{0, 0, 0} << 1;
        // A value is compared with the current one, not with earlier ones, so going back to 1 is
        // told again.
        QTest::newRow("changes") << QList<int>{1, 2, 1} << 3;
        QTest::newRow("change then repeat") << QList<int>{1, 1, 2, 2} << 2;
    }
    void firstAssignmentAlwaysNotifies() {
        QFETCH(QList<int>, assignments);
        QFETCH(int, notifications);
        Observable<int> value(0);
        int seen = 0;
        auto sub = value.subscribe([&](const int&) { ++seen; });
        for (int v : assignments)
            value.set(v);
        QCOMPARE(seen, notifications);
    }

    void subscriberRunsInsideAssignmentAndSeesNewValue() {
        Observable<QString> text;
        QString inside;
        // The left half is the value handed over, the right half the one read back. "a|a" right
        // after set() shows both that the callback ran before set() returned and that the value
        // was stored first.
        auto sub = text.subscribe([&](const QString& v) { inside = v + "|" + text.value(); });
        text.set("a");
        QCOMPARE(inside, QString("a|a"));
    }

    void subscribingDoesNotCallBack() {
        Observable<int> value(3);
        // Assigned before anyone subscribes, to show that a late subscriber is not given the value
        // that is already there.
        value.set(4);
        int seen = 0;
        auto sub = value.subscribe([&](const int&) { ++seen; });
        QCOMPARE(seen, 0);
    }

    void subscriptionEndsWithItsHandle() {
        Observable<int> value;
        int seen = 0;
        {
            // The subscription lasts as long as this handle: set(1) inside the block is seen,
            // set(2) after it is not.
            auto sub = value.subscribe([&](const int&) { ++seen; });
            value.set(1);
        }
        value.set(2);
        QCOMPARE(seen, 1);
    }

    void subscriberMayCancelAnotherDuringNotification() {
        Observable<int> value;
        Subscription second;
        int secondSeen = 0;
        // The first subscriber is called first and drops the second before its turn. The second
        // must then be skipped, although it was subscribed when the round began.
        auto first = value.subscribe([&](const int&) { second.reset(); });
        second = value.subscribe([&](const int&) { ++secondSeen; });
        value.set(1);
        QCOMPARE(secondSeen, 0);
    }

    void handleMayOutliveObservable() {
        Subscription sub;
        {
            Observable<int> value;
            // The handle is moved out of the block, so the observable is destroyed while its
            // subscription is still held.
            sub = value.subscribe([](const int&) {});
        }
        sub.reset(); // must not touch the destroyed observable
        QVERIFY(!sub.active());
    }

    void listNotifiesOnEveryAssignmentAndRefresh() {
        ObservableList<int> list;
        int seen = 0;
        auto sub = list.subscribe([&] { ++seen; });
        list.set({});
        list.set({});
        // Changing items() directly tells nobody until refresh(). The count of 3 is the two set()
        // calls, the second told although the list stays empty, and the refresh.
        list.items().push_back(1);
        list.refresh();
        QCOMPARE(seen, 3);
        QCOMPARE(list.value().size(), std::size_t(1));
    }

    // In the told texts the sign is the kind of change (+ inserted, - removed, ~ replaced),
    // followed by the index and the number of rows; "reset" stands for a change without a range,
    // after which the rows are read anew.
    void listTellsWhatChanged_data() {
        QTest::addColumn<ListOperation>("operation");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QList<int>>("after");
        const auto row = [](const char* name, ListOperation operation, QStringList told,
                            QList<int> after) {
            QTest::newRow(name) << operation << told << after;
        };
        using L = ObservableList<int>;
        row("two inserted before the third",
            [](L& l) {
                l.insert(2, {8, 9});
            },
            {"+2,2"}, {1, 2, 8, 9, 3, 4, 5});
        row("one appended", [](L& l) { l.append(6); }, {"+5,1"}, {1, 2, 3, 4, 5, 6});
        row("the second replaced", [](L& l) { l.replace(1, 7); }, {"~1,1"}, {1, 7, 3, 4, 5});
        row("a range removed", [](L& l) { l.removeRange(1, 2); }, {"-1,2"}, {1, 4, 5});
        // Rows 2, 4 and 5 go, as the runs at index 3 (two rows) and index 1 (one row). Telling the
        // last run first keeps the earlier index true: after "-3,2" the row 2 is still at index 1.
        row("two runs removed, the last first",
            [](L& l) { l.removeIf([](int x) { return x == 2 || x >= 4; }); }, {"-3,2", "-1,1"},
            {1, 3});
        row("read again with a row more",
            [](L& l) {
                // assign() tells only the difference: 1, 2, 3 at the head and 4, 5 at the tail are
                // shared, which leaves one new row at index 3.
                l.assign({1, 2, 3, 9, 4, 5});
            },
            {"+3,1"}, {1, 2, 3, 9, 4, 5});
        row("read again with a row less",
            [](L& l) {
                l.assign({1, 2, 4, 5});
            },
            {"-2,1"}, {1, 2, 4, 5});
        row("read again with a row changed",
            [](L& l) {
                l.assign({1, 2, 7, 4, 5});
            },
            {"~2,1"}, {1, 2, 7, 4, 5});
        row("read again unchanged", [](L& l) { l.assign({1, 2, 3, 4, 5}); }, {}, {1, 2, 3, 4, 5});
        row("read again, three rows become two",
            [](L& l) {
                // Head 1 and tail 5 are shared, so 2, 3, 4 give way to 8, 9. The numbers of rows
                // differ, so it is told as a removal and an insertion, not as one replacement.
                l.assign({1, 8, 9, 5});
            },
            {"-1,3", "+1,2"}, {1, 8, 9, 5});
        row("read again empty", [](L& l) { l.assign({}); }, {"-0,5"}, {});
        row("set anew", [](L& l) { l.set({1}); }, {"reset"}, {1});
        row("changed in place, then refreshed",
            [](L& l) {
                // The list does not see what is done through items(), so refresh() can only tell a
                // reset.
                l.items().push_back(6);
                l.refresh();
            },
            {"reset"}, {1, 2, 3, 4, 5, 6});
    }
    // Each operation is one plain notice, and a copy kept only by the changes told (read from
    // the list as each is told) ends as the list.
    void listTellsWhatChanged() {
        QFETCH(ListOperation, operation);
        QFETCH(QStringList, told);
        QFETCH(QList<int>, after);
        ObservableList<int> list;
        // Filled before anyone subscribes, so that this set() does not show up among the changes
        // or notices counted below.
        list.set({1, 2, 3, 4, 5});
        std::vector<int> copy = list.value();
        QStringList seen;
        int notices = 0;
        auto typed = list.subscribeChanges([&](const ListChange& change) {
            seen << listChangeText(change);
            // Brings the copy along with nothing but the change and the list's rows at this
            // moment; the last argument turns a row into the copy's form, here unchanged. For
            // "-1,3" then "+1,2" the copy goes from 1, 5 to 1, 8, 9, 5.
            applyListChange(copy, change, list.value(), [](int x) { return x; });
        });
        auto plain = list.subscribe([&] { ++notices; });
        operation(list);
        QCOMPARE(seen, told);
        // Plain subscribers hear one notice per operation, even where two changes are told or, for
        // an unchanged assign(), none.
        QCOMPARE(notices, 1);
        QCOMPARE(QList<int>(list.value().begin(), list.value().end()), after);
        QCOMPARE(copy, list.value());
    }

    void runningStartsOnceAndClosesOnceWhenItGoes() {
        std::vector<QString> events;
        {
            Running<Probe> probe(&events, "p");
            QCOMPARE(events, (std::vector<QString>{"p:init"}));
        }
        QCOMPARE(events, (std::vector<QString>{"p:init", "p:close"}));
        Running<Probe> again(&events, "again");
        QCOMPARE(events.back(), QString("again:init"));
    }

    // Members are built in the order they are declared and destroyed in reverse, so the
    // declaration order alone decides who closes first. Swapping state and link would close state
    // while link still runs.
    void membersCloseTheLastStartedFirst() {
        std::vector<QString> events;
        struct Owner {
            explicit Owner(std::vector<QString>* events)
                : state(events, "state")
                , link(events, "link") {}
            Running<Probe> state;
            Running<Probe> link;
        };
        { Owner owner(&events); }
        QCOMPARE(events,
                 (std::vector<QString>{"state:init", "link:init", "link:close", "state:close"}));
    }
};

QTEST_GUILESS_MAIN(TestObservableRunning)
#include "test_observable_running.moc"
