// SPDX-License-Identifier: MIT
// The phones' page fed by the call engine: what a connected page hears, a close from a phone
// being the console's own close, a page that stops reading, and signing every phone out.
#include "core/running.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "storage/database_helper.h"
#include "support/engine_fixture.h"
#include "support/phone_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

namespace {

const QString code = QStringLiteral("abcdefabcdefabcdefabcdefabcdef12");

/** A page: a WebSocket that keeps every message it hears. */
struct Page {
    Page(quint16 port, const QByteArray& cookie)
        : socket(QStringLiteral("http://127.0.0.1:%1").arg(port)) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            heard.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        request.setRawHeader("Cookie", "cc_session=" + cookie);
        socket.open(request);
    }
    bool waitForMessages(std::size_t count) {
        return QTest::qWaitFor([&] { return heard.size() >= count; }, 3000);
    }
    QWebSocket socket;
    std::vector<QJsonObject> heard;
};

QString describe(const QJsonObject& message) {
    const QString type = message["type"].toString();
    if (type == QLatin1String("call")) {
        const QJsonObject call = message["call"].toObject();
        return QStringLiteral("call %1 %2 %3 x%4")
            .arg(call["id"].toString(), call["table"].toString(), call["request"].toString())
            .arg(call["count"].toInt());
    }
    if (type == QLatin1String("closed"))
        return QStringLiteral("closed ") + message["id"].toString();
    if (type == QLatin1String("snapshot"))
        return QStringLiteral("snapshot of %1").arg(message["calls"].toArray().size());
    return type;
}

} // namespace

class TestPhoneView : public QObject {
    Q_OBJECT

    std::unique_ptr<EngineFixture> f_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<StationSettings> station_;
    std::unique_ptr<Running<PhoneView>> view_;
    quint16 port_ = 0;

    QByteArray closeBody(const QString& id) {
        return QJsonDocument(QJsonObject{{"id", id}}).toJson(QJsonDocument::Compact);
    }

private slots:
    void init() {
        f_ = std::make_unique<EngineFixture>();
        f_->addButton("1", "Bahçe", "Servis", "Hesap", "-", "cancel");
        f_->addButton("2", "Salon", "Servis", "-", "-", "cancel");
        f_->start();
        folder_ = std::make_unique<QTemporaryDir>();
        port_ = freePort();
        QVERIFY(enablePhones(folder_->path(), port_, code).isEmpty());
        station_ = std::make_unique<StationSettings>(folder_->path());
        view_ = std::make_unique<Running<PhoneView>>(
            PeerContext{f_->engine(), f_->settings(), f_->translator, *station_, f_->clock});
        QCOMPARE(view_->status().state, PhoneStatus::State::Listening);
        QCOMPARE(view_->pairingAddress(),
                 QStringLiteral("http://127.0.0.1:%1/pair?code=%2").arg(port_).arg(code));
    }
    void cleanup() {
        view_.reset();
        station_.reset();
        f_.reset();
    }

    void aPageHearsEveryChangeAndClosesAsTheConsoleDoes() {
        const QByteArray cookie = pairPhone(port_, code);
        QVERIFY(!cookie.isEmpty());
        Page page(port_, cookie);
        QVERIFY2(page.waitForMessages(1), qPrintable(f_->console.lines.join('\n')));
        const QJsonObject snapshot = page.heard[0];
        QCOMPARE(describe(snapshot), QStringLiteral("snapshot of 0"));
        QCOMPARE(snapshot["tables"].toArray(), QJsonArray({"Bahçe", "Salon"}));
        QCOMPARE(snapshot["texts"].toObject()["phone_no_calls"].toString(),
                 QStringLiteral("No open calls"));
        const QByteArray token = snapshot["token"].toString().toLatin1();

        f_->press(1, "1000");
        f_->clock.advanceSecs(2);
        f_->press(1, "1000");
        f_->press(2, "1000");
        QVERIFY(page.waitForMessages(4));
        const QString first = QStringLiteral("1-1000-20250305120000000");
        const QString second = QStringLiteral("2-1000-20250305120002000");
        QCOMPARE(describe(page.heard[1]), "call " + first + " Bahçe Servis x1");
        QCOMPARE(describe(page.heard[2]), "call " + first + " Bahçe Servis x2");
        QCOMPARE(describe(page.heard[3]), "call " + second + " Salon Servis x1");

        f_->takeBannerTitles();
        const HttpAnswer closed =
            httpExchange(port_, httpRequest("POST", "/api/close", port_, cookie, closeBody(first),
                                            "X-Close-Token: " + token + "\r\n"));
        QCOMPARE(closed.status, 200);
        QVERIFY(page.waitForMessages(5));
        QCOMPARE(describe(page.heard[4]), "closed " + first);
        // The console's own close: the same row, closer and banner as a tap on its card.
        const Result<std::vector<Cagri>> history = DatabaseHelper::instance().getCallHistory();
        QVERIFY(history.ok());
        QCOMPARE(history->size(), std::size_t(1));
        QCOMPARE(history->front().durum(), Durum::ClosedByStaff);
        QCOMPARE(history->front().onaylayan(), QStringLiteral("YourName"));
        QCOMPARE(history->front().count(), 2);
        QCOMPARE(f_->takeBannerTitles(), QStringList{"Call Completed"});

        // Closed on the console (the cancel key): gone from the page; closing it again: 409.
        f_->press(2, "0001");
        QVERIFY(page.waitForMessages(6));
        QCOMPARE(describe(page.heard[5]), "closed " + second);
        QCOMPARE(
            httpExchange(port_, httpRequest("POST", "/api/close", port_, cookie, closeBody(second),
                                            "X-Close-Token: " + token + "\r\n"))
                .status,
            409);
    }

