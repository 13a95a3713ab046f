// SPDX-License-Identifier: MIT
// The serial link's life on the real port: the ping, and the receiver going and coming back.
#include "rig_session.h"

#include <QElapsedTimer>
#include <QTest>

// Checks the serial link over time against the real console: how often it pings, and how it
// behaves when the receiver disappears and returns. One session serves both tests. Each remembers
// a position in the receiver's input or the console log and looks only at what follows it, so
// earlier output cannot satisfy a later check.
class TestSerialLink : public QObject {
    Q_OBJECT

    RigSession session;

    static bool startsWith(const QString& line, const char* prefix) {
        return line.startsWith(QString::fromUtf8(prefix));
    }

private slots:
    void initTestCase() {
        const QString error = session.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void pingsTheReceiverEveryFiveSeconds() {
        session.receiver.read(); // only what comes from now on
        QByteArray received;
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        // Two pings 5 s apart arrive within about 10 s even if the first has just been missed, and
        // 12 s leaves some margin. Reading every 10 ms keeps the measured times close to the real
        // ones.
        while (arrivals.size() < 2 && clock.elapsed() < 12000) {
            const QByteArray bytes = session.receiver.read();
            if (bytes.contains('o'))
                arrivals << clock.elapsed();
            received += bytes;
            QTest::qWait(10);
        }
        QCOMPARE(received, QByteArray("o\no\n"));
        const qint64 period = arrivals[1] - arrivals[0];
        QVERIFY2(period > 4500 && period < 5500, qPrintable(QString::number(period)));
    }

    void theReceiverVanishingClosesThePortUntilItComesBack() {
        const int before = session.console.log().size();
        session.receiver.unplug();
        const int failed = session.console.waitForLine(
            [](const QString& line) { return startsWith(line, "Port hatası: "); }, 3000, before);
        QVERIFY2(failed >= 0, qPrintable(session.console.log().mid(before).join('\n')));
        QVERIFY(session.console.waitForLine("Port kapatıldı: /dev/ttyS0", 1000, failed) >= 0);

        // Gone: the next port checks do not open it again.
        const int tick = session.console.waitForLine("burası çalışıyor hala timer", 3000, failed);
        QVERIFY(tick >= 0);
        // Starts at tick + 1, otherwise the line just found would match again and only one port
        // check would have passed.
        QVERIFY(session.console.waitForLine("burası çalışıyor hala timer", 3000, tick + 1) >= 0);
        // With no waiting time this only looks through the lines already logged, and -1 means that
        // neither check opened the port.
        QCOMPARE(session.waitForPortOpen(0, failed), -1);

        // Back on the same port: open again within one port-check period.
        const int replugged = session.console.log().size();
        // The log position is taken before plugging in, so an opening that follows at once is not
        // missed.
        const QString error = session.receiver.plugIn();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(session.waitForPortOpen(2500, replugged) >= 0,
                 qPrintable(session.console.log().mid(replugged).join('\n')));
        // The session has no button definitions, so the "not found" line is the proof that a press
        // travels from the reopened port to the engine.
        QVERIFY(session.send(pressLine(11, "1000")));
        QVERIFY(session.console.waitForLine("Buton kodu veritabanında bulunamadı: 11", 3000,
                                            replugged) >= 0);
    }
};

CALLCONSOLE_E2E_MAIN(TestSerialLink)
#include "test_serial_link.moc"
