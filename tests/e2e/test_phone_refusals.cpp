// SPDX-License-Identifier: MIT
// What the phones' server refuses, against the real console binary: each refusal has its
// status, changes nothing and writes at most one console line without any secret in it.
#include "rig_session.h"
#include "support/phone_client.h"

#include "core/station_settings.h"
#include "records/call_change.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWebSocket>

namespace {

// Sends raw HTTP requests to the phones' port of a running console and checks how each is refused.
// The setup stores one outdated session, pairs a real phone, takes its cookie and close token, and
// leaves one closed call behind; the data rows build their requests from these values. Each row
// goes out on its own and is judged by its status, headers, console lines and the number of open
// calls. Order matters: QtTest runs the slots as declared, the pairing limit test counts on a
// failed pairing among the rows, and the last test reads the log of all the others.
const QString code = QStringLiteral("fedcba9876543210fedcba9876543210");
// Differs from the forged cookie of the rows (64 times 'a') in that initTestCase stores its digest
// in the settings: the server can find this session, but it is too old.
const QByteArray expiredCookie(64, 'e');

const QStringList definitions = {
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', '-', 'cancel', '')",
};

/** What a page of `origin` first hears from the console, waiting up to 5 s. */
QStringList firstMessages(quint16 port, const QByteArray& cookie, const QString& origin) {
    // The constructor's argument becomes the handshake's Origin header, which the server compares
    // with its own address.
    QWebSocket socket(origin);
    QStringList messages;
    // Connected before open(), so that the first message cannot slip past.
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [&](const QString& text) { messages << text; });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    request.setRawHeader("Cookie", "cc_session=" + cookie);
    socket.open(request);
    const bool heard = QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000);
    // Drops the connection at once, while `messages`, which the slot above writes to, still
    // exists.
    socket.abort();
    return heard ? messages : QStringList();
}

} // namespace

class TestPhoneRefusals : public QObject {
    Q_OBJECT

    RigSession session;
    // This and the three fields below are set once by initTestCase and only read afterwards.
    quint16 port_ = 0;
    QByteArray cookie_;
    QByteArray token_;
    QString closedId_;

    // Joins all refusal lines logged since index `from`, not just the last one. Empty means none
    // was written, and a result without a newline means at most one.
    QString lastRefusal(int from) {
        const QStringList& log = session.console.log();
        QStringList refusals;
        for (int i = from; i < log.size(); ++i)
            if (log[i].startsWith(QStringLiteral("Telefon isteği reddedildi")))
                refusals << log[i];
        return refusals.join('\n');
    }

    // An empty token leaves the X-Close-Token header out altogether instead of sending it empty;
    // the row for a close without its token relies on this.
    QByteArray closeRequest(const QByteArray& body, const QByteArray& token) {
        return httpRequest("POST", "/api/close", port_, cookie_, body,
                           token.isEmpty() ? QByteArray() : "X-Close-Token: " + token + "\r\n");
    }

