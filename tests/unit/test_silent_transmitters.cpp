// SPDX-License-Identifier: MIT
#include "records/transmitter_silence.h"
#include "reports/report_builder.h"
#include "support/engine_fixture.h"

#include <QTest>

namespace {

// A fixed noon for the tests that hand the time in as an argument, so their day counts don't
// depend on when they run.
const QDateTime now(QDate(2025, 3, 5), QTime(12, 0));

// Writes a time in the text form the last_heard column uses, so stored and expected values can be
// compared as strings.
QString stamp(const QDateTime& at) {
    return isoDateTimeText(at);
}

// Reads the column from the file itself, not from the engine's list. A missing button, a NULL and
// an empty text all give an empty string.
QString lastHeardOf(const FreshDatabase& db, const QString& code) {
    return db.peek("SELECT last_heard FROM butonlar WHERE btncode = ?", {code})
        .value(0)
        .value("last_heard")
        .toString();
}

} // namespace

// Follows the time a transmitter was last heard from the press to the file and on to the report.
// The engine gathers times in memory and storeHeard or the stop writes them; hearingOf turns a
// stored time into a state and a number of days, and the report lists those that count as silent.
// Tests with a running engine take the time from the fixture's clock, the others pass a fixed one.
class TestSilentTransmitters : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a stored text and the limit in days, then the state and days expected. The
    // state travels as an int because the enum is not declared to Qt's meta-type system here.
    void hearing_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("silentDays");
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("days");
        using S = Hearing::State;
        QTest::newRow("never heard since the console kept it")
            << "" << qint64(14) << int(S::NotYet) << qint64(0);
        QTest::newRow("text that is no time") << "dün" << qint64(14) << int(S::NotYet) << qint64(0);
        QTest::newRow("an hour ago")
            << stamp(now.addSecs(-3600)) << qint64(14) << int(S::Heard) << qint64(0);
        // Only full days count: 14 days less a minute is 13 whole days, one short of the limit.
        QTest::newRow("a minute short of 14 days")
            << stamp(now.addDays(-14).addSecs(60)) << qint64(14) << int(S::Heard) << qint64(13);
        // The limit itself is already silent, so the comparison includes equality.
        QTest::newRow("14 days") << stamp(now.addDays(-14)) << qint64(14) << int(S::Silent)
                                 << qint64(14);
        // A limit of 0 switches the flagging off, not the counting: the state stays Heard and the
        // 365 days are still reported.
        QTest::newRow("a year, flagging off")
            << stamp(now.addDays(-365)) << qint64(0) << int(S::Heard) << qint64(365);
        // A time three days in the future gives 0 days, not -3, and can't be silent even with a
        // limit of one day.
        QTest::newRow("ahead of a clock set back")
            << stamp(now.addDays(3)) << qint64(1) << int(S::Heard) << qint64(0);
    }
    void hearing() {
        QFETCH(QString, stored);
        QFETCH(qint64, silentDays);
        QFETCH(int, state);
        QFETCH(qint64, days);
        const Hearing hearing = hearingOf(stored, now, silentDays);
        QCOMPARE(int(hearing.state), state);
        QCOMPARE(hearing.daysSilent, days);
    }

    // A press writes nothing of its own: what was heard reaches the file and the button list
    // together, at the engine's next write, and at its close at the latest.
    void aPressIsKeptAsTheTransmittersLastHeard() {
        EngineFixture f;
        f.addButton("5", "Masa 5", "Servis", "Hesap", "-", "cancel");
        f.addButton("6", "Masa 6", "Servis");
        f.start();
        f.press(5, "1000");
        // Half a minute apart, the two presses have different times, so the value checked below
        // can only be that of the second.
        f.clock.advanceSecs(30);
        f.press(5, "0001");  // its cancel key: heard all the same
        f.press(77, "1000"); // no such button: nothing to keep
        // Nothing is in the file yet although the button was pressed twice; storeHeard is what
        // writes it.
        QCOMPARE(lastHeardOf(f.db, "5"), QString());
        f.engine().storeHeard();
        QCOMPARE(lastHeardOf(f.db, "5"), stamp(f.clock.now()));
        QCOMPARE(lastHeardOf(f.db, "6"), QString());
        // The list in memory must show the new time without the buttons being loaded again.
        const auto& buttons = f.engine().buttonList();
        const auto five = std::find_if(buttons.begin(), buttons.end(), [](const Row& row) {
            return row.value("btncode").toString() == "5";
        });
        QCOMPARE(five->value("last_heard").toString(), stamp(f.clock.now()));

        f.clock.advanceSecs(60);
        f.press(6, "1000");
        // No storeHeard this time: stopping has to write what is still waiting. The clock hasn't
        // moved since the press, so its time is the one expected.
        f.stop();
        QCOMPARE(lastHeardOf(f.db, "6"), stamp(f.clock.now()));
    }

    // Lets the write of the heard times fail and checks that the console says so, keeps the call
    // and still shows the time in its button list.
    void aFailedWriteIsSaidAndTheConsoleGoesOn() {
        EngineFixture f;
        f.addButton("5", "Masa 5", "Servis");
        f.start();
        f.press(5, "1000");
        // Only statements that mention last_heard fail, so other writes go through as usual.
        DatabaseHelper::instance().setFailureHook([](const QString& sql) -> std::optional<QString> {
            if (sql.contains("last_heard"))
                return QStringLiteral("disk I/O error");
            return std::nullopt;
        });
        f.engine().storeHeard();
        // Taken out before the checks, because the helper is shared and a failing check would
        // return with the hook still set.
        DatabaseHelper::instance().setFailureHook({});
        QVERIFY(f.console.lines.last().endsWith("disk I/O error"));
        QCOMPARE(f.engine().callList().size(), std::size_t(1));
        QCOMPARE(f.engine().buttonList().front().value("last_heard").toString(),
                 stamp(f.clock.now()));
    }

    // Builds the same report twice, once with a limit of 14 days and once with 0, over four
    // buttons: two long silent, one heard lately and one never heard.
    void theReportNamesTheSilentOnes() {
        FreshDatabase db;
        const auto button = [&](const QString& code, const QString& name, const QString& heard) {
            db.peek("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, "
                    "button_d, butontip, last_heard) VALUES (?, ?, 'Servis', '-', '-', '-', '', ?)",
                    {code, name, heard});
        };
        button("1", "Bahçe 1", stamp(now.addDays(-20)));
        button("2", "Bahçe 2", stamp(now.addDays(-40)));
        button("3", "Bar", stamp(now.addDays(-2)));
        button("4", "Yeni", "");
        // The period covers a single day, yet silences of 20 and 40 days are found: they are
        // measured back from now, not within the period.
        const ReportPeriod day{now.date(), now.date()};
        for (const qint64 silentDays : {qint64(14), qint64(0)}) {
            const Result<CallReport> report =
                buildReport(db.path(), day, {}, {false, now, silentDays});
            QVERIFY(report.ok());
            QStringList silent;
            for (const SilentTransmitter& transmitter : report->hearings.silent)
                silent << transmitter.name + " " + QString::number(transmitter.hearing.daysSilent);
            // The longest silence comes first, so Bahçe 2 with 40 days precedes Bahçe 1 with 20
            // although it was added later. Bar, at 2 days, is below the limit.
            QCOMPARE(silent,
                     silentDays ? QStringList({"Bahçe 2 40", "Bahçe 1 20"}) : QStringList());
            // Yeni has no time stored and is counted apart instead of being listed as silent; with
            // the limit at 0 it isn't counted either.
            QCOMPARE(report->hearings.notHeardYet, silentDays ? 1 : 0);
        }
    }
};

QTEST_MAIN(TestSilentTransmitters)
#include "test_silent_transmitters.moc"
