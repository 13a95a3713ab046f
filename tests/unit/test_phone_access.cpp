// SPDX-License-Identifier: MIT
// Who may see and close calls from a phone: the pairing code, sessions kept as digests, the
// closing token, and the limit on failed pairings.
#include "core/station_settings.h"
#include "phone/phone_access.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Pairs phones with the pairing code and follows the session each pairing hands back: looked up by
// its cookie, expired by the clock, ended by a new code, and used to make a closing token. The
// test methods share one folder and one manual clock. init() deletes the settings file before each
// test, so codes and sessions don't carry over, but the clock is never set back. Building a second
// StationSettings and PhoneAccess over the same folder stands for a restart.
class TestPhoneAccess : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Time moves only when a test advances it, so expiry and the one-minute limit are reached
    // without waiting. Tests must count from the clock's current time, not from this start date,
    // because an earlier test may have moved it by days.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(12, 0))};

private slots:
    void init() { QFile::remove(folder_.filePath("station.ini")); }

    void aPairedPhoneKeepsItsSessionAcrossRestartsAndTheFileHoldsNoWorkingSecret() {
        QByteArray cookie;
        QString code;
        {
            StationSettings station(folder_.path());
            PhoneAccess access(station, clock_);
            code = access.pairingCode();
            QCOMPARE(code.size(), 32);
            QCOMPARE(access.pairingCode(), code); // made once, then kept
            const PhoneAccess::Pairing paired = access.pair(code, "10.0.0.5");
            QVERIFY(!paired.refusal);
            cookie = paired.session;
            QCOMPARE(cookie.size(), 64);
            QVERIFY(access.session(cookie));
            QByteArray altered = cookie; // one character other than it was
            // A last character of '0' becomes '1' and any other becomes '0', so the altered cookie
            // always differs and keeps its length of 64. It must therefore be turned down for its
            // content, not its size.
            altered.back() = altered.back() == '0' ? '1' : '0';
            QVERIFY(!access.session(altered));
            QVERIFY(!access.session({}));
        }
        QFile file(folder_.filePath("station.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(cookie));
        StationSettings station(folder_.path());
        PhoneAccess again(station, clock_);
        QCOMPARE(again.pairingCode(), code);
        QVERIFY(again.session(cookie));
        // One second past the last day. The cast makes the multiplication 64-bit, so a larger
        // sessionDays can't overflow an int.
        clock_.advanceSecs(qint64(PhoneAccess::sessionDays) * 24 * 3600 + 1);
        QVERIFY2(!again.session(cookie), "a session ends after its days");
    }

    void signingOutEndsEverySessionAndTheOldCode() {
        StationSettings station(folder_.path());
        PhoneAccess access(station, clock_);
        const QString code = access.pairingCode();
        const QByteArray first = access.pair(code, "10.0.0.5").session;
        const QByteArray second = access.pair(code, "10.0.0.6").session;
        QVERIFY(access.session(first) && access.session(second));
        QVERIFY(access.renewPairingCode().ok());
        QVERIFY(!access.session(first));
        QVERIFY(!access.session(second));
        QVERIFY(access.pairingCode() != code);
        // Both the sessions and the code have to go: if the old code still paired, a signed-out
        // phone could come straight back.
        QCOMPARE(access.pair(code, "10.0.0.5").refusal, PhoneAccess::Refusal::WrongCode);
        QVERIFY(!access.pair(access.pairingCode(), "10.0.0.5").refusal);
    }

    void theClosingTokenBelongsToOneSession() {
        StationSettings station(folder_.path());
        PhoneAccess access(station, clock_);
        // The same code pairs twice here, so pairing doesn't use the code up.
        const auto one = access.session(access.pair(access.pairingCode(), "a").session);
        const auto two = access.session(access.pair(access.pairingCode(), "b").session);
        QVERIFY(one && two);
        const QByteArray token = access.closeToken(*one);
        QCOMPARE(access.closeToken(*one), token);
        QVERIFY(access.checkCloseToken(*one, token));
        QVERIFY(!access.checkCloseToken(*two, token));
        QVERIFY(!access.checkCloseToken(*one, {}));
    }

    void failedPairingsAreLimitedPerAddressForAMinute_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("laterMs");
        QTest::addColumn<bool>("refused");
        // Nineteen wrong tries, then the right code as the twentieth try.
        QTest::newRow("20 failures: the right code still pairs") << 20 - 1 << 0LL << false;
        QTest::newRow("20 failures, then any try is refused") << 20 << 0LL << true;
        QTest::newRow("the same, 59 s later") << 20 << 59000LL << true;
        QTest::newRow("a minute after the failures it pairs") << 20 << 60001LL << false;
    }
    void failedPairingsAreLimitedPerAddressForAMinute() {
        QFETCH(int, failures);
        QFETCH(qint64, laterMs);
        QFETCH(bool, refused);
        StationSettings station(folder_.path());
        PhoneAccess access(station, clock_);
        // Each wrong try in the loop, the twentieth included, is still answered WrongCode. TooMany
        // first shows on the try after it, even though that one brings the right code.
        for (int i = 0; i < failures; ++i)
            QCOMPARE(access.pair("0123", "10.0.0.66").refusal, PhoneAccess::Refusal::WrongCode);
        clock_.advanceMs(laterMs);
        const PhoneAccess::Pairing paired = access.pair(access.pairingCode(), "10.0.0.66");
        QCOMPARE(paired.refusal == PhoneAccess::Refusal::TooMany, refused);
        QVERIFY(!access.pair(access.pairingCode(), "10.0.0.67").refusal); // others unaffected
    }

    void bytesAreComparedWhole() {
        QVERIFY(sameBytes("abc", "abc"));
        QVERIFY(!sameBytes("abc", "abd"));
        QVERIFY(!sameBytes("abc", "ab"));
        QVERIFY(sameBytes({}, {}));
    }
};

QTEST_GUILESS_MAIN(TestPhoneAccess)
#include "test_phone_access.moc"
