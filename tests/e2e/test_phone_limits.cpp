// SPDX-License-Identifier: MIT
// What someone on the venue's Wi-Fi can do to the phones' server, against the real console
// binary on the serial rig, started with the desktop's usual soft limit of 1,024 open files.
// Each row runs one attack from raw sockets and checks what the staff would see: the
// receiver's presses stored on time while it runs, the console's memory back near where it
// was, and no pairing code in the console log.
#include "peer_flood.h"
#include "rig_session.h"
#include "support/phone_client.h"

#include "core/station_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <sys/resource.h>

namespace {

const QString code = QStringLiteral("0123456789abcdef0123456789abcdef");
// The oldest of a full set of sessions: the next phone to pair takes its place.
const QByteArray oldestCookie(64, 'c');
// The newest of them, still live when the last rows run.
const QByteArray liveCookie = QByteArray::number(499).repeated(8);
constexpr int onTimeMs = 1000;
// A fresh console's first few hundred connections take their room in the allocator once
// (about 20 MB, kept by it when they end); each attack then costs nothing more.
constexpr qint64 memorySlackKb = 32 * 1024;
constexpr rlim_t desktopFileLimit = 1024;

enum class Attack {
    HalfRequests,
    HugeBodies,
    EndlessHeader,
    SilentTls,
    CodeInPath,
    EvictedSession,
    RotatingAddresses,
    PingsUnread,
};

QStringList definitions() {
    QStringList statements;
    for (int table = 10; table < 40; ++table)
        statements << QStringLiteral("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, "
                                     "button_c, button_d, butontip) VALUES ('%1', 'Masa %1', "
                                     "'Servis', 'Hesap', '-', 'cancel', '')")
                          .arg(table);
    return statements;
}

/** A field of /proc/<pid>/status or /proc/<pid>/limits, by the start of its line. */
QByteArray procLine(qint64 pid, const char* file, const QByteArray& start) {
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : proc.readAll().split('\n'))
        if (line.startsWith(start))
            return line.mid(start.size()).simplified();
    return {};
}

qint64 residentKb(qint64 pid) {
    return procLine(pid, "status", "VmRSS:").split(' ').value(0).toLongLong();
}

