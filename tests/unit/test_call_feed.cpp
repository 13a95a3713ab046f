// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "support/engine_fixture.h"
#include "support/list_change_text.h"

#include <QTest>

#include <functional>

namespace {

// The switch has no default label, so compilers can warn when a new kind is not named here. A
// value outside the enum gives an empty name.
QString kindName(CallChange::Kind kind) {
    switch (kind) {
    case CallChange::Kind::Opened:
        return QStringLiteral("opened");
    case CallChange::Kind::Renewed:
        return QStringLiteral("renewed");
    case CallChange::Kind::Taken:
        return QStringLiteral("taken");
    case CallChange::Kind::Closed:
        return QStringLiteral("closed");
    case CallChange::Kind::Reloaded:
        return QStringLiteral("reloaded");
    }
    return {};
}

// "opened 1/1000 x1", "closed 1/1000 x2 by YourName as 1", "reloaded".
QString describe(const CallChange& change) {
    // A change that carries no call, such as a reload, is told by its kind alone.
    QString text = kindName(change.kind);
    if (!change.call)
        return text;
    const Cagri& call = *change.call;
    text += QStringLiteral(" %1/%2 x%3").arg(call.butonkodu(), call.tus()).arg(call.count());
    // Only a closed call has someone who closed it. One closed by Kasa with durum 4 ends in "by
    // Kasa as 4".
    if (!call.isActive())
        text += QStringLiteral(" by %1 as %2").arg(call.onaylayan()).arg(int(call.durum()));
    return text;
}

/** Records what the feed says, and checks the list already shows each change. */
struct FeedRecorder {
    // The callback holds this, so a recorder must stay where it was built and not be copied or
    // moved.
    explicit FeedRecorder(CallController& engine)
        : subscription(engine.callChanges.subscribe([this, &engine](const CallChange& change) {
            seen << describe(change);
            // A disagreement becomes an extra entry, so it makes the comparison with the expected
            // list fail without a check of its own.
            if (change.call && !listAgrees(engine, change))
                seen << QStringLiteral("list disagrees");
        })) {}

    // Calls are compared by pointer, not by content: the change must carry the very object the
    // list holds. A closed call must already be gone from the list when it is told, and any other
    // must be in it.
    static bool listAgrees(const CallController& engine, const CallChange& change) {
        const auto& calls = engine.callList();
        const bool listed = std::find(calls.begin(), calls.end(), change.call) != calls.end();
        return listed == (change.kind != CallChange::Kind::Closed);
    }

    // Declared before the subscription, so that it exists before the first change can arrive and
    // is destroyed after the subscription.
    QStringList seen;
    Subscription subscription;
};

/** Records how callList tells its changes, and checks that a copy kept by them alone agrees. */
struct RowRecorder {
    // The copy is taken before subscribing and is then changed only by what each change says. A
    // change told with the wrong rows, or not told at all, shows up as a difference at the next
    // one told.
    explicit RowRecorder(CallController& engine)
        : copy(engine.callList())
        , subscription(engine.callList.subscribeChanges([this, &engine](const ListChange& change) {
            seen << listChangeText(change);
            applyListChange(copy, change, engine.callList(), std::identity{});
            if (copy != engine.callList())
                seen << QStringLiteral("copy disagrees");
        })) {}

    std::vector<CagriPtr> copy;
    QStringList seen;
    Subscription subscription;
};

// Button 1 has a cancel key, reached by the press "0001", and button 90 cancels in bulk with
// "1000". Button 2 is there to show which calls a cancel leaves alone.
void twoButtons(EngineFixture& f) {
    f.addButton("1", "Bahçe", "Servis", "Hesap", "-", "cancel");
    f.addButton("2", "Salon", "Servis");
    f.addBulkCancelButton("90", "Kasa", "1000");
    f.start();
}

/** What `Recorder` saw while `act` ran on two buttons, with auto-completion after 60 s. */
template <typename Recorder>
QStringList recordWhile(const std::function<void(EngineFixture&)>& act) {
    EngineFixture f;
    twoButtons(f);
    f.settings().selectedOtomatik.set(std::chrono::seconds(60));
    // Built after the set-up, so it records only what act causes, and destroyed before the engine
    // it listens to.
    Recorder recorder(f.engine());
    act(f);
    // An act may leave a failure hook on the shared DatabaseHelper, which would otherwise outlast
    // this engine and reach the next row.
    DatabaseHelper::instance().setFailureHook({});
    return recorder.seen;
}

} // namespace

