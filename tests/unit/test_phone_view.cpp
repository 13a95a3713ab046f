// SPDX-License-Identifier: MIT
// The phones' page fed by the call engine: what a connected page hears, a close from a phone
// being the console's own close, a page that stops reading, and signing every phone out.
#include "core/running.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "records/console_settings.h"
#include "settings/settings_controller.h"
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

// Runs a real PhoneView on a loopback port and drives it from both ends: key presses and a
// hand-moved clock on the engine's side, WebSocket pages and plain HTTP requests on the phones'
// side. A phone first trades the pairing code for a session cookie, then opens its page with that
// cookie, gets a snapshot, and after it hears each change and alert. What a page says back goes
// into the engine's routing, which the tests read directly. Server and clients share one thread,
// so the waits have to run the event loop.
const QString code = QStringLiteral("abcdefabcdefabcdefabcdefabcdef12");

/** A page: a WebSocket that keeps every message it hears. */
struct Page {
    // The handler is connected before the socket opens, so the snapshot cannot be missed. Alerts
    // are kept apart from the other messages, which lets a test count snapshots and call changes
    // whatever rings. The address given to the socket is its Origin, the cookie its session.
    Page(quint16 port, const QByteArray& cookie)
        : socket(QStringLiteral("http://127.0.0.1:%1").arg(port)) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message["type"] == QLatin1String("alert"))
                alerts << message["id"].toString() + ' ' + message["level"].toString();
            else
                heard.push_back(message);
        });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        request.setRawHeader("Cookie", "cc_session=" + cookie);
        socket.open(request);
    }
    // The count is the total since the page was made, snapshot included, not the number of new
    // messages; alerts are not counted. It gives up after 3 s.
    bool waitForMessages(std::size_t count) {
        return QTest::qWaitFor([&] { return heard.size() >= count; }, 3000);
    }
    void say(const QJsonObject& message) {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
    }
    QWebSocket socket;
    std::vector<QJsonObject> heard;
    QStringList alerts; // "<call id> <level>", as they came
};

/** Ada covers Bahçe (code 1), nobody covers Salon; phones are given Ada, then Bob, then Cem
 *  (a manager), in the order their sessions are first asked about. */
struct FakeStaff : StaffView {
    Cover coverOf(const QString& btncode) const override {
        return btncode == QLatin1String("1") ? Cover{{"ada"}, {}} : Cover{};
    }
    // A session gets the next person the first time it is asked about and keeps that person
    // afterwards. With two sessions known, the third gets toGive[2], Cem; a fourth would get
    // nobody. The map is mutable because this happens inside a const question.
    std::optional<PhonePerson> personOf(const QByteArray& session) const override {
        if (!people.contains(session) && people.size() < toGive.size())
            people.insert(session, toGive[people.size()]);
        return people.contains(session) ? std::optional(people.value(session)) : std::nullopt;
    }
    QList<PhonePerson> toGive{{"ada", "Ada", false}, {"bob", "Bob", false}, {"cem", "Cem", true}};
    mutable QHash<QByteArray, PhonePerson> people;
};