int openFiles(qint64 pid) {
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                   .entryList(QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

/** Gives this test room for its own thousand sockets. */
void raiseOwnFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

QByteArray pairingRequest(const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

PeerFlood::Plan planFor(Attack attack) {
    switch (attack) {
    case Attack::HalfRequests:
        return {1000, 100, 11, {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: cc_"}, {}, false};
    case Attack::HugeBodies:
        return {
            8,
            8,
            12,
            {"POST /api/close HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 105906176\r\n\r\n"},
            QByteArray(64 * 1024, 'x'),
            true};
    case Attack::EndlessHeader:
        return {8, 8, 13, {"GET / HTTP/1.1\r\nX-Long: "}, QByteArray(64 * 1024, 'a'), true};
    case Attack::SilentTls:
        return {100, 10, 14, {}, {}, false};
    case Attack::CodeInPath: {
        const QByteArray secret = code.toLatin1();
        return {8,
                8,
                15,
                {pairingRequest("/pair%3fcode=" + secret),
                 pairingRequest("/pair%3Fcode%3D" + secret),
                 pairingRequest("/%70air?code=" + secret), pairingRequest("/other?code=" + secret)},
                {},
                true};
    }
    case Attack::EvictedSession:
        return {1, 1, 16, {pairingRequest("/pair?code=" + code.toLatin1())}, {}, true};
    case Attack::RotatingAddresses:
        return {250, 250, 17, {pairingRequest("/pair?code=" + QByteArray(32, '0'))}, {}, true};
    case Attack::PingsUnread: {
        // A paired page's upgrade, then masked pings (key 0) without end, never reading a pong.
        const QByteArray upgrade = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: "
                                   "http://127.0.0.1\r\nUpgrade: websocket\r\nConnection: "
                                   "Upgrade\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: "
                                   "dGhlIHNhbXBsZSBub25jZQ==\r\nCookie: cc_session=" +
                                   liveCookie + "\r\n\r\n";
        QByteArray ping("\x89\xfd\0\0\0\0", 6);
        return {16, 1, 18, {upgrade}, (ping + QByteArray(125, 'p')).repeated(256), true, false};
    }
    }
    return {};
}

/** A GET of the page over TLS from 127.0.0.1; its status, 0 when no answer came in time. */
int httpsStatus(quint16 port, int timeoutMs) {
    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone); // the test's own certificate
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QByteArray answer;
    QObject::connect(&socket, &QSslSocket::encrypted, [&] {
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QSslSocket::readyRead, [&] { answer += socket.readAll(); });
    (void)QTest::qWaitFor([&] { return answer.size() >= 12; }, timeoutMs);
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

} // namespace

class TestPhoneLimits : public QObject {
    Q_OBJECT

    RigSession session;
    QTemporaryDir certificates_;
    quint16 port_ = 0;
    int table_ = 10;

    qint64 pid() { return session.console.pid(); }

    /** Presses the next table's key and waits for its row; the delay, or -1 after 5 s. */
    int pressToRowMs() {
        const int table = table_++;
        const QString count =
            QStringLiteral("SELECT count(*) AS n FROM cagri WHERE butonkodu = '%1'").arg(table);
        QElapsedTimer timer;
        timer.start();
        if (!session.send(pressLine(table, "1000")))
            return -1;
        while (timer.elapsed() < 5000) {
            QTest::qWait(5);
            const Rows rows = session.console.query(count);
            if (!rows.empty() && rows.front().value("n").toInt() == 1)
                return int(timer.elapsed());
        }
        return -1;
    }

    QString startConsole(bool tls) {
        QString error = enablePhones(session.console.documentsPath(), port_, code);
        if (!error.isEmpty())
            return error;
        StationSettings station(session.console.documentsPath());
        (void)station.set("phones/certFile", tls ? certificates_.filePath("cert.pem") : QString());
        (void)station.set("phones/keyFile", tls ? certificates_.filePath("key.pem") : QString());
        const int from = session.console.log().size();
        if (session.console.isRunning()) {
            session.console.stop();
            if (QString error = session.console.start(); !error.isEmpty())
                return error;
        } else if (QString error = session.open(definitions()); !error.isEmpty()) {
            return error;
        }
        if (session.console.waitForLine(QStringLiteral("Telefon görünümü açık: port %1").arg(port_),
                                        10000, from) < 0)
            return QStringLiteral("the phones' page did not open:\n") +
                   session.console.log().join('\n');
        return session.waitForPortOpen(10000, from) >= 0 ? QString() : QStringLiteral("no port");
    }

    QString makeCertificate() {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-keyout", certificates_.filePath("key.pem"),
                                  "-out", certificates_.filePath("cert.pem")});
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            return QStringLiteral("openssl could not make a certificate");
        return {};
    }

    /** Fills the console's sessions to their cap, `oldestCookie`'s first; "" or why not. */
    QString seedFullSessions() {
        StationSettings station(session.console.documentsPath());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QStringList sessions;
        for (int i = 0; i < 500; ++i) {
            const QByteArray secret = i == 0 ? oldestCookie : QByteArray::number(i).repeated(8);
            sessions << QString::fromLatin1(
                            QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex()) +
                            ':' + QString::number(now - 500 + i);
        }
        const Status stored = station.set("phones/sessions", sessions);
        return stored.ok() ? QString() : stored.error();
    }

    /** The oldest session's page, kept open while the attack runs. */
    std::unique_ptr<QWebSocket> openOldestPage() {
        auto page = std::make_unique<QWebSocket>(QStringLiteral("http://127.0.0.1:%1").arg(port_));
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port_)));
        request.setRawHeader("Cookie", "cc_session=" + oldestCookie);
        page->open(request);
        (void)QTest::qWaitFor([&] { return page->state() == QAbstractSocket::ConnectedState; },
                              5000);
        return page;
    }

    void checkWhileRunning(Attack attack, const PeerFlood& flood) {
        switch (attack) {
        case Attack::HalfRequests: {
            const qint64 hard =
                procLine(pid(), "limits", "Max open files").split(' ').value(1).toLongLong();
            const qint64 soft =
                procLine(pid(), "limits", "Max open files").split(' ').value(0).toLongLong();
            QVERIFY2(soft == hard, "the soft limit is raised to the hard one at start");
            const int files = openFiles(pid());
            QVERIFY2(files < 400, qPrintable(QString::number(files)));
            qInfo("the console holds %d open files", files);
            return;
        }
        case Attack::HugeBodies:
        case Attack::EndlessHeader:
            QVERIFY(flood.answers().value(attack == Attack::HugeBodies ? 413 : 431) > 0);
            return;
        case Attack::SilentTls:
            for (int i = 0; i < 3; ++i)
                QCOMPARE(httpsStatus(port_, 2000), 401);
            return;
        case Attack::CodeInPath:
            QVERIFY(flood.answers().value(401) > 0); // no session: refused before the path
            return;
        case Attack::PingsUnread:
            QTRY_VERIFY_WITH_TIMEOUT(
                session.console.log().join('\n').contains("WebSocket okumadan gönderiyor"), 5000);
            return;
        case Attack::EvictedSession:
        case Attack::RotatingAddresses:
            return;
        }
    }

private slots:
    void initTestCase() {
        raiseOwnFileLimit();
        // Under AddressSanitizer freed memory waits in a quarantine, which would count here.
        if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
            qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":quarantine_size_mb=1");
        QVERIFY(certificates_.isValid());
        const QString made = makeCertificate();
        QVERIFY2(made.isEmpty(), qPrintable(made));
        port_ = freePort();
        QString error = enablePhones(session.console.documentsPath(), port_, code);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = seedFullSessions();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        session.console.setChildSetup([] {
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = std::min(limit.rlim_max, desktopFileLimit);
            setrlimit(RLIMIT_NOFILE, &limit);
        });
        error = startConsole(false);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void attacksLeaveThePressesOnTime_data() {
        QTest::addColumn<Attack>("attack");
        QTest::newRow("a thousand half requests leave the receiver its descriptors")
            << Attack::HalfRequests;
        QTest::newRow("bodies announced at 100 MB are refused before they are read")
            << Attack::HugeBodies;
        QTest::newRow("an endless header line is cut at its limit") << Attack::EndlessHeader;
        QTest::newRow("a percent-encoded pairing path never writes the code") << Attack::CodeInPath;
        QTest::newRow("a session made room for loses its open page") << Attack::EvictedSession;
        QTest::newRow("rotating addresses gain no guesses and no log lines")
            << Attack::RotatingAddresses;
        QTest::newRow("a paired page that pings and never reads is dropped") << Attack::PingsUnread;
        QTest::newRow("silent TLS connections hold up no HTTPS request") << Attack::SilentTls;
    }
    void attacksLeaveThePressesOnTime() {
        QFETCH(Attack, attack);
        if (attack == Attack::SilentTls) {
            const QString error = startConsole(true);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        std::unique_ptr<QWebSocket> page;
        if (attack == Attack::EvictedSession) {
            page = openOldestPage();
            QCOMPARE(page->state(), QAbstractSocket::ConnectedState);
        }
        if (attack == Attack::SilentTls) // the first handshake sets up what every later one uses
            QCOMPARE(httpsStatus(port_, 2000), 401);
        const int from = session.console.log().size();
        QTest::qWait(200);
        const qint64 memoryBefore = residentKb(pid());

        PeerFlood flood(port_, planFor(attack));
        flood.start();
        QTest::qWait(500);
        int slowest = 0;
        for (int press = 0; press < 3; ++press) {
            const int delay = pressToRowMs();
            QVERIFY2(delay >= 0 && delay <= onTimeMs, qPrintable(QString::number(delay)));
            slowest = std::max(slowest, delay);
            QTest::qWait(200);
        }
        checkWhileRunning(attack, flood);
        if (page)
            QTRY_VERIFY_WITH_TIMEOUT(page->state() == QAbstractSocket::UnconnectedState, 5000);
        const qint64 memoryDuring = residentKb(pid());
        if (attack == Attack::PingsUnread) // what waits for a peer is bounded while it floods
            QVERIFY2(memoryDuring <= memoryBefore + memorySlackKb,
                     qPrintable(QStringLiteral("%1 kB before, %2 kB during")
                                    .arg(memoryBefore)
                                    .arg(memoryDuring)));
        flood.stop();
        const QHash<int, int> answers = flood.answers();
        if (attack == Attack::RotatingAddresses) {
            QVERIFY2(answers.value(401) <= 200, qPrintable(QString::number(answers.value(401))));
            QVERIFY(answers.value(429) > answers.value(401));
            int lines = 0;
            for (int i = from; i < session.console.log().size(); ++i)
                lines += session.console.log()[i].startsWith("Telefon isteği reddedildi");
            QVERIFY2(lines <= 4, qPrintable(QString::number(lines)));
        }

        QTest::qWait(1000);
        const qint64 memoryAfter = residentKb(pid());
        QVERIFY2(
            memoryAfter <= memoryBefore + memorySlackKb,
            qPrintable(
                QStringLiteral("%1 kB before, %2 kB after").arg(memoryBefore).arg(memoryAfter)));
        const QString log = session.console.log().join('\n');
        QVERIFY(!log.contains(code, Qt::CaseInsensitive));
        qInfo("%s", qPrintable(QStringLiteral("press to row at most %1 ms; %2 answers; memory "
                                              "%3 kB before, %4 during, %5 after")
                                   .arg(slowest)
                                   .arg(flood.answered())
                                   .arg(memoryBefore)
                                   .arg(memoryDuring)
                                   .arg(memoryAfter)));
    }
};

CALLCONSOLE_E2E_MAIN(TestPhoneLimits)
#include "test_phone_limits.moc"
