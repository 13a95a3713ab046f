// SPDX-License-Identifier: MIT
#include "core/local_stamp.h"
#include "records/cagri.h"

#include <QTest>

#include <ctime>

// Checks the reading of stored local times and the computing of waits between them.
// parseIsoDateTime is held to a table of accepted and refused texts. The quicker path,
// readLocalStamp followed by LocalEpoch::msecs, is then compared with QDateTime on the same texts.
// The time zone is set in initTestCase, before any row is built, because both paths depend on it.
class TestLocalStamp : public QObject {
    Q_OBJECT

private slots:
    // A zone with changes of clocks, so that waits across them are checked too.
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void readsStoredTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("read"); // invalid: no stamp
        const QDate day(2025, 3, 5);
        QTest::newRow("milliseconds")
            << "2025-03-05T09:07:03.120" << QDateTime(day, QTime(9, 7, 3, 120));
        // Cut, not rounded: 120.999 milliseconds would round to 121, but 120 is expected.
        QTest::newRow("microseconds cut to milliseconds")
            << "2025-03-05T09:07:03.120999" << QDateTime(day, QTime(9, 7, 3, 120));
        QTest::newRow("no fraction") << "2025-03-05T09:07:03" << QDateTime(day, QTime(9, 7, 3));
        QTest::newRow("one digit")
            << "2025-03-05T09:07:03.5" << QDateTime(day, QTime(9, 7, 3, 500));
        // A fraction may have one to nine digits; the next two rows show ten and none being
        // refused.
        QTest::newRow("nine digits")
            << "2025-03-05T09:07:03.123456789" << QDateTime(day, QTime(9, 7, 3, 123));
        QTest::newRow("ten digits") << "2025-03-05T09:07:03.1234567890" << QDateTime();
        QTest::newRow("dot without digits") << "2025-03-05T09:07:03." << QDateTime();
        QTest::newRow("30 February") << "2025-02-30T09:07:03.000" << QDateTime();
        QTest::newRow("hour 24") << "2025-03-05T24:00:00.000" << QDateTime();
        QTest::newRow("space for T") << "2025-03-05 09:07:03.000" << QDateTime();
        QTest::newRow("letters") << "2025-0a-05T09:07:03.000" << QDateTime();
        QTest::newRow("zone designator") << "2025-03-05T09:07:03Z" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void readsStoredTimes() {
        QFETCH(QString, text);
        QFETCH(QDateTime, read);
        const std::optional<QDateTime> parsed = parseIsoDateTime(text);
        // An invalid QDateTime in the table stands for a refusal, so validity is compared first
        // and the value only when there is one.
        QCOMPARE(parsed.has_value(), read.isValid());
        if (parsed)
            QCOMPARE(*parsed, read);
    }

    // The fast reading of waits must give what the history computes with QDateTime.
    void waitsAgreeWithTheHistory_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("42 seconds") << "2025-03-05T12:00:00.250"
                                    << "2025-03-05T12:00:42.250";
        QTest::newRow("over midnight") << "2025-03-05T23:59:59.999"
                                       << "2025-03-06T00:00:10.000";
        // Clocks jump from 02:00 to 03:00 that night, so 01:59 to 03:01 is a wait of two minutes,
        // not 62.
        QTest::newRow("over the spring change") << "2025-03-30T01:59:00.000"
                                                << "2025-03-30T03:01:00.000";
        // The hour from 02:00 to 03:00 happens twice, so three hours on the clock are a wait of
        // four.
        QTest::newRow("over the autumn change") << "2025-10-26T01:30:00.000"
                                                << "2025-10-26T04:30:00.000";
        // Berlin is one hour ahead of UTC here, so the wait starts two hours before the epoch and
        // ends exactly on it, which covers negative counts.
        QTest::newRow("before 1970") << "1969-12-31T23:00:00.000"
                                     << "1970-01-01T01:00:00.000";
    }
    void waitsAgreeWithTheHistory() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // One LocalEpoch converts both ends, so whatever it keeps from the first conversion is
        // also put to the test by the second.
        LocalEpoch epoch;
        const qint64 fast = epoch.msecs(*readLocalStamp(to.toLatin1())) -
                            epoch.msecs(*readLocalStamp(from.toLatin1()));
        QCOMPARE(fast, parseIsoDateTime(from)->msecsTo(*parseIsoDateTime(to)));
    }
};

QTEST_GUILESS_MAIN(TestLocalStamp)
#include "test_local_stamp.moc"
