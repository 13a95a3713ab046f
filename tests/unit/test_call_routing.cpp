// SPDX-License-Identifier: MIT
// Which phones a new call alerts, how an untaken call rises to every phone and then to the
// managers, the mark of a call no phone confirmed, the console's repeat, and phones that go
// to sleep: all over a clock the test moves.
#include "core/clock.h"
#include "routing/alert_targets.h"
#include "routing/call_routing.h"
#include "routing/phone_presence.h"

#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Phones 1 and 2: Ada and Bob, waiters; 3: Cem, a manager; 4: nobody signed in.
std::vector<PhoneReach> venuePhones(const QSet<PhoneId>& asleep = {}) {
    // The awake value written here does not last: the loop below sets it for every phone from the
    // asleep set. By default all four are awake.
    std::vector<PhoneReach> phones{{1, "ada", false, true},
                                   {2, "bob", false, true},
                                   {3, "cem", true, true},
                                   {4, {}, false, true}};
    for (PhoneReach& phone : phones)
        phone.awake = !asleep.contains(phone.phone);
    return phones;
}

// Sorts its own copy, so the tests do not depend on the order in which phones are chosen: 2,1 and
// 1,2 both read "1,2".
QString listed(std::vector<PhoneId> phones) {
    std::sort(phones.begin(), phones.end());
    QStringList out;
    for (PhoneId phone : phones)
        out << QString::number(phone);
    return out.join(QLatin1Char(','));
}

// Gives the level's name, followed by "nophone" while the call carries the mark, as in "everyone
// nophone". The expected texts of the escalation table are written in this form.
QString shown(const CallAlert& alert) {
    return alertLevelName(alert.level) + (alert.noPhone ? QStringLiteral(" nophone") : QString());
}

} // namespace

class TestCallRouting : public QObject {
    Q_OBJECT

    ManualClock clock{QDateTime(QDate(2026, 1, 2), QTime(20, 0))};
    // The time in milliseconds since the epoch, the unit that routing and presence take. It
    // changes only when a test sets the clock.
    qint64 now() const { return clock.now().toMSecsSinceEpoch(); }

private slots:
    void newCallTargets_data() {
        QTest::addColumn<QStringList>("staff");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QList<PhoneId>>("asleep");
        QTest::addColumn<QString>("phones");
        // Tells the fallback to every phone apart from a choice of particular phones; the phone
        // list alone does not say which it was.
        QTest::addColumn<bool>("everyone");
        QTest::newRow("the covering waiter's phone only")
            << QStringList{"ada"} << "" << QList<PhoneId>{} << "1" << false;
        // Cem is the backup, but his phone 3 is not alerted while a covering waiter can be
        // reached.
        QTest::newRow("two covering, both alerted")
            << QStringList{"ada", "bob"} << "cem" << QList<PhoneId>{} << "1,2" << false;
        QTest::newRow("an asleep cover leaves the awake one")
            << QStringList{"ada", "bob"} << "" << QList<PhoneId>{1} << "2" << false;
        QTest::newRow("cover asleep: the backup")
            << QStringList{"ada"} << "bob" << QList<PhoneId>{1} << "2" << false;
        // Once nobody of the section can be reached, the sleeping phones 1 and 2 are alerted along
        // with the rest, and so is phone 4, where nobody is signed in.
        QTest::newRow("cover and backup asleep: every phone")
            << QStringList{"ada"} << "bob" << QList<PhoneId>{1, 2} << "1,2,3,4" << true;
        QTest::newRow("a section nobody covers: every phone")
            << QStringList{} << "" << QList<PhoneId>{} << "1,2,3,4" << true;
        QTest::newRow("cover not signed in anywhere: every phone")
            << QStringList{"dora"} << "" << QList<PhoneId>{} << "1,2,3,4" << true;
    }
    void newCallTargets() {
        QFETCH(QStringList, staff);
        QFETCH(QString, backup);
        QFETCH(QList<PhoneId>, asleep);
        // The iterator pair turns the list from the table into the set that venuePhones takes.
        const AlertTargets targets =
            sectionTargets(Cover{staff, backup}, venuePhones({asleep.begin(), asleep.end()}));
        QFETCH(QString, phones);
        QFETCH(bool, everyone);
        QCOMPARE(listed(targets.phones), phones);
        QCOMPARE(targets.everyone, everyone);
    }

    // Phone 3 is asleep here and is still listed: being a manager's phone is enough, awake or not.
    void managersAreTheManagersPhones() {
        QCOMPARE(listed(managerPhones(venuePhones({3}))), QStringLiteral("3"));
    }