    // Writes the WebSocket handshake by hand as a plain GET, so that a refusal can be read as an
    // HTTP status and path, cookie and origin can each be varied alone. An empty origin leaves the
    // header out.
    QByteArray upgrade(const QByteArray& path, const QByteArray& cookie, const QByteArray& origin) {
        QByteArray headers = "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                             "Sec-WebSocket-Version: 13\r\n";
        if (!origin.isEmpty())
            headers += "Origin: " + origin + "\r\n";
        return httpRequest("GET", path, port_, cookie, {}, headers);
    }

private slots:
    void initTestCase() {
        port_ = freePort();
        const QString documents = session.console.documentsPath();
        QString error = enablePhones(documents, port_, code);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        {
            // A phone paired 31 days ago.
            StationSettings station(documents);
            // The settings hold the hex SHA-256 digest of a cookie, not the cookie itself,
            // followed by a colon and the pairing time in Unix seconds.
            const QByteArray digest =
                QCryptographicHash::hash(expiredCookie, QCryptographicHash::Sha256).toHex();
            const qint64 made = QDateTime::currentSecsSinceEpoch() - 31LL * 24 * 3600;
            QVERIFY(station
                        .set("phones/sessions",
                             QStringList{QString::fromLatin1(digest) + ':' + QString::number(made)})
                        .ok());
        }
        error = session.open(definitions);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Pairing connects to this port, so the console has to report it open first.
        QVERIFY(session.console.waitForLine(
                    QStringLiteral("Telefon görünümü açık: port %1").arg(port_), 10000) >= 0);
        cookie_ = pairPhone(port_, code);
        QVERIFY(!cookie_.isEmpty());
        const QStringList heard =
            firstMessages(port_, cookie_, QStringLiteral("http://127.0.0.1:%1").arg(port_));
        QVERIFY2(!heard.isEmpty(), "a paired page on its own origin is served");
        // The snapshot has to be the first message, as it carries the token that closing a call
        // needs. Text that is no JSON object gives an empty object here and fails the type check
        // below.
        const QJsonObject snapshot = QJsonDocument::fromJson(heard.front().toUtf8()).object();
        QCOMPARE(snapshot["type"].toString(), QStringLiteral("snapshot"));
        token_ = snapshot["token"].toString().toLatin1();
        QVERIFY(!token_.isEmpty());

        // One call opened and closed from a phone: its id is then "already closed".
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY(session.sync() >= 0);
        const Rows open = session.console.query("SELECT * FROM cagri WHERE durum = 0");
        // Guards the front() below, which must not be called on an empty result.
        QCOMPARE(open.size(), std::size_t(1));
        closedId_ = callId(*Cagri::fromMap(open.front()));
        // Also the counterpart to the refusals: the same kind of request with the right cookie and
        // token gets 200, so the 403 and 409 rows fail for the one thing they change.
        const HttpAnswer closed = httpExchange(
            port_, closeRequest(QJsonDocument(QJsonObject{{"id", closedId_}}).toJson(), token_));
        QCOMPARE(closed.status, 200);
    }

