// SPDX-License-Identifier: MIT
// The rules the venue link keeps about presses, on a clock the test moves: when a press is new,
// when two are one, what a renew may add, what waits for a confirmation, and how many calls of
// other consoles are kept.
#include "core/clock.h"
#include "records/call_change.h"
#include "venue/handed_presses.h"
#include "venue/other_calls.h"
#include "venue/press_ledger.h"
#include "venue/renew_allowance.h"

#include <QTest>

namespace {

SharedCall callOf(const QString& owner, int code, int count = 1) {
    const QString time = QStringLiteral("2026-01-01T12:00:00.000");
    auto call = std::make_shared<const Cagri>(QString::number(code), "Masa", time, Durum::Active,
                                              "1000", "Servis", "", "", count);
    return SharedCall{owner, callId(*call), call, 0, owner};
}

} // namespace

class TestVenuePressRules : public QObject {
    Q_OBJECT

private slots:
    void aPressIsNamedByItsCallAndNumber() {
        PressLedger ledger(3);
        QVERIFY(ledger.isNewPress("bar", "5-1000-1", 1));
        QVERIFY(ledger.isNewPress("bar", "5-1000-1", 3));
        // Told again, however late (a restarted broker's retained copy, a resync): no press.
        QVERIFY(!ledger.isNewPress("bar", "5-1000-1", 3));
        QVERIFY(!ledger.isNewPress("bar", "5-1000-1", 2));
        QVERIFY(ledger.isNewPress("terrace", "5-1000-1", 3)); // another console's call
        // Bounded: the oldest call is forgotten first.
        QVERIFY(ledger.isNewPress("a", "1-1000-1", 1));
        QVERIFY(ledger.isNewPress("b", "1-1000-1", 1));
        QVERIFY(ledger.isNewPress("bar", "5-1000-1", 3));
    }

    void twoReceiversWithinThreeSecondsHearOnePress_data() {
        QTest::addColumn<QString>("markedBy");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<QString>("same");
        QTest::newRow("another receiver, 2.9 s before") << "terrace" << 2900LL << "terrace";
        QTest::newRow("another receiver, 3 s before") << "terrace" << 3000LL << "";
        QTest::newRow("this receiver's own earlier press") << "bar" << 500LL << "";
        QTest::newRow("a clock set back") << "terrace" << -100LL << "";
    }
    void twoReceiversWithinThreeSecondsHearOnePress() {
        QFETCH(QString, markedBy);
        QFETCH(qint64, afterMs);
        QFETCH(QString, same);
        PressLedger ledger;
        ledger.mark("5-1000", markedBy, 10000);
        QCOMPARE(ledger.sameAs("5-1000", "bar", 10000 + afterMs), same);
        QCOMPARE(ledger.sameAs("6-1000", "bar", 10000 + afterMs), QString());
    }

    void aRenewAddsWhatAReceiverCouldHaveHeard_data() {
        QTest::addColumn<QList<int>>("asked");    // one renew each, a second apart
        QTest::addColumn<qint64>("firstAfterMs"); // after the call's first press
        QTest::addColumn<QList<int>>("allowed");
        QTest::newRow("one press a second, as a receiver gives them")
            << QList<int>{1, 1, 1, 1} << 1000LL << QList<int>{1, 1, 1, 1};
        QTest::newRow("a thousand at once, 10 s after the first press")
            << QList<int>{1000} << 10000LL << QList<int>{13};
        QTest::newRow("then one a second at most")
            << QList<int>{1000, 1000, 1000} << 0LL << QList<int>{3, 1, 1};
        QTest::newRow("a hand-over asking only for its confirmation")
            << QList<int>{0} << 0LL << QList<int>{0};
    }
    void aRenewAddsWhatAReceiverCouldHaveHeard() {
        QFETCH(QList<int>, asked);
        QFETCH(qint64, firstAfterMs);
        QFETCH(QList<int>, allowed);
        ManualClock clock(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
        const qint64 openedMs = clock.now().toMSecsSinceEpoch();
        clock.advanceMs(firstAfterMs);
        RenewAllowance allowance;
        QList<int> counted;
        for (int presses : asked) {
            counted << allowance.allow("terrace", "5-1000-1", presses, openedMs,
                                       clock.now().toMSecsSinceEpoch());
            clock.advanceSecs(1);
        }
        QCOMPARE(counted, allowed);
        // Another sender has a budget of its own.
        QVERIFY(allowance.allow("upstairs", "5-1000-1", 1, openedMs,
                                clock.now().toMSecsSinceEpoch()) == 1);
    }

    void aHandedPressWaitsForItsConfirmation() {
        HandedPresses handed(2);
        const QDateTime at(QDate(2026, 1, 1), QTime(12, 0));
        const auto press = [&](const QString& key, const QString& owner, qint64 dueMs) {
            return HandedPresses::Press{key, owner, "5-1000-1", "5", "1000", at, dueMs};
        };
        QVERIFY(handed.add(press("bar/p1", "terrace", 100)).empty());
        QVERIFY(handed.add(press("bar/p2", "intruder", 200)).empty());
        QCOMPARE(handed.nextDueMs(), 100);
        // A confirmation counts only from the console the press went to.
        QCOMPARE(handed.confirm("intruder", {"bar/p1"}), 0);
        QCOMPARE(handed.confirm("terrace", {"x/y", "bar/p1"}), 1);
        QVERIFY(handed.due(199).empty());
        const auto due = handed.due(200);
        QCOMPARE(due.size(), 1u);
        QCOMPARE(due.front().key, "bar/p2");
        QCOMPARE(due.front().at, at); // stored with the time the receiver gave it
        QVERIFY(handed.empty());
        // Bounded: past its capacity the oldest comes back at once, to be stored.
        handed.add(press("bar/p3", "terrace", 300));
        handed.add(press("bar/p4", "terrace", 400));
        const auto over = handed.add(press("bar/p5", "terrace", 500));
        QCOMPARE(over.size(), 1u);
        QCOMPARE(over.front().key, "bar/p3");
        QCOMPARE(handed.takeAll().size(), 2u);
    }

    void callsOfOtherConsolesAreCapped() {
        OtherCalls others(OtherCalls::Limits{2, 3});
        QCOMPARE(others.put(callOf("intruder", 1)), OtherCalls::Put::New);
        QCOMPARE(others.put(callOf("intruder", 2)), OtherCalls::Put::New);
        QCOMPARE(others.put(callOf("intruder", 3)), OtherCalls::Put::Refused);
        QVERIFY(!others.accepts("intruder", callOf("intruder", 3).id));
        // Those it holds still change; other consoles still fit, up to the total.
        QCOMPARE(others.put(callOf("intruder", 2, 2)), OtherCalls::Put::Renewed);
        QCOMPARE(others.put(callOf("terrace", 1)), OtherCalls::Put::New);
        QVERIFY(others.isFull());
        QCOMPARE(others.put(callOf("upstairs", 1)), OtherCalls::Put::Refused);
        // What goes makes room again, after a resync too.
        QVERIFY(others.remove("intruder", callOf("intruder", 1).id));
        QCOMPARE(others.put(callOf("upstairs", 1)), OtherCalls::Put::New);
        others.beginResync();
        QCOMPARE(others.put(callOf("upstairs", 1)), OtherCalls::Put::Same);
        QCOMPARE(others.endResync(), 2);
        QCOMPARE(others.put(callOf("intruder", 3)), OtherCalls::Put::New);
        QCOMPARE(others.calls().size(), 2u);
    }
};

QTEST_GUILESS_MAIN(TestVenuePressRules)
#include "test_venue_press_rules.moc"
