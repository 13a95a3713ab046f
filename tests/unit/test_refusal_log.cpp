// SPDX-License-Identifier: MIT
// Refusal lines: one per kind (reason and sender) and interval, the rest counted.
#include "core/refusal_log.h"
#include "support/console_capture.h"

#include <QSignalSpy>
#include <QTest>

class TestRefusalLog : public QObject {
    Q_OBJECT

private slots:
    void aFloodOfOneKindCostsOneLineAnInterval() {
        ConsoleCapture console;
        ManualClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
        {
            RefusalLog log(clock);
            QSignalSpy noted(&log, &RefusalLog::noted);
            for (int i = 0; i < 1000; ++i)
                log.note("no session", "10.0.0.7", QStringLiteral("refused %1").arg(i));
            log.note("no session", "10.0.0.8", "refused from 8");
            log.note("no route", "10.0.0.7", "no route from 7");
            QCOMPARE(console.lines,
                     (QStringList{"refused 0", "refused from 8", "no route from 7"}));
            QCOMPARE(noted.size(), 1002);
            clock.advanceMs(RefusalLog::intervalMs);
            log.note("no session", "10.0.0.7", "refused later");
            // The last text of the kind, with how many it stands for.
            QCOMPARE(console.lines.last(), QStringLiteral("refused later (1000 kez)"));
            log.note("no session", "10.0.0.7", "refused again");
            log.note("no route", "10.0.0.7", "no route again");
        }
        // What was still only counted is written when the log ends, in no given order.
        QStringList last = console.lines.mid(4);
        last.sort();
        QCOMPARE(last, (QStringList{"no route again", "refused again"}));
    }

    void rotatingSendersPastTheCapAreCountedAsOne() {
        ConsoleCapture console;
        ManualClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
        {
            RefusalLog log(clock);
            for (int i = 0; i < RefusalLog::maxKinds + 500; ++i)
                log.note("no session", QString::number(i), QStringLiteral("from %1").arg(i));
            QCOMPARE(console.lines.size(), RefusalLog::maxKinds + 1);
        }
        QCOMPARE(console.lines.last(),
                 QStringLiteral("from %1 (499 kez)").arg(RefusalLog::maxKinds + 499));
    }
};

QTEST_GUILESS_MAIN(TestRefusalLog)
#include "test_refusal_log.moc"
