// SPDX-License-Identifier: MIT
// Consoles of one venue, as real call-console processes sharing a mosquitto the test starts with
// the README's configuration: "bar" on the serial rig, "upstairs" without a receiver, and later
// "terrace" on a receiver of its own and "pass" and "wall", wall displays. Upstairs and the walls
// run on a virtual X server, and what their screens say is read over AT-SPI, as a screen reader
// reads it. The phones' pages of bar, upstairs and a wall are opened in a real browser (headless
// chromium).
#include "atspi_desktop.h"
#include "console_rows.h"
#include "i18n/translator.h"
#include "phone_page.h"
#include "records/call_change.h"
#include "support/broker_peer.h"
#include "support/phone_client.h"
#include "venue/venue_messages.h"
#include "venue_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

const QString pairingCode = QStringLiteral("00112233445566778899aabbccddeeff");

// What a phone's page lists: "<table> <request>@<console>" for each card, in its order.
const QString pageCards = QStringLiteral(
    "[...document.querySelectorAll('.card')].map(c => c.querySelector('.table').textContent + "
    "'@' + (c.querySelector('.console') ? c.querySelector('.console').textContent : ''))"
    ".join(', ')");

// Button 5 has cancel as its fourth meaning, so key 0001 on it ends its open call. Button 6 has no
// cancel, and its call stays open for the cases that need one.
const QStringList definitions = {
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', '-', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('6', 'Masa 6', 'Servis', 'Hesap', '-', '-', '')",
};

/** The names of the objects of `role` on the console's screen, once `done` holds of them. */
QStringList namesOnScreen(AtspiDesktop& desktop, ConsoleProcess& console, const QString& role,
                          const std::function<bool(const QStringList&)>& done) {
    const std::optional<AtspiObject> app = desktop.application(console.pid(), 20000);
    if (!app)
        return {QStringLiteral("(the console never reached the accessibility bus; running: %1) ")
                    .arg(console.isRunning()) +
                console.errors().right(2000)};
    QStringList names;
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(200)) {
        names.clear();
        for (const AtspiObject& object : desktop.findAll(*app, role))
            names << desktop.name(object);
        if (done(names))
            break;
    }
    return names;
}

} // namespace

class TestVenueConsoles : public QObject, private VenueSession {
    Q_OBJECT

    using Step = void (TestVenueConsoles::*)();

    AtspiDesktop desktop;
    Translator english;
    ConsoleProcess upstairs;
    HeadlessBrowser browser;
    quint16 barPhones = freePort();
    quint16 upstairsPhones = freePort();

    QString listedOn(quint16 port) {
        return openPairedPage(browser, port, pairingCode) ? browser.evaluate(pageCards).toString()
                                                          : browser.lastError();
    }

    QString text(const char* key, const QHash<QString, QString>& args = {}) const {
        return english.text(QString::fromLatin1(key), args);
    }