    void aPageThatStopsReadingIsDroppedAndOthersGoOn() {
        const QByteArray cookie = pairPhone(port_, code);
        Page reading(port_, cookie);
        // A phone gone out of range: it shook hands and then never reads again.
        QTcpSocket stalled;
        stalled.setReadBufferSize(1);
        stalled.connectToHost(QStringLiteral("127.0.0.1"), port_);
        QVERIFY(stalled.waitForConnected(2000));
        stalled.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_) +
                      "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                      "Origin: http://127.0.0.1:" +
                      QByteArray::number(port_) + "\r\nCookie: cc_session=" + cookie + "\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return view_->pageCount() == 2; }, 3000));
        for (int i = 0; i < 100; ++i) {
            f_->addButton(QString::number(10 + i), QStringLiteral("Masa %1").arg(10 + i), "Servis");
            f_->press(10 + i, "1000");
        }
        // Each reload sends every page all the calls again.
        for (int i = 0; i < 2000 && view_->pageCount() == 2; ++i) {
            f_->engine().loadCallList();
            QCoreApplication::processEvents();
        }
        QVERIFY(QTest::qWaitFor([&] { return view_->pageCount() == 1; }, 5000));
        QVERIFY(f_->console.lines.filter("Telefon yetişemiyor").size() == 1);
        QVERIFY(reading.socket.state() == QAbstractSocket::ConnectedState);
        const std::size_t before = reading.heard.size();
        f_->engine().loadCallList();
        QVERIFY(reading.waitForMessages(before + 1));
    }

    void signingOutClosesEveryPageAndEndsTheSessions() {
        const QByteArray cookie = pairPhone(port_, code);
        Page page(port_, cookie);
        QVERIFY(page.waitForMessages(1));
        QVERIFY(view_->signOutAll().ok());
        QVERIFY(QTest::qWaitFor(
            [&] { return page.socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QCOMPARE(int(page.socket.closeCode()), 4401);
        QCOMPARE(view_->pageCount(), 0);
        QCOMPARE(httpExchange(port_, httpRequest("GET", "/", port_, cookie)).status, 401);
        QVERIFY(!view_->pairingAddress().contains(code));
        QVERIFY(pairPhone(port_, code).isEmpty());
    }

    void withACertificateItSpeaksOnlyTls() {
        const QString cert = folder_->filePath("cert.pem");
        const QString key = folder_->filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-keyout", key, "-out", cert});
        QVERIFY(openssl.waitForFinished(20000) && openssl.exitCode() == 0);
        PhoneSettings tls = view_->settings();
        tls.certFile = cert;
        tls.keyFile = key;
        QVERIFY(!view_->apply(tls));
        QCOMPARE(view_->status().state, PhoneStatus::State::Listening);
        QVERIFY(view_->pairingAddress().startsWith(QLatin1String("https://")));

        QSslSocket socket;
        socket.setPeerVerifyMode(QSslSocket::VerifyNone); // the test's own certificate
        socket.connectToHostEncrypted("127.0.0.1", port_);
        // The server shares this thread: wait by running its loop, not by blocking it.
        QVERIFY(QTest::qWaitFor([&] { return socket.isEncrypted(); }, 5000));
        socket.write(httpRequest("GET", "/", port_));
        QVERIFY(QTest::qWaitFor([&] { return socket.bytesAvailable() > 0; }, 3000));
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 401")); // unpaired, as over plain HTTP
        // Plain HTTP on the TLS port gets no page.
        QCOMPARE(httpExchange(port_, httpRequest("GET", "/", port_), 1000).status, 0);
    }

    void turnedOffItListensNoMore() {
        PhoneSettings off = view_->settings();
        off.enabled = false;
        QVERIFY(!view_->apply(off));
        QCOMPARE(view_->status().state, PhoneStatus::State::Off);
        QCOMPARE(httpExchange(port_, httpRequest("GET", "/", port_), 1000).status, 0);
        QCOMPARE(PhoneSettings::load(StationSettings(folder_->path())).enabled, false);
    }
};

QTEST_GUILESS_MAIN(TestPhoneView)
#include "test_phone_view.moc"
