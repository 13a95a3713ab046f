// SPDX-License-Identifier: MIT
#include "core/alert_stream.h"
#include "core/assets.h"
#include "core/audio_player.h"
#include "support/console_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The real player, on whatever sound device the machine has (often none in a test run).
class TestCallSound : public QObject {
    Q_OBJECT

private slots:
    void theFourAlertsAreShipped() {
        QByteArray previous;
        for (int number = 1; number <= 4; ++number) {
            QFile file(assetPath(QStringLiteral("sounds/%1.mp3").arg(number)));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.size() > 1000);
            QVERIFY(bytes != previous);
            previous = bytes;
        }
    }

    // The sink reads one endless stream: the alert, then silence; a new alert starts over.
    void theAlertStreamNeverRunsDryAndRestartsAtTheFirstSample() {
        const QByteArray samples("\x01\x02\x03", 3);
        AlertStream stream;
        QVERIFY(stream.finished());
        QCOMPARE(stream.read(4), QByteArray(4, '\0'));
        stream.play(&samples);
        QVERIFY(!stream.finished());
        QCOMPARE(stream.read(2), QByteArray("\x01\x02", 2));
        stream.play(&samples);
        QCOMPARE(stream.read(5), QByteArray("\x01\x02\x03\0\0", 5));
        QVERIFY(stream.finished());
        QVERIFY(stream.bytesAvailable() > 0);
    }

    void missingFileOnlyFailsThePlaying() {
        ConsoleCapture console;
        auto player = makeAudioPlayer();
        player->play(QStringLiteral("sounds/none.mp3"));
        QCOMPARE(console.lines.size(), 1);
        QVERIFY(console.lines[0].startsWith(QStringLiteral("Ses dosyası bulunamadı: ")));
    }

    void playingWithOrWithoutADeviceKeepsGoing() {
        ConsoleCapture console;
        auto player = makeAudioPlayer();
        player->play(QStringLiteral("sounds/2.mp3"));
        player->play(QStringLiteral("sounds/4.mp3")); // cuts off the first
        QTest::qWait(500);
        player.reset(); // stops and lets go while it may still be playing
        // The shipped files decode: whatever the device, no playing error is reported.
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    void unplayableFileOnlyFailsThePlaying() {
        // A file that is not audio at all, under a sound's name, in an assets folder of its own.
        QTemporaryDir assets;
        QVERIFY(QDir(assets.path()).mkpath(QStringLiteral("sounds")));
        QFile bogus(assets.filePath(QStringLiteral("sounds/9.mp3")));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("not audio");
        bogus.close();
        const QByteArray shipped = qgetenv("CALLCONSOLE_ASSETS");
        qputenv("CALLCONSOLE_ASSETS", QFile::encodeName(assets.path()));
        ConsoleCapture console;
        auto player = makeAudioPlayer();
        player->play(QStringLiteral("sounds/9.mp3"));
        qputenv("CALLCONSOLE_ASSETS", shipped);
        QTRY_VERIFY_WITH_TIMEOUT(!console.lines.isEmpty(), 5000);
        QVERIFY(console.lines[0].startsWith(QStringLiteral("Ses çalınamadı: ")));
    }
};

QTEST_GUILESS_MAIN(TestCallSound)
#include "test_call_sound.moc"
