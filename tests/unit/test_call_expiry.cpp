// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "support/engine_fixture.h"
#include "support/translators.h"

#include <QTest>

namespace {

const QString reminderTitle = QStringLiteral("Calls Are Waiting!");

// Both limits arrive as text, and text that thresholdSeconds gives no value for becomes 0, as "not
// a number" does in the reminder test. The two escalation times are set to 0 after the start, so
// that the banners a test counts come from the expiry check alone.
void startWithButtons(EngineFixture& f, const QString& otomatik, const QString& hatirlatma) {
    f.addButton("1", "Bahçe", "Servis");
    f.addButton("2", "Salon", "Servis");
    f.start();
    f.settings().updateSelectedOtomatik(
        thresholdSeconds(otomatik).value_or(std::chrono::seconds(0)));
    f.settings().updateSelectedHatirlatma(
        thresholdSeconds(hatirlatma).value_or(std::chrono::seconds(0)));
    // The untaken calls' own repeat is the escalation's, heard in its tests.
    f.settings().of(&Settings::escalateAll).set(std::chrono::seconds(0));
    f.settings().of(&Settings::escalateManagers).set(std::chrono::seconds(0));
}

} // namespace

// Each test builds its own engine and moves f.clock by hand, so ages are exact and nearly no real
// time passes. Most call checkAndCloseExpiredCalls() themselves; the timer test waits for the
// engine to do it. Banners are emptied after the presses, so that what is compared later comes
// from the check and not from the presses.
class TestCallExpiry : public QObject {
    Q_OBJECT

private slots:
    // Auto-completion 60, a call made at 12:00:00.000: its age at each tick, and whether the
    // tick completes it.
    void completesOnceOlderThanTheLimit_data() {
        // Ages are cut to whole seconds, not rounded: 60999 ms counts as 60, which is not over 60,
        // so the call stays open until 61000 ms.
        QTest::addColumn<int>("tickMs");
        QTest::addColumn<bool>("completed");
        QTest::newRow("60.5 s: age 60") << 60500 << false;
        QTest::newRow("60.999 s: age 60") << 60999 << false;
        QTest::newRow("61 s: age 61") << 61000 << true;
    }
    void completesOnceOlderThanTheLimit() {
        QFETCH(int, tickMs);
        QFETCH(bool, completed);
        EngineFixture f;
        startWithButtons(f, "60", "0");
        f.press(1, "1000");
        f.banners.banners.clear();
        f.clock.advanceMs(tickMs);
        f.engine().checkAndCloseExpiredCalls();
        QCOMPARE(f.engine().callList().empty(), completed);
        // A call that is still open has no completion to look at, so these rows end here.
        if (!completed)
            return;
        const Row row = f.db.peek("SELECT * FROM cagri").first();
        QCOMPARE(row.value("durum").toLongLong(), 3);
        QCOMPARE(row.value("onaylayan").toString(), "Otomatik");
        // The time stored is that of the check, 12:00:00 plus 61 s, not the moment the limit ran
        // out at 12:01:00.
        QCOMPARE(row.value("completetime").toString(), "2025-03-05T12:01:01.000");
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        QCOMPARE(f.banners.titles(f.translator), QStringList{"Completed Automatically"});
        QCOMPARE(f.banners.messages(f.translator),
                 QStringList{"The call of Bahçe was closed automatically."});
        // The same recorded banner is put into words again by another translator, so its text must
        // not be fixed in one language when it is raised.
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")),
                 QStringList{"Bahçe çağrısı otomatik olarak kapatıldı."});
        QCOMPARE(f.banners.banners[0].kind, BannerKind::Warning);
        QCOMPARE(f.engine().callHistory.at(0)->durum(), Durum::Automatic);
    }

    void callsCompletedTogetherShareTheirTime() {
        EngineFixture f;
        startWithButtons(f, "60", "0");
        f.press(1, "1000");
        f.press(2, "1000");
        f.clock.advanceSecs(30);
        // At the check this press is 31.5 s old and the first one 61.5 s. The call still closes,
        // so its age runs from the first press.
        f.press(1, "1000"); // a renewal does not postpone completion
        f.banners.banners.clear();
        int listChanges = 0;
        Subscription watch = f.engine().callList.subscribe([&] { ++listChanges; });
        f.clock.advanceMs(31500);
        f.engine().checkAndCloseExpiredCalls();
        QVERIFY(f.engine().callList().empty());
        // Both closes reach the list's subscribers as one change, while each call still gets a
        // banner of its own.
        QCOMPARE(listChanges, 1);
        QCOMPARE(f.banners.banners.size(), std::size_t(2));
        // DISTINCT leaves a single row only if both calls carry the same time: 30 s plus 31.5 s
        // after 12:00 is 12:01:01.500.
        const Rows rows = f.db.peek("SELECT DISTINCT completetime FROM cagri");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("completetime").toString(), "2025-03-05T12:01:01.500");
    }

    // A limit of 0 switches its check off. Were it taken as an age, a call 100000 s old would be
    // over it and would be closed or reminded of.
    void nothingHappensWithBothTimesOff() {
        EngineFixture f;
        startWithButtons(f, "0", "0");
        f.press(1, "1000");
        f.banners.banners.clear();
        f.sounds->clear();
        f.clock.advanceSecs(100000);
        f.engine().checkAndCloseExpiredCalls();
        QCOMPARE(f.engine().callList().size(), std::size_t(1));
        QVERIFY(f.banners.banners.empty());
        QVERIFY(f.sounds->isEmpty());
    }

    void oneReminderAMinuteForAllWaitingCalls() {
        EngineFixture f;
        startWithButtons(f, "not a number", "300");
        f.press(1, "1000");
        f.clock.advanceSecs(100);
        f.press(2, "1000");
        f.banners.banners.clear();
        f.sounds->clear();
        // Sets the clock to an absolute time, so the argument is the age of the first call and the
        // second is 100 s younger. Taking the titles also empties the banners, so each result
        // belongs to its own tick.
        const auto tickAt = [&](int secondsAfterFirstCall) {
            f.clock.set(QDateTime(QDate(2025, 3, 5), QTime(12, 0)).addSecs(secondsAfterFirstCall));
            f.engine().checkAndCloseExpiredCalls();
            return f.takeBannerTitles();
        };
        QCOMPARE(tickAt(300), QStringList());              // age 300 is not over 300
        QCOMPARE(tickAt(500), QStringList{reminderTitle}); // ages 500 and 400: one reminder
        QCOMPARE(*f.sounds, QStringList{"sounds/1.mp3"});
        QCOMPARE(tickAt(530), QStringList());
        QCOMPARE(tickAt(559), QStringList());
        // The minute runs from the last reminder, given at 500: at 559 only 59 s have passed, at
        // 560 the full 60. Here reaching the value is enough, while a call's age must exceed its
        // limit.
        QCOMPARE(tickAt(560), QStringList{reminderTitle});
        // The sounds are not emptied between ticks, so two in all means that the quiet ticks
        // played nothing.
        QCOMPARE(f.sounds->size(), 2);
        QCOMPARE(f.engine().callList().size(), std::size_t(2)); // text otomatik counts as 0
        QCOMPARE(f.banners.banners.size(), std::size_t(0));
    }

    void reminderAfterAQuietSpellComesAtOnce() {
        EngineFixture f;
        startWithButtons(f, "0", "60");
        f.press(1, "1000");
        f.takeBannerTitles();
        f.clock.advanceSecs(61);
        f.engine().checkAndCloseExpiredCalls();
        QCOMPARE(f.takeBannerTitles(), QStringList{reminderTitle});
        // With the first call closed, only the second can cause the next reminder.
        f.engine().closeCall("1", "1000");
        f.clock.advanceSecs(100);
        f.press(2, "1000");
        f.takeBannerTitles();
        f.clock.advanceSecs(61);
        // The second call is 61 s old here and the last reminder 161 s back, so the minute between
        // reminders no longer holds anything up.
        f.engine().checkAndCloseExpiredCalls();
        QCOMPARE(f.takeBannerTitles(), QStringList{reminderTitle});
    }

    // At 61 s the call is over both limits. Completion takes it off the list first, which leaves
    // nothing to remind of; in the other order two titles would appear.
    void completionComesBeforeReminder() {
        EngineFixture f;
        startWithButtons(f, "60", "60");
        f.press(1, "1000");
        f.banners.banners.clear();
        f.clock.advanceSecs(61);
        f.engine().checkAndCloseExpiredCalls();
        QCOMPARE(f.takeBannerTitles(), QStringList{"Completed Automatically"});
    }

    // No page drives the check: the engine's own timer does, once a second, on its clock.
    void theEnginesOwnTimerCompletesAndReminds() {
        EngineFixture f;
        startWithButtons(f, "120", "60");
        QVERIFY(f.engine().expiryTimer().isActive());
        QCOMPARE(f.engine().expiryTimer().interval(), 1000);
        f.press(1, "1000");
        f.clock.advanceSecs(30);
        f.press(2, "1000");
        f.takeBannerTitles();
        f.sounds->clear();
        f.clock.advanceSecs(31); // the first call is 61 s old: past the reminder, not completion
        // The wait runs the event loop in real time, long enough for two ticks of the 1000 ms
        // timer, while f.clock stands still. A further tick adds no second reminder, because on
        // that clock no time has passed since the first.
        QTRY_COMPARE_WITH_TIMEOUT(f.banners.banners.size(), std::size_t(1), 2500);
        QCOMPARE(f.takeBannerTitles(), QStringList{reminderTitle});
        QCOMPARE(*f.sounds, QStringList{"sounds/1.mp3"});
        QCOMPARE(f.engine().callList().size(), std::size_t(2));
        f.clock.advanceSecs(60); // 121 s: completed; 91 s: still open, reminded again
        QTRY_COMPARE_WITH_TIMEOUT(f.engine().callList().size(), std::size_t(1), 2500);
        QCOMPARE(f.engine().callList().front()->masaadi(), "Salon");
        QTRY_COMPARE_WITH_TIMEOUT(f.banners.banners.size(), std::size_t(2), 2500);
        QCOMPARE(f.takeBannerTitles(), (QStringList{"Completed Automatically", reminderTitle}));
    }

    void failedCompletionEndsTheCheckAndTheNextOneFinishes() {
        EngineFixture f;
        startWithButtons(f, "60", "0");
        f.press(1, "1000");
        f.press(2, "1000");
        f.banners.banners.clear();
        int updates = 0;
        // The hook is asked about each statement: a text makes it fail with that error, nullopt
        // lets it run.
        DatabaseHelper::instance().setFailureHook(
            [&](const QString& sql) -> std::optional<QString> {
                // The count rises only for updates of cagri, because && skips it for other
                // statements. The first update passes, the second fails and later ones would pass
                // again.
                if (sql.startsWith("UPDATE cagri") && ++updates == 2)
                    return QStringLiteral("disk I/O error");
                return std::nullopt;
            });
        f.clock.advanceSecs(61);
        f.engine().checkAndCloseExpiredCalls();
        // The first is closed in storage but, as the check ended, still listed.
        QCOMPARE(f.engine().callList().size(), std::size_t(2));
        QCOMPARE(f.db.peek("SELECT id FROM cagri WHERE durum = 3").size(), 1);
        DatabaseHelper::instance().setFailureHook({});
        f.clock.advanceSecs(1);
        // The first call is already closed in storage but still listed, so this check meets it
        // again. That must neither fail nor add it to the history twice, hence the size of 2
        // below.
        f.engine().checkAndCloseExpiredCalls();
        QVERIFY(f.engine().callList().empty());
        QCOMPARE(f.db.peek("SELECT id FROM cagri WHERE durum = 3").size(), 2);
        QCOMPARE(f.engine().callHistory.size(), 2);
    }

    // Without staff nobody can be on a call: a call past T1 stays as it was and the console
    // keeps to its reminder. Once the venue has staff, the same call escalates.
    void untakenCallsEscalateOnlyWhereThereIsStaff() {
        EngineFixture f;
        startWithButtons(f, "0", "0");
        f.settings().of(&Settings::escalateAll).set(std::chrono::seconds(60));
        bool staffed = false;
        // The function is asked again at each tick, so changing the variable is enough and it need
        // not be set a second time.
        f.engine().escalation.setStaffed([&] { return staffed; });
        f.press(1, "1000");
        const QString key = f.engine().board.calls().front().key();
        f.clock.advanceSecs(61);
        f.engine().escalation.tick();
        QCOMPARE(f.engine().board.find(key)->alert, CallAlert{});
        staffed = true;
        // The clock has not moved since the last tick: the call is still 61 s old against a limit
        // of 60. The tick without staff must therefore not have marked it as dealt with.
        f.engine().escalation.tick();
        QCOMPARE(f.engine().board.find(key)->alert.level, AlertLevel::Everyone);
    }
};

QTEST_GUILESS_MAIN(TestCallExpiry)
#include "test_call_expiry.moc"