    // Each row: the settings, what happens at which second, and the alert seen at each check.
    void escalation_data() {
        // Both times are in seconds from the call's arrival, and 0 switches that step off.
        QTest::addColumn<int>("everyone");
        QTest::addColumn<int>("managers");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // "c<s>": phone 1 confirms at second s; "t<s>": taken at s; "?<s>": check at s.
        QTest::newRow("confirmed, untaken: everyone at T1, managers at T2")
            << 60 << 180 << true << "c1 ?59 ?60 ?179 ?180"
            << "section everyone everyone managers";
        QTest::newRow("taken before T1 rises no further") << 60 << 180 << true << "c1 t30 ?60 ?180"
                                                          << "section section";
        QTest::newRow("taken between T1 and T2 stops at everyone")
            << 60 << 180 << true << "c1 ?60 t90 ?180"
            << "everyone everyone";
        // After five seconds without a confirmation the call rises to everyone, long before T1 at
        // 60.
        QTest::newRow("nobody confirms in 5 s: marked and escalated at once")
            << 60 << 180 << true << "?4 ?5"
            << "section everyone nophone";
        QTest::newRow("a late confirmation clears the mark, not the escalation")
            << 60 << 180 << true << "?5 c7 ?8"
            << "everyone nophone everyone";
        // With T2 at 0 the call stays at everyone even after ten minutes, and without watching the
        // unconfirmed call gets no mark at second 5.
        QTest::newRow("phones off: no mark, the times still count")
            << 60 << 0 << false << "?5 ?60 ?600"
            << "section everyone everyone";
        QTest::newRow("both off: a call stays with its section") << 0 << 0 << false << "?3600"
                                                                 << "section";
        // With T1 at 0 the everyone step is skipped. The confirmation at second 1 matters: without
        // it the call would be marked and raised at second 5.
        QTest::newRow("only T2: straight to the managers") << 0 << 30 << true << "c1 ?29 ?30"
                                                           << "section managers";
    }
    // Plays a script against one call that has alerted phone 1. Only the "?" steps add to what was
    // seen, so expected holds one alert for each of them.
    void escalation() {
        QFETCH(int, everyone);
        QFETCH(int, managers);
        QFETCH(bool, watching);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const QDateTime start = clock.now();
        CallRouting routing;
        routing.setWatching(watching);
        routing.arrived("7", now());
        routing.alerted("7", {1});
        bool taken = false;
        const EscalationTimes times{std::chrono::seconds(everyone), std::chrono::seconds(managers)};
        QStringList seen;
        for (const QString& step : script.split(QLatin1Char(' '))) {
            // The seconds in a script count from the start, not from the step before.
            clock.set(start.addSecs(step.mid(1).toInt()));
            // Routing ticks before the step itself takes effect. At "t30" this tick still finds
            // the call untaken, and only later ones see it as taken.
            routing.tick(now(), times, [&](const QString&) { return taken; });
            if (step.startsWith(QLatin1Char('c')))
                QVERIFY(routing.confirmed("7", 1));
            else if (step.startsWith(QLatin1Char('t')))
                taken = true;
            else
                seen << shown(routing.alertOf("7"));
        }
        // The clock is a member shared by all rows and slots, so it goes back before the check,
        // which may return.
        clock.set(start);
        QCOMPARE(seen.join(QLatin1Char(' ')), expected);
    }

    // Phone 2 was not alerted, so its confirmation is accepted and remembered but does not stop
    // the mark: after five seconds the call still counts as having reached no phone.
    void aConfirmationFromAPhoneNotAlertedDoesNotCount() {
        CallRouting routing;
        routing.setWatching(true);
        routing.arrived("7", now());
        routing.alerted("7", {1});
        QVERIFY(routing.confirmed("7", 2)); // shown there silently
        const auto tick = routing.tick(now() + 5000, {}, [](const QString&) { return false; });
        QCOMPARE(tick.raised.size(), std::size_t(1));
        QCOMPARE(shown(tick.raised.front().alert), QStringLiteral("everyone nophone"));
        // Phone 2 is recorded as having the call, even though it did not count as a confirmation.
        QCOMPARE(routing.havers("7"), (QSet<PhoneId>{2}));
        QVERIFY(!routing.confirmed("8", 1)); // no such call
    }

    // Ticks once a second for 45 seconds. The call rises to everyone at 10 and repeats every ten
    // seconds from there; it is taken at 35, so the repeat due at 40 does not come.
    void theConsoleRepeatsEveryTenSecondsWhileAnEscalatedCallWaits() {
        CallRouting routing;
        routing.arrived("7", now());
        bool taken = false;
        const auto isTaken = [&](const QString&) { return taken; };
        const EscalationTimes times{10s, 0s};
        QStringList repeats;
        for (int second = 0; second <= 45; ++second) {
            // Set before the tick of the same second, so that tick already finds the call taken.
            if (second == 35)
                taken = true;
            if (routing.tick(now() + second * 1000, times, isTaken).repeatAlert)
                repeats << QString::number(second);
        }
        QCOMPARE(repeats.join(QLatin1Char(' ')), QStringLiteral("10 20 30"));
    }

    void aPhoneSleepsWhenHiddenOrSilentAndWakesWhenHeard() {
        PhonePresence presence;
        presence.joined(1, now());
        presence.joined(2, now());
        QVERIFY(presence.tick(now() + PhonePresence::silentMs - 1).empty());
        // Being heard at 10 s changes nothing visible, hence the empty result, but it restarts the
        // silence of phone 1. That is why only phone 2 falls asleep in the tick below.
        QVERIFY(presence.heard(1, now() + 10000) == std::nullopt); // awake already
        const auto silent = presence.tick(now() + PhonePresence::silentMs);
        QCOMPARE(silent.size(), std::size_t(1));
        QCOMPARE(silent.front().phone, PhoneId(2));
        QCOMPARE(*presence.asleepSince(2), now()); // since it was last heard
        QVERIFY(presence.awake(1) && !presence.awake(2));
        const auto hidden = presence.hidden(1, now() + 11000);
        // A hidden phone sleeps from the moment it was hidden, whereas a silent one sleeps from
        // when it was last heard.
        QVERIFY(hidden && hidden->asleep && hidden->since == now() + 11000);
        QVERIFY(!presence.hidden(1, now() + 12000)); // asleep already, since stays
        const auto woke = presence.heard(2, now() + 20000);
        QVERIFY(woke && !woke->asleep);
        QVERIFY(presence.awake(2));
        presence.left(2);
        // A phone that has left is forgotten: hearing from it does not bring it back.
        QVERIFY(!presence.awake(2) && !presence.heard(2, now()));
    }
};

QTEST_GUILESS_MAIN(TestCallRouting)
#include "test_call_routing.moc"