// One table of actions serves two tests: the first compares what callChanges publishes, call by
// call, the second what callList tells, row by row.
class TestCallFeed : public QObject {
    Q_OBJECT

private slots:
    void everyChangeOfTheOpenCallsIsPublishedOnce_data() {
        QTest::addColumn<std::function<void(EngineFixture&)>>("act");
        QTest::addColumn<QStringList>("expected");
        // Each entry gives a sign, the first row and the number of rows: "+1,1" adds one row at 1,
        // "-0,2" removes two from 0, "~0,1" alters one in place.
        QTest::addColumn<QStringList>("rows"); // as callList tells them
        // The actions below take this by value, because they run after this function has returned.
        // The 2 s after each press keep a later one from counting as a repeat within a second.
        const auto openTwo = [](EngineFixture& f) {
            f.press(1, "1000");
            f.clock.advanceSecs(2);
            f.press(2, "1000");
            f.clock.advanceSecs(2);
        };
        // The second press comes at the same clock time and is dropped; the third, 2 s later,
        // raises the count to 2 and changes the row in place.
        QTest::newRow("a press opens, a second press renews, a repeat within a second is none")
            << std::function<void(EngineFixture&)>([](EngineFixture& f) {
                   f.press(1, "1000");
                   f.press(1, "1000");
                   f.clock.advanceSecs(2);
                   f.press(1, "1000");
               })
            << QStringList{"opened 1/1000 x1", "renewed 1/1000 x2"} << QStringList{"+0,1", "~0,1"};
        QTest::newRow("a tap on the card closes as the staff")
            << std::function<void(EngineFixture&)>([openTwo](EngineFixture& f) {
                   openTwo(f);
                   f.engine().closeCall("2", "1000");
               })
            << QStringList{"opened 1/1000 x1", "opened 2/1000 x1",
                           "closed 2/1000 x1 by YourName as 1"}
            << QStringList{"+0,1", "+1,1", "-1,1"};
        QTest::newRow("the cancel key closes only its own button's calls")
            << std::function<void(EngineFixture&)>([openTwo](EngineFixture& f) {
                   openTwo(f);
                   f.press(1, "0001");
               })
            << QStringList{"opened 1/1000 x1", "opened 2/1000 x1",
                           "closed 1/1000 x1 by YourName as 2"}
            << QStringList{"+0,1", "+1,1", "-0,1"};
        // The feed tells each closed call separately, while the list removes both in one step,
        // "-0,2".
        QTest::newRow("a bulk cancel closes every call")
            << std::function<void(EngineFixture&)>([openTwo](EngineFixture& f) {
                   openTwo(f);
                   f.press(90, "1000");
               })
            << QStringList{"opened 1/1000 x1", "opened 2/1000 x1", "closed 1/1000 x1 by Kasa as 4",
                           "closed 2/1000 x1 by Kasa as 4"}
            << QStringList{"+0,1", "+1,1", "-0,2"};
        QTest::newRow("auto-completion closes the old call")
            << std::function<void(EngineFixture&)>([](EngineFixture& f) {
                   f.press(1, "1000");
                   f.clock.advanceSecs(61);
                   f.engine().checkAndCloseExpiredCalls();
               })
            << QStringList{"opened 1/1000 x1", "closed 1/1000 x1 by Otomatik as 3"}
            << QStringList{"+0,1", "-0,1"};
        // The hook refuses every UPDATE, so the close cannot be stored. Neither the feed nor the
        // list may then tell of it, and the call stays open.
        QTest::newRow("a close that storage refuses says nothing")
            << std::function<void(EngineFixture&)>([](EngineFixture& f) {
                   f.press(1, "1000");
                   DatabaseHelper::instance().setFailureHook(
                       [](const QString& sql) -> std::optional<QString> {
                           if (sql.startsWith(QStringLiteral("UPDATE")))
                               return QStringLiteral("disk I/O error");
                           return std::nullopt;
                       });
                   f.engine().closeCall("1", "1000");
               })
            << QStringList{"opened 1/1000 x1"} << QStringList{"+0,1"};
        // A reload may replace any row, so the feed names no call and the list tells a reset
        // instead of single rows.
        QTest::newRow("a reload of the list says so")
            << std::function<void(EngineFixture&)>([](EngineFixture& f) {
                   f.press(1, "1000");
                   f.engine().loadCallList();
               })
            << QStringList{"opened 1/1000 x1", "reloaded"} << QStringList{"+0,1", "reset"};
    }
    void everyChangeOfTheOpenCallsIsPublishedOnce() {
        QFETCH(std::function<void(EngineFixture&)>, act);
        QFETCH(QStringList, expected);
        QCOMPARE(recordWhile<FeedRecorder>(act), expected);
    }

    // The same changes, as the open calls' list tells them to the monitoring screen: by row.
    void theListTellsEachChangeByItsRows_data() { everyChangeOfTheOpenCallsIsPublishedOnce_data(); }
    void theListTellsEachChangeByItsRows() {
        QFETCH(std::function<void(EngineFixture&)>, act);
        QFETCH(QStringList, rows);
        QCOMPARE(recordWhile<RowRecorder>(act), rows);
    }

    void aCallIdHoldsOnlyDigitsAndDashes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("id");
        QTest::newRow("as the console writes it") << "21"
                                                  << "2025-03-05T12:00:00.000"
                                                  << "21-1000-20250305120000000";
        // The code "2/1#+" keeps only 21, and the time has no digits at all, so its part is empty.
        // The dashes between the parts stay, which gives "21-1000-".
        QTest::newRow("a foreign file's text loses what is not a digit") << "2/1#+"
                                                                         << "dün akşam"
                                                                         << "21-1000-";
    }
    void aCallIdHoldsOnlyDigitsAndDashes() {
        QFETCH(QString, code);
        QFETCH(QString, time);
        QFETCH(QString, id);
        const Cagri call(code, "Masa", time, Durum::Active, "1000", "Servis", {}, {}, 1);
        QCOMPARE(callId(call), id);
    }
};

QTEST_GUILESS_MAIN(TestCallFeed)
#include "test_call_feed.moc"