    // Reads the port, cookie, token and call id while building the rows, which works because
    // QtTest runs initTestCase before any data function.
    void requestsAreRefused_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const auto row = [](const char* name, const QByteArray& request, int status) {
            QTest::newRow(name) << request << status;
        };
        // Names the call that is already closed. With a valid cookie and token this body gets 409,
        // so a 401 or 403 shows that session and token are checked before the call is looked at.
        const QByteArray idBody = QJsonDocument(QJsonObject{{"id", closedId_}}).toJson();
        row("unpaired page", httpRequest("GET", "/", port_), 401);
        row("unpaired script", httpRequest("GET", "/app.js", port_), 401);
        row("unpaired close", httpRequest("POST", "/api/close", port_, {}, idBody), 401);
        // This is the one failed pairing that the pairing limit test below includes in its count;
        // another such row would change the number expected there.
        row("wrong pairing code", httpRequest("GET", "/pair?code=" + QByteArray(32, '0'), port_),
            401);
        row("expired session", httpRequest("GET", "/", port_, expiredCookie), 401);
        row("forged session", httpRequest("GET", "/", port_, QByteArray(64, 'a')), 401);
        // This row and the next carry the valid cookie, so that the 404 comes from the path and
        // not from a missing session.
        row("unknown path", httpRequest("GET", "/station.ini", port_, cookie_), 404);
        row("path out of the page", httpRequest("GET", "/../../etc/passwd", port_, cookie_), 404);
        row("close without its token", closeRequest(idBody, {}), 403);
        row("close with another token", closeRequest(idBody, QByteArray(32, 'b')), 403);
        row("close read as a page", httpRequest("GET", "/api/close", port_, cookie_), 405);
        // 16 * 1024 + 1 = 16385 bytes, one over the limit. Spaces alone are no JSON either, so 413
        // instead of 400 shows that the size is judged before the content.
        row("body over 16 KiB", closeRequest(QByteArray(16 * 1024 + 1, ' '), token_), 413);
        row("malformed JSON", closeRequest("{\"id\": ", token_), 400);
        row("JSON without an id", closeRequest("[1, 2]", token_), 400);
        row("unknown call", closeRequest("{\"id\": \"99-1000-1\"}", token_), 404);
        row("call already closed", closeRequest(idBody, token_), 409);
        const QByteArray own = "http://127.0.0.1:" + QByteArray::number(port_);
        row("unpaired WebSocket", upgrade("/ws", {}, own), 401);
        row("WebSocket of an expired session", upgrade("/ws", expiredCookie, own), 401);
        row("WebSocket from another site's page", upgrade("/ws", cookie_, "http://evil.example"),
            403);
        // Same host, valid cookie, other port: the port is part of an origin, so this is as
        // foreign as another site.
        row("WebSocket from another port of this machine",
            upgrade("/ws", cookie_, "http://127.0.0.1:1"), 403);
        row("WebSocket without an origin", upgrade("/ws", cookie_, {}), 403);
        row("WebSocket on another path", upgrade("/socket", cookie_, own), 404);
    }
    void requestsAreRefused() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        // Taken before the request, so that lines of earlier rows are not counted as this row's.
        const int from = session.console.log().size();
        const QString rowsBefore = session.console
                                       .query("SELECT count(*) AS n FROM cagri WHERE "
                                              "durum = 0")
                                       .front()
                                       .value("n")
                                       .toString();
        const HttpAnswer answer = httpExchange(port_, request);
        QCOMPARE(answer.status, status);
        QVERIFY(answer.header("Content-Security-Policy").contains("default-src 'none'"));
        QCOMPARE(answer.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(answer.header("Cache-Control"), QByteArray("no-store"));
        QVERIFY(answer.header("Set-Cookie").isEmpty());
        // The answer may arrive before the console's line has reached the log.
        QTest::qWait(50);
        // A kind of refusal already written in the last seconds is only counted, for later.
        const QString refusals = lastRefusal(from);
        QCOMPARE(refusals.count('\n'), 0);
        QVERIFY2(refusals.isEmpty() ||
                     refusals.startsWith(
                         QStringLiteral("Telefon isteği reddedildi (%1, 127.0.0.1)").arg(status)),
                 qPrintable(refusals));
        QCOMPARE(session.console.query("SELECT count(*) AS n FROM cagri WHERE durum = 0")
                     .front()
                     .value("n")
                     .toString(),
                 rowsBefore);
    }

    void manyFailedPairingsFromOneAddressAreRefusedForAMinute() {
        int from = session.console.log().size();
        int refusedFast = 0;
        // One failure from the rows plus 19 here make 20; the passes with i from 19 to 24 then get
        // 429, which is 25 - 19 = 6.
        for (int i = 0; i < 25; ++i) {
            const HttpAnswer answer =
                httpExchange(port_, httpRequest("GET", "/pair?code=" + QByteArray(32, '1'), port_));
            refusedFast += answer.status == 429;
        }
        // The wrong code is refused 20 times (one earlier row already counted one), then 429.
        QCOMPARE(refusedFast, 25 - 19);
        // Even the right code gets 429 now: the limit is applied before the code is accepted.
        QCOMPARE(
            httpExchange(port_, httpRequest("GET", "/pair?code=" + code.toLatin1(), port_)).status,
            429);
        QVERIFY(session.console.waitForLine(
                    [](const QString& line) {
                        return line.startsWith(
                            QStringLiteral("Telefon isteği reddedildi (429, 127.0.0.1)"));
                    },
                    2000, from) >= 0);
    }

    void noSecretReachesTheConsoleLog() {
        const QString log = session.console.log().join('\n');
        QVERIFY(!log.contains(code));
        QVERIFY(!log.contains(QString::fromLatin1(cookie_)));
        QVERIFY(!log.contains(QString::fromLatin1(token_)));
    }
};

CALLCONSOLE_E2E_MAIN(TestPhoneRefusals)
#include "test_phone_refusals.moc"