    /**
     * Starts `console` on the virtual X server, its screen readable over AT-SPI. Qt's bridge
     * now and then registers before the accessibility bus has answered it and is then never
     * seen there: such a start is tried again, at most three times.
     */
    QString startOnScreen(ConsoleProcess& console, const QStringList& arguments) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (QString error = console.start("xcb", arguments); !error.isEmpty())
                return error;
            // A loaded machine (CI's two cores, the sanitizers) can take many seconds to start one.
            if (desktop.application(console.pid(), 25000))
                return {};
            qWarning("a console missed the accessibility bus; started again");
            console.stop();
        }
        return QStringLiteral("the console never reached the accessibility bus: ") +
               console.errors();
    }

    void pressOnTheReceiversConsoleMakesTheCardOnTheOther() {
        const int from = upstairs.log().size();
        QVERIFY(bar.send(pressLine(5, "1000")));
        QVERIFY(bar.sync() >= 0);
        const QString id = openCallId(bar.console, 5, "1000");
        QVERIFY(!id.isEmpty());
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı: bar " + id + " \\(1\\)$", from));
        QCOMPARE(rowsOf(upstairs), QStringList{});
    }

    void closeOnTheOtherClosesTheRowAndBothCards() {
        const QString id = openCallId(bar.console, 5, "1000");
        const int from = upstairs.log().size();
        // What upstairs sends when its staff close the card (a tap is tested on the screen).
        BrokerPeer tap(broker, "upstairs", users["upstairs"]);
        QVERIFY(tap.waitConnected());
        tap.publish("bistro/close/bar/" + id + "/upstairs", venuemsg::encodeClose("upstairs"));
        QVERIFY(hasLine(bar.console, "^Kapatma isteği: " + id + " \\(upstairs\\)$", 0));
        QTRY_COMPARE(rowsOf(bar.console), QStringList{"5/1000 1 x1"});
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı kapandı: bar " + id + "$", from));
    }

    void theBrokerRestartedBothResyncNothingLostOrDoubled() {
        const int barFrom = bar.console.log().size();
        const int upFrom = upstairs.log().size();
        QTest::qWait(1100); // the engine takes no repeat of the first case's press within 1 s
        QVERIFY(bar.send(pressLine(5, "1000")));
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı: bar 5-1000-", upFrom));
        broker.stop();
        QVERIFY(hasLine(bar.console, "^Aracıya ulaşılamıyor", barFrom));
        QVERIFY(hasLine(upstairs, "^Aracıya ulaşılamıyor", upFrom));
        // Alone meanwhile: a new call, and the cancel key closing the one the others saw.
        QVERIFY(bar.send(pressLine(6, "1000")));
        QVERIFY(bar.send(pressLine(5, "0001")));
        QVERIFY(bar.sync() >= 0);
        QVERIFY2(broker.restart().isEmpty(), qPrintable(broker.log()));
        const QString synced = "^Aracıyla eşitlendi: diğer konsollarda %1 açık çağrı\\.$";
        QVERIFY(hasLine(bar.console, synced.arg(0), barFrom, 20000));
        QVERIFY(hasLine(upstairs, synced.arg(1), upFrom, 20000));
        QCOMPARE(rowsOf(bar.console), (QStringList{"5/1000 1 x1", "5/1000 2 x1", "6/1000 0 x1"}));
        BrokerPeer look(broker, "intruder", users["intruder"], {"bistro/calls/#"});
        QTRY_COMPARE(look.messages.size(), 1);
        QCOMPARE(look.messages.front().topic,
                 "bistro/calls/bar/" + openCallId(bar.console, 6, "1000"));
    }

    void aClientPublishingGarbageOnEveryTopicChangesNothing() {
        const QStringList before = rowsOf(bar.console);
        const QString id = openCallId(bar.console, 6, "1000");
        const int barFrom = bar.console.log().size();
        const int upFrom = upstairs.log().size();
        BrokerPeer intruder(broker, "intruder", users["intruder"]);
        QVERIFY(intruder.waitConnected());
        const QList<QByteArray> garbage{"{{{", QByteArray(20 * 1024, 'x'), R"({"v":2})",
                                        QByteArray("\x00\xff", 2), "[]"};
        // Some of these the broker's ACL drops; the rest reach the consoles, which refuse them.
        for (const QString& topic : QStringList{
                 "bistro/calls/intruder/" + id, "bistro/calls/bar/" + id,
                 "bistro/consoles/intruder", "bistro/consoles/bar",
                 "bistro/close/bar/" + id + "/intruder", "bistro/renew/bar/" + id + "/intruder",
                 "bistro/close/upstairs/" + id + "/intruder",
                 QStringLiteral("bistro/renew/upstairs/x/intruder")})
            for (const QByteArray& payload : garbage)
                intruder.publish(topic, payload, topic.contains("/calls/"));
        // Well formed, but upstairs does not hold the call: only its owner acts on a close.
        intruder.publish("bistro/close/upstairs/" + id + "/intruder",
                         venuemsg::encodeClose("intruder"));
        QVERIFY(hasLine(
            upstairs, "^Kapatma isteği yok sayıldı, çağrı bu konsolda açık değil: " + id, upFrom));
        intruder.publish("bistro/close/bar/9-1111-1/intruder", venuemsg::encodeClose("intruder"));
        QVERIFY(hasLine(bar.console, "^Kapatma isteği yok sayıldı", barFrom));
        QVERIFY(hasLine(bar.console, "^Aracıdan gelen ileti yok sayıldı", barFrom, 0));
        QVERIFY(hasLine(upstairs, "^Aracıdan gelen ileti yok sayıldı", upFrom, 0));
        QCOMPARE(rowsOf(bar.console), before);
        QVERIFY(bar.console.isRunning() && upstairs.isRunning());
    }

    void twoReceiversHearingTheSameKeyGiveOneCard() {
        RigSession terrace; // a second receiver, bound over the port after bar opened its own
        QString error =
            terrace.open(definitions, "offscreen", brokerArguments("terrace", users["terrace"]));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(hasLine(terrace.console, "^Aracıyla eşitlendi", 0));
        const QString pair = "butonkodu = '5' AND tus = '0100'";
        QVERIFY(bar.send(pressLine(5, "0100")));
        QVERIFY(terrace.send(pressLine(5, "0100")));
        QVERIFY(bar.sync() >= 0 && terrace.sync() >= 0);
        // Either console may keep the call. Joining both row lists and expecting a single row
        // proves that one has it and the other does not; the retry gives them time to settle it
        // over the broker.
        QTRY_COMPARE(rowsOf(bar.console, pair) + rowsOf(terrace.console, pair),
                     QStringList{"5/0100 0 x1"});
        // The console that did not keep it has no trace of it; the other receiver's next press,
        // after the 3 s in which both hear one press, renews it where it is kept.
        RigSession& other = rowsOf(bar.console, pair).isEmpty() ? bar : terrace;
        QTest::qWait(3100);
        QVERIFY(other.send(pressLine(5, "0100")));
        // The press heard by the console without the row raises the count from 1 to 2 in the other
        // console's row, instead of making a second row.
        QTRY_COMPARE(rowsOf(bar.console, pair) + rowsOf(terrace.console, pair),
                     QStringList{"5/0100 0 x2"});
        QCOMPARE(rowsOf(other.console, pair), QStringList{});
    }

    void aPhoneOfTheSecondConsoleClosesACallOfTheFirst() {
        const int upFrom = upstairs.log().size();
        const int barFrom = bar.console.log().size();
        QTest::qWait(1100); // past the repeat window of the cases before
        QVERIFY(bar.send(pressLine(6, "0100")));
        QVERIFY(bar.sync() >= 0);
        const QString id = openCallId(bar.console, 6, "0100");
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı: bar " + id, upFrom));
        QVERIFY2(openPairedPage(browser, upstairsPhones, pairingCode),
                 qPrintable(browser.lastError()));
        const QString card = "[...document.querySelectorAll('.card')].find(c => c.dataset.id === "
                             "'bar/" +
                             id + "')";
        QVERIFY2(browser.waitFor(card + " && " + card +
                                     ".querySelector('.console').textContent === 'bar'",
                                 5000),
                 qPrintable(browser.evaluate(pageCards).toString()));
        const QString pair = "butonkodu = '6' AND tus = '0100'";

        // "I'm on it" on upstairs's phone: bar, which holds the call, stores who took it, and
        // the phone and upstairs's card say so; the call stays open.
        browser.evaluate(card + ".click()");
        QVERIFY(browser.waitFor("document.querySelector('#ask').open", 2000));
        browser.evaluate("document.querySelector('#ask-take').click()");
        QVERIFY(hasLine(bar.console, "^Çağrı üstlenildi: " + id + " \\(Phone [0-9a-f]{4}\\)$",
                        barFrom));
        const QString taken = card + ".querySelector('.taken')";
        QVERIFY2(browser.waitFor("!!" + taken + " && " + taken + ".textContent.includes(' on it')",
                                 5000),
                 qPrintable(browser.evaluate(pageCards).toString()));
        QVERIFY(bar.sync() >= 0);
        const Rows open = bar.console.query("SELECT taken_by, taken_at FROM cagri WHERE " + pair +
                                            " AND durum = 0");
        QCOMPARE(open.size(), 1);
        const QString taker = open.front().value("taken_by").toString();
        QVERIFY2(taker.startsWith(QLatin1String("Phone ")), qPrintable(taker));
        QVERIFY(!open.front().value("taken_at").toString().isEmpty());
        const auto takenShown = [&](const QStringList& names) {
            return names.join('|').contains(taker + " on it · ");
        };
        const QStringList shown = namesOnScreen(desktop, upstairs, "list item", takenShown);
        QVERIFY2(takenShown(shown), qPrintable(shown.join('|')));

        // A taken call is closed as any other.
        browser.evaluate(card + ".click()");
        QVERIFY(browser.waitFor("document.querySelector('#ask').open", 2000));
        browser.evaluate("document.querySelector('#ask-yes').click()");
        QVERIFY(hasLine(upstairs, "^Telefondan kapatma isteği gönderildi: bar/" + id, upFrom));
        QVERIFY(hasLine(bar.console, "^Kapatma isteği: " + id + " \\(upstairs\\)$", barFrom));
        // Closed as bar's staff would close it: no open row of the pair is left there.
        QTRY_COMPARE(rowsOf(bar.console, pair + " AND durum = 0"), QStringList{});
        const Rows closed = bar.console.query("SELECT durum, onaylayan FROM cagri WHERE " + pair +
                                              " AND durum = 1");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.front().value("onaylayan").toString(), QStringLiteral("YourName"));
        QVERIFY2(browser.waitFor(card + " === undefined", 5000),
                 qPrintable(browser.evaluate(pageCards).toString()));
    }

    /** Runs `action` on the first object of `role` named `name` on the console's screen. */
    bool actOn(ConsoleProcess& console, const QString& role, const QString& name,
               const QString& action) {
        const std::optional<AtspiObject> app = desktop.application(console.pid(), 20000);
        for (const QDeadlineTimer deadline(10000); app && !deadline.hasExpired();
             QThread::msleep(200))
            for (const AtspiObject& object : desktop.findAll(*app, role))
                if (desktop.name(object) == name)
                    return action.isEmpty() || desktop.act(object, action);
        return false;
    }
    std::optional<AtspiObject> findOn(ConsoleProcess& console, const QString& role,
                                      const QString& name) {
        const std::optional<AtspiObject> app = desktop.application(console.pid(), 20000);
        for (const QDeadlineTimer deadline(10000); app && !deadline.hasExpired();
             QThread::msleep(200))
            for (const AtspiObject& object : desktop.findAll(*app, role))
                if (desktop.name(object) == name)
                    return object;
        return std::nullopt;
    }

    void aMemberAddedOnTheSecondShowsOnTheFirstAndItsPhones() {
        const int barFrom = bar.console.log().size();
        QVERIFY(actOn(upstairs, "check box", text("staff"), "Toggle"));
        QVERIFY(actOn(upstairs, "push button", text("staff_add_member"), "Press"));
        const std::optional<AtspiObject> name = findOn(upstairs, "text", text("staff_name"));
        QVERIFY(name && desktop.setText(*name, "Zeynep"));
        QVERIFY(actOn(upstairs, "push button", text("edit_save"), "Press"));
        QVERIFY2(hasLine(bar.console,
                         "^Çalışan kaydı başka konsoldan geldi: Zeynep \\(upstairs\\)$", barFrom),
                 qPrintable(bar.console.log().mid(barFrom).join('\n')));
        const Rows rows = bar.console.query("SELECT name, changed_by FROM staff WHERE removed = 0");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().value("changed_by").toString(), QStringLiteral("upstairs"));
        QVERIFY(actOn(upstairs, "check box", text("monitoring"), "Toggle")); // as it was
        // The bar's phones are asked who uses them, Zeynep among the staff.
        QVERIFY(browser.open(
            QStringLiteral("http://127.0.0.1:%1/pair?code=%2").arg(barPhones).arg(pairingCode)));
        QVERIFY2(browser.waitFor("document.querySelector('#who').open && [...document."
                                 "querySelectorAll('#who-list button')].some(b => "
                                 "b.textContent === 'Zeynep')",
                                 5000),
                 qPrintable(browser.lastError()));

        // Rows another login forges change nothing: under bar's name the ACL drops them; under
        // its own, one dated ahead (it would win every later edit) or naming another row is
        // refused.
        BrokerPeer intruder(broker, "intruder", users["intruder"]);
        QVERIFY(intruder.waitConnected());
        const QString uid = QStringLiteral("0123456789abcdef0123456789abcdef");
        StaffMember forged;
        forged.uid = uid;
        forged.name = QStringLiteral("Forged");
        forged.stamp = {QStringLiteral("2099-01-01T00:00:00.000Z"), QStringLiteral("bar"), false};
        intruder.publish("bistro/staff/" + uid + "/bar", venuemsg::encodeMember(forged), true);
        intruder.publish("bistro/staff/" + uid + "/intruder", venuemsg::encodeMember(forged), true);
        intruder.publish("bistro/staff/" + QString(32, 'f') + "/intruder",
                         venuemsg::encodeMember(forged), true);
        QVERIFY(hasLine(bar.console, "^Aracıdan gelen ileti yok sayıldı.*değişiklik zamanı ileride",
                        barFrom));
        QVERIFY(hasLine(bar.console, "^Aracıdan gelen ileti yok sayıldı.*kimlik konuyla uyuşmuyor",
                        barFrom));
        QCOMPARE(bar.console.query("SELECT * FROM staff").size(), 1);
        // Cleared again, so that no later start hears them.
        intruder.publish("bistro/staff/" + uid + "/intruder", {}, true);
        intruder.publish("bistro/staff/" + QString(32, 'f') + "/intruder", {}, true);
    }

    void afterARestartOfTheBarEveryScreenListsTheSameCallsInOneOrder() {
        // Another console's call, first pressed an hour ago: the oldest of the venue's.
        BrokerPeer terrace(broker, "terrace", users["terrace"]);
        QVERIFY(terrace.waitConnected());
        const Cagri early("9", "Teras 9",
                          isoDateTimeText(QDateTime::currentDateTime().addSecs(-3600)),
                          Durum::Active, "1000", "Servis", "", "", 1);
        terrace.publish("bistro/calls/terrace/" + callId(early),
                        venuemsg::encodeCallState(early, 0, "terrace"), true);
        QTest::qWait(1100);
        QVERIFY(bar.send(pressLine(6, "1000")));
        QVERIFY(bar.sync() >= 0);
        QTest::qWait(50);
        QVERIFY(bar.send(pressLine(6, "0100")));
        QVERIFY(bar.sync() >= 0);

        ConsoleProcess wall;
        QVERIFY(wall.seed({}).isEmpty());
        const quint16 wallPhones = freePort();
        QVERIFY(enablePhones(wall.documentsPath(), wallPhones, pairingCode).isEmpty());
        const QString started =
            startOnScreen(wall, brokerArguments("wall", users["wall"]) << "--wall");
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(hasLine(wall, "^Aracıyla eşitlendi", 0));

        const int barFrom = bar.console.log().size();
        bar.console.stop();
        QVERIFY(bar.console.start("offscreen", brokerArguments("bar", users["bar"])).isEmpty());
        QVERIFY(hasLine(bar.console, "^Aracıyla eşitlendi", barFrom, 20000));
        QVERIFY(bar.waitForPortOpen(10000, barFrom) >= 0);

        // Oldest first press first, whoever holds it; a console's own calls are named too.
        // (The cases before left calls of their own open: the three lists are compared.)
        QTRY_VERIFY_WITH_TIMEOUT(listedOn(barPhones).startsWith("Teras 9@terrace, "), 15000);
        const QString listed = listedOn(barPhones);
        QVERIFY2(listed.count("Masa 6@bar") == 2, qPrintable(listed));
        QTRY_COMPARE_WITH_TIMEOUT(listedOn(wallPhones), listed, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(listedOn(upstairsPhones), listed, 15000);
        // The screens of upstairs and of the wall, as a screen reader reads their cards.
        QStringList tables;
        for (const QString& card : listed.split(", "))
            tables << card.section('@', 0, 0);
        for (ConsoleProcess* screen : {&upstairs, &wall}) {
            const auto tablesOf = [](const QStringList& cards) {
                QStringList shown;
                for (const QString& card : cards)
                    shown << card.section(", ", 0, 0);
                return shown;
            };
            const QStringList cards =
                namesOnScreen(desktop, *screen, "list item",
                              [&](const QStringList& names) { return tablesOf(names) == tables; });
            QVERIFY2(tablesOf(cards) == tables, qPrintable(cards.join('|')));
        }
        qInfo("every screen lists: %s", qPrintable(listed));
        shootPage(browser, "52-phone-venue-en.png");
        terrace.publish("bistro/calls/terrace/" + callId(early), {}, true);
        wall.stop();
    }

    void aWrongPasswordGivesTheRefusedStatus() {
        ConsoleProcess wrong;
        QVERIFY(wrong.seed({}).isEmpty());
        QVERIFY(
            wrong.start("offscreen", brokerArguments("bar", "not-the-password-7731")).isEmpty());
        QVERIFY(hasLine(wrong, "^Aracı bağlantıyı reddetti: ", 0));
        // The password is distinctive, so finding it in the log could only mean that the console
        // had printed it.
        QVERIFY(!wrong.log().join('\n').contains("not-the-password-7731"));
    }

    void aWallWhoseLoginIsRefusedSaysSoAndNeverThatThereAreNoCalls() {
        ConsoleProcess wall;
        QVERIFY(wall.seed({}).isEmpty());
        const QString started =
            startOnScreen(wall, brokerArguments("pass", "not-the-password-7731") << "--wall");
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(hasLine(wall, "^Aracı bağlantıyı reddetti: ", 0));
        const QString refused = text("venue_link_refused_login");
        const QString instead = text("venue_not_reached", {{"reason", text("venue_reason_login")}});
        const QStringList labels = namesOnScreen(desktop, wall, "label", [&](const QStringList& l) {
            return l.contains(refused) && l.contains(instead);
        });
        QVERIFY2(labels.contains(refused) && labels.contains(instead),
                 qPrintable(labels.join('|')));
        QVERIFY2(!labels.contains(text("no_active_call")), qPrintable(labels.join('|')));
        QVERIFY(!labels.join('|').contains(text("disconnect_warning")));
    }

    void theBrokerStoppedTheOthersCardsStayAsLastKnownNotOffline() {
        const int upFrom = upstairs.log().size();
        QTest::qWait(1100); // past the engine's one-second repeat window
        QVERIFY(bar.send(pressLine(6, "0100")));
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı: bar 6-0100-", upFrom));
        const int open = int(rowsOf(bar.console, "durum = 0").size());
        // Each card ends with the console that holds it; bar's must be there, each so marked.
        const auto allEndWith = [open](const QRegularExpression& owner) {
            return [open, owner](const QStringList& cards) {
                const auto marked =
                    std::count_if(cards.begin(), cards.end(), [&](const QString& card) {
                        return owner.match(card.section(", ", -1)).hasMatch();
                    });
                return marked == open;
            };
        };
        const auto named = allEndWith(QRegularExpression("^bar$"));
        QStringList cards = namesOnScreen(desktop, upstairs, "list item", named);
        QVERIFY2(named(cards), qPrintable(cards.join('|')));

        broker.stop(); // the mosquitto this test started, by its pid
        QVERIFY(hasLine(upstairs, "^Aracıya ulaşılamıyor", upFrom));
        const auto lastKnown = allEndWith(QRegularExpression(
            "^" +
            QRegularExpression::escape(text("console_last_known", {{"name", "bar"}}))
                .replace("\\{time\\}", "\\d\\d:\\d\\d") +
            "$"));
        cards = namesOnScreen(desktop, upstairs, "list item", lastKnown);
        QVERIFY2(lastKnown(cards), qPrintable(cards.join('|')));
        // Nor is any other console called offline: with our own link down, nothing is known.
        const QString offline = text("console_offline", {{"name", ""}}).trimmed();
        QVERIFY2(!cards.join('|').contains(offline), qPrintable(cards.join('|')));
        // Bar's receiver still works; only upstairs' own link is down, and its line says which.
        const QStringList labels =
            namesOnScreen(desktop, upstairs, "label", [&](const QStringList& l) {
                return l.contains(text("venue_link_unreachable"));
            });
        QVERIFY2(labels.contains(text("venue_link_unreachable")), qPrintable(labels.join('|')));
        QVERIFY(!labels.join('|').contains(text("disconnect_warning")));
    }

private slots:
    void initTestCase() {
        QString error = desktop.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        desktop.exportEnvironment();
        // The screens read are in English, whatever this machine's language.
        qputenv("LC_ALL", "en_US.UTF-8");
        qputenv("LANG", "en_US.UTF-8");
        QVERIFY(english.load("en-US"));
        error = enablePhones(bar.console.documentsPath(), barPhones, pairingCode);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = open(definitions);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(upstairs.seed({}).isEmpty());
        error = enablePhones(upstairs.documentsPath(), upstairsPhones, pairingCode);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = startOnScreen(upstairs, brokerArguments("upstairs", users["upstairs"]));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(hasLine(upstairs, "^Aracıyla eşitlendi", 0));
        error = browser.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // In order: each case starts from what the one before left.
    void venue_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("a press on the first makes the card on the second")
            << &TestVenueConsoles::pressOnTheReceiversConsoleMakesTheCardOnTheOther;
        QTest::newRow("a close on the second closes the row in the first and the card on both")
            << &TestVenueConsoles::closeOnTheOtherClosesTheRowAndBothCards;
        QTest::newRow("the broker stopped and restarted: both resync, nothing lost or doubled")
            << &TestVenueConsoles::theBrokerRestartedBothResyncNothingLostOrDoubled;
        QTest::newRow("a client publishing garbage on every topic changes nothing")
            << &TestVenueConsoles::aClientPublishingGarbageOnEveryTopicChangesNothing;
        QTest::newRow("two receivers hearing the same key give one card")
            << &TestVenueConsoles::twoReceiversHearingTheSameKeyGiveOneCard;
        QTest::newRow("a phone paired to the second console takes, then closes a call of the first")
            << &TestVenueConsoles::aPhoneOfTheSecondConsoleClosesACallOfTheFirst;
        QTest::newRow("after a restart of the bar, console, wall and phone list one order")
            << &TestVenueConsoles::afterARestartOfTheBarEveryScreenListsTheSameCallsInOneOrder;
        QTest::newRow("a wrong password gives the refused status")
            << &TestVenueConsoles::aWrongPasswordGivesTheRefusedStatus;
        QTest::newRow("a wall whose login is refused says so, never that there are no calls")
            << &TestVenueConsoles::aWallWhoseLoginIsRefusedSaysSoAndNeverThatThereAreNoCalls;
        QTest::newRow("a member added on the second console shows on the first and its phones")
            << &TestVenueConsoles::aMemberAddedOnTheSecondShowsOnTheFirstAndItsPhones;
        // Last: the broker stays down.
        QTest::newRow("the broker stopped: the others' cards stay as last known, not offline")
            << &TestVenueConsoles::theBrokerStoppedTheOthersCardsStayAsLastKnownNotOffline;
    }
    void venue() {
        QFETCH(Step, step);
        (this->*step)();
    }
};

CALLCONSOLE_E2E_MAIN(TestVenueConsoles)
#include "test_venue_consoles.moc"