// Turns a message into a short line that tests can compare, such as "snapshot of 0" or "call <id>
// Bahçe Servis x2". A type without a form of its own gives just its name.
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
    // The order matters: the buttons are stored before the engine starts, and the phone settings
    // are written to the folder before the station file is read and the view starts from it. The
    // pairing address at the end shows that the port and the code came through.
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
    // The view goes first, while the engine and the station settings it was built from still
    // exist. The folder stays until the next init() replaces it.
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
        // Handed out with the snapshot and sent back in the X-Close-Token header with each close
        // request below.
        const QByteArray token = snapshot["token"].toString().toLatin1();

        f_->press(1, "1000");
        // The second press of the same key joins the open call: its id keeps the time of the first
        // press, 12:00:00, and its count becomes 2. The other button's call starts now, so its id
        // carries 12:00:02.
        f_->clock.advanceSecs(2);
        f_->press(1, "1000");
        f_->press(2, "1000");
        // The snapshot and the three presses make four messages.
        QVERIFY(page.waitForMessages(4));
        const QString first = QStringLiteral("1-1000-20250305120000000");
        const QString second = QStringLiteral("2-1000-20250305120002000");
        QCOMPARE(describe(page.heard[1]), "call " + first + " Bahçe Servis x1");
        QCOMPARE(describe(page.heard[2]), "call " + first + " Bahçe Servis x2");
        QCOMPARE(describe(page.heard[3]), "call " + second + " Salon Servis x1");

        // Takes away the banners shown so far, so that the check after the close sees that one
        // alone.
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
        // Same cookie and same token as the accepted close, so the refusal is about the call,
        // which is no longer open.
        QCOMPARE(
            httpExchange(port_, httpRequest("POST", "/api/close", port_, cookie, closeBody(second),
                                            "X-Close-Token: " + token + "\r\n"))
                .status,
            409);
    }

    // Ada's table rings Ada's phone only; a table nobody covers rings both; untaken, Ada's
    // call reaches Bob at T1 and the manager at T2; a phone gone to the background is asleep,
    // and its person's calls ring everyone.
    void aCallRingsWhoCoversItThenEveryoneThenTheManagers() {
        FakeStaff staff;
        view_->setStaff(&staff);
        f_->engine().escalation.setStaffed([] { return true; });
        // Both times count from the press, not from the step before: the clock moves 5 + 25 s to
        // reach the first and 60 s more to reach the second.
        f_->settings().of(&Settings::escalateAll).set(std::chrono::seconds(30));
        f_->settings().of(&Settings::escalateManagers).set(std::chrono::seconds(90));
        // Each page is waited for before the next phone pairs, because FakeStaff gives out people
        // in the order their sessions show up: this makes the first page Ada's, the second Bob's
        // and the third Cem's.
        Page ada(port_, pairPhone(port_, code));
        QVERIFY(ada.waitForMessages(1));
        Page bob(port_, pairPhone(port_, code));
        QVERIFY(bob.waitForMessages(1));
        Page cem(port_, pairPhone(port_, code));
        QVERIFY(cem.waitForMessages(1));
        f_->press(1, "1000");
        f_->press(2, "1000");
        // Three messages are the snapshot and both calls. Bob's page is told of the Bahçe call as
        // well; only its alert is held back from him.
        QVERIFY(bob.waitForMessages(3) && ada.waitForMessages(3));
        const QString bahce = QStringLiteral("1-1000-20250305120000000");
        const QString salon = QStringLiteral("2-1000-20250305120000000");
        QCOMPARE(ada.alerts, QStringList({bahce + " section", salon + " all"}));
        QCOMPARE(bob.alerts, QStringList({salon + " all"}));
        ada.say({{"type", "have"}, {"ids", QJsonArray{bahce, salon}}});
        // An id that is not an open call must not spoil the rest of the message: Bob still counts
        // for Salon, which makes two havers with Ada.
        bob.say({{"type", "have"}, {"ids", QJsonArray{salon, "no-such-call"}}});
        QTRY_COMPARE(f_->engine().escalation.routing.havers(salon).size(), 2);

        f_->clock.advanceSecs(5);
        // Time moves only by hand here, so a step falls due with the clock but is taken when
        // tick() runs.
        f_->engine().escalation.tick();
        QCOMPARE(f_->engine().board.find(bahce)->alert, CallAlert{}); // Ada has it
        f_->clock.advanceSecs(25);
        f_->engine().escalation.tick();
        // Bob had one alert, for Salon; the step to everyone adds one for each call.
        QTRY_COMPARE(bob.alerts.size(), 3);
        QCOMPARE(bob.alerts.mid(1), QStringList({bahce + " everyone", salon + " everyone"}));
        f_->clock.advanceSecs(60);
        f_->engine().escalation.tick();
        // Cem has heard the wider alerts too, so only those of the managers' level are picked out.
        // Bob, who is no manager, must have none of them.
        QTRY_COMPARE(cem.alerts.filter("managers"),
                     QStringList({bahce + " managers", salon + " managers"}));
        QVERIFY(bob.alerts.filter("managers").isEmpty());

        ada.say({{"type", "away"}});
        QTRY_VERIFY(f_->console.lines.contains("Telefon uykuda: 127.0.0.1"));
        QCOMPARE(view_->phoneList().front().person, QStringLiteral("Ada"));
        // The time comes from the engine's clock, in milliseconds; 0 means the phone is awake.
        QCOMPARE(view_->phoneList().front().asleepSince, f_->clock.now().toMSecsSinceEpoch());
        QCOMPARE(view_->phoneList().back().asleepSince, 0);
        const int bobHeard = int(bob.alerts.size());
        f_->clock.advanceSecs(2);
        f_->press(1, "0100"); // Bahçe's bill: Ada asleep, so every phone
        // A fixed wait instead of waiting for one more alert: that would pass at the first one and
        // miss a second sent for the same call.
        QTest::qWait(300);
        QVERIFY2(int(bob.alerts.size()) == bobHeard + 1, qPrintable(bob.alerts.join(" | ")));
        QVERIFY(bob.alerts.back().endsWith(" all"));
        ada.say({{"type", "here"}});
        QTRY_VERIFY(f_->console.lines.contains("Telefon uyandı: 127.0.0.1"));
        QCOMPARE(view_->phoneList().front().asleepSince, 0);
    }

    // With phones served, a call no phone confirms is marked within 5 s and rings everyone.
    void aCallNoPhoneConfirmsIsMarkedAndEscalated() {
        f_->engine().escalation.setStaffed([] { return true; }); // a venue with staff
        Page page(port_, pairPhone(port_, code));
        QVERIFY(page.waitForMessages(1));
        f_->press(1, "1000");
        QTRY_COMPARE(page.alerts.size(), 1);
        const QString id = QStringLiteral("1-1000-20250305120000000");
        // One second short of the limit: the alert must still be untouched at 4 s, and the next
        // second brings it to 5.
        f_->clock.advanceSecs(4);
        f_->engine().escalation.tick();
        QCOMPARE(f_->engine().board.find(id)->alert, CallAlert{});
        f_->clock.advanceSecs(1);
        f_->engine().escalation.tick();
        // The second value marks a call that no phone has confirmed; the page hears it as noPhone
        // in the call's message.
        QCOMPARE(f_->engine().board.find(id)->alert, (CallAlert{AlertLevel::Everyone, true}));
        QVERIFY(f_->console.lines.contains("Çağrı hiçbir telefonda yok: " + id));
        QTRY_VERIFY(!page.heard.empty() &&
                    page.heard.back()["call"].toObject()["noPhone"].toBool());
        QCOMPARE(*f_->sounds,
                 QStringList({"sounds/1.mp3", "sounds/1.mp3"})); // the press, the repeat
        page.say({{"type", "have"}, {"ids", QJsonArray{id}}});
        // Waits until the page's word has arrived, since the next tick() judges by the havers
        // known at that moment.
        QTRY_VERIFY(f_->engine().escalation.routing.havers(id).size() == 1);
        f_->engine().escalation.tick();
        // A late confirmation takes the mark away but not the level: the call stays with everyone.
        QCOMPARE(f_->engine().board.find(id)->alert, (CallAlert{AlertLevel::Everyone, false}));
    }

    void aPageThatSaysNonsenseOrTooMuchIsNotListenedTo() {
        Page page(port_, pairPhone(port_, code));
        QVERIFY(page.waitForMessages(1));
        f_->press(1, "1000");
        QTRY_COMPARE(page.alerts.size(), 1);
        // Well-formed JSON of a known type, but the ids are numbers instead of strings, so the
        // message as a whole is refused and logged.
        page.socket.sendTextMessage("{\"type\": \"have\", \"ids\": [1, 2]}");
        QTRY_VERIFY(f_->console.lines.contains("Telefon sayfasının mesajı okunamadı: 127.0.0.1"));
        // Each of these messages is fine by itself; it is their number that makes the view stop
        // listening to the page.
        for (int i = 0; i < 60; ++i)
            page.say({{"type", "here"}});
        QTRY_VERIFY(
            f_->console.lines.contains("Telefon sayfası çok sık yazıyor, dinlenmedi: 127.0.0.1"));
        page.say({{"type", "have"}, {"ids", QJsonArray{"1-1000-20250305120000000"}}});
        // Nothing is expected to happen, so there is nothing to wait for: this gives the message
        // time to arrive before the check that it changed nothing.
        QTest::qWait(200);
        QVERIFY(f_->engine().escalation.routing.havers("1-1000-20250305120000000").isEmpty());
    }

    void aPageThatStopsReadingIsDroppedAndOthersGoOn() {
        const QByteArray cookie = pairPhone(port_, code);
        // Both connections use the same cookie: pages are counted and dropped by connection, not
        // by session.
        Page reading(port_, cookie);
        // A phone gone out of range: it shook hands and then never reads again.
        QTcpSocket stalled;
        // With a buffer of one byte Qt stops taking data from the system, so the socket's buffers
        // fill up and what the server sends to this page piles up on its side.
        stalled.setReadBufferSize(1);
        stalled.connectToHost(QStringLiteral("127.0.0.1"), port_);
        QVERIFY(stalled.waitForConnected(2000));
        // The handshake is written by hand because a QWebSocket would go on reading whatever came.
        stalled.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_) +
                      "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                      "Origin: http://127.0.0.1:" +
                      QByteArray::number(port_) + "\r\nCookie: cc_session=" + cookie + "\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return view_->pageCount() == 2; }, 3000));
        // A hundred open calls make each list sent large, so the stalled page falls behind after
        // fewer reloads. Numbers from 10 up keep clear of the buttons 1 and 2 made in init().
        for (int i = 0; i < 100; ++i) {
            f_->addButton(QString::number(10 + i), QStringLiteral("Masa %1").arg(10 + i), "Servis");
            f_->press(10 + i, "1000");
        }
        // Each reload sends every page all the calls again.
        for (int i = 0; i < 2000 && view_->pageCount() == 2; ++i) {
            // Running the event loop after each reload lets the reading page keep up, so that only
            // the stalled one falls behind. The limit of 2000 rounds makes the test fail rather
            // than hang if no page is dropped.
            f_->engine().loadCallList();
            QCoreApplication::processEvents();
        }
        QVERIFY(QTest::qWaitFor([&] { return view_->pageCount() == 1; }, 5000));
        QVERIFY(f_->console.lines.filter("Telefon yetişemiyor").size() == 1);
        QVERIFY(reading.socket.state() == QAbstractSocket::ConnectedState);
        // An open socket alone does not prove that the page is still served, so one more reload
        // has to reach it.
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
        // The code is from the range 4000 to 4999, which WebSocket leaves to applications, so the
        // page can tell this close from an ordinary one.
        QCOMPARE(int(page.socket.closeCode()), 4401);
        QCOMPARE(view_->pageCount(), 0);
        QCOMPARE(httpExchange(port_, httpRequest("GET", "/", port_, cookie)).status, 401);
        // Ending the sessions is not enough: the code is replaced as well, or a signed-out phone
        // could pair again with the old address. An empty cookie means that pairing was refused.
        QVERIFY(!view_->pairingAddress().contains(code));
        QVERIFY(pairPhone(port_, code).isEmpty());
    }

    void withACertificateItSpeaksOnlyTls() {
        const QString cert = folder_->filePath("cert.pem");
        const QString key = folder_->filePath("key.pem");
        QProcess openssl;
        // Needs the openssl program on the machine. The key is written without a passphrase
        // (-nodes), so the server can load it without asking for one.
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-keyout", key, "-out", cert});
        QVERIFY(openssl.waitForFinished(20000) && openssl.exitCode() == 0);
        PhoneSettings tls = view_->settings();
        tls.certFile = cert;
        tls.keyFile = key;
        // apply() gives something back only when it fails, so an empty result is success. The view
        // changes over while it runs, on the same port.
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
        // TLS does not stand in for pairing: without a cookie the answer is the same refusal.
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 401")); // unpaired, as over plain HTTP
        // Plain HTTP on the TLS port gets no page.
        QCOMPARE(httpExchange(port_, httpRequest("GET", "/", port_), 1000).status, 0);
    }

    void turnedOffItListensNoMore() {
        PhoneSettings off = view_->settings();
        off.enabled = false;
        QVERIFY(!view_->apply(off));
        QCOMPARE(view_->status().state, PhoneStatus::State::Off);
        // Status 0 means that no HTTP answer came at all, unlike a 401 from a server that listens
        // and refuses.
        QCOMPARE(httpExchange(port_, httpRequest("GET", "/", port_), 1000).status, 0);
        // Read through a new StationSettings from the folder, which shows that apply() stored the
        // switch on disk, where the next start finds it.
        QCOMPARE(PhoneSettings::load(StationSettings(folder_->path())).enabled, false);
    }
};

QTEST_GUILESS_MAIN(TestPhoneView)
#include "test_phone_view.moc"
