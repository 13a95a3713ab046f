// SPDX-License-Identifier: MIT
// The phones' server's refusal lines: one per kind and interval, the rest counted.
#include "phone/refusal_log.h"
#include "support/console_capture.h"

#include <QTest>

class TestRefusalLog : public QObject {
    Q_OBJECT

private slots:
    void aFloodOfOneKindCostsOneLineAnInterval() {
        ConsoleCapture console;
        ManualClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
        {
            RefusalLog log(clock);
            for (int i = 0; i < 1000; ++i)
                log.note(401, "oturum yok", "10.0.0.7", "GET /");
            log.note(404, "böyle bir yol yok", "10.0.0.8", "GET (başka bir yol)");
            QCOMPARE(console.lines,
                     (QStringList{"Telefon isteği reddedildi (401, 10.0.0.7): GET /: oturum yok",
                                  "Telefon isteği reddedildi (404, 10.0.0.8): GET (başka bir yol): "
                                  "böyle bir yol yok"}));
            clock.advanceMs(RefusalLog::intervalMs);
            log.note(401, "oturum yok", "10.0.0.9", "GET /app.js");
            QCOMPARE(
                console.lines.last(),
                QStringLiteral("Telefon isteği reddedildi (401, 10.0.0.9): GET /app.js: oturum yok "
                               "(1000 kez)"));
            log.note(401, "oturum yok", "10.0.0.9", "GET /app.js");
            log.note(0, "çok fazla bağlantı", "10.0.0.9", "bağlantı");
        }
        // What was still only counted is written when the log ends.
        QCOMPARE(
            console.lines.mid(3),
            (QStringList{"Telefon bağlantısı reddedildi (10.0.0.9): çok fazla bağlantı",
                         "Telefon isteği reddedildi (401, 10.0.0.9): GET /app.js: oturum yok"}));
    }
};

QTEST_GUILESS_MAIN(TestRefusalLog)
#include "test_refusal_log.moc"
