// SPDX-License-Identifier: MIT
// Calls on their way to the staff, with the real console on the serial rig and three phones in
// headless chromium, signed in as two waiters with a section each and a manager: a press rings
// the covering waiter only; a take shows everywhere; an untaken call reaches the other waiter
// and then the manager, the console repeating its alert; a table nobody covers rings everyone;
// a frozen phone stops confirming, is shown asleep, and its section's calls go to everyone; a
// call no phone has is marked.
#include "phone_page.h"
#include "rig_session.h"
#include "support/phone_client.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>
#include <memory>

namespace {

const QString code = QStringLiteral("fedcba9876543210fedcba9876543210");

const char* const people[] = {"Ada", "Bob", "Cem"};

const QStringList seeds = {
    "UPDATE settings SET escalate_all = 4, escalate_managers = 8",
    "INSERT INTO staff (uid, name, role, pin_salt, pin_hash, changed_at) VALUES "
    "('a0000000000000000000000000000001', 'Ada', 'waiter', '', '', '2026-01-01T12:00:00.000Z'), "
    "('b0000000000000000000000000000002', 'Bob', 'waiter', '', '', '2026-01-01T12:00:00.000Z'), "
    "('c0000000000000000000000000000003', 'Cem', 'manager', '', '', '2026-01-01T12:00:00.000Z')",
    "INSERT INTO sections (uid, name, tables_json, cover_json, changed_at) VALUES "
    "('d0000000000000000000000000000004', 'Salon', '[\"5\"]', "
    "'[\"a0000000000000000000000000000001\"]', '2026-01-01T12:00:00.000Z'), "
    "('e0000000000000000000000000000005', 'Teras', '[\"6\"]', "
    "'[\"b0000000000000000000000000000002\"]', '2026-01-01T12:00:00.000Z')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('7', 'Bar 7', 'Servis', 'Hesap', '-', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', '-', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('6', 'Teras 6', 'Servis', 'Hesap', '-', 'cancel', '')",
};

/** The levels this phone rang with for the call of `table`, as the page kept them. */
QString cardOf(const char* table) {
    return QStringLiteral("[...document.querySelectorAll('.card')].find(c => "
                          "c.querySelector('.table').textContent === '%1')")
        .arg(QLatin1String(table));
}

QString ringsOf(const char* table) {
    return QStringLiteral("(() => { const c = state.calls.find(c => c.table === '%1'); "
                          "return c ? state.rings.filter(r => r.id === c.id).map(r => r.level)"
                          ".join(' ') : 'none'; })()")
        .arg(QLatin1String(table));
}

} // namespace

class TestPhoneRouting : public QObject {
    Q_OBJECT

    RigSession session;
    std::array<std::unique_ptr<HeadlessBrowser>, 3> phones;
    quint16 port_ = 0;

    HeadlessBrowser& phone(int which) { return *phones[std::size_t(which)]; }

    bool waitForLine(const QString& start, int from, int timeoutMs = 10000) {
        return session.console.waitForLine(
                   [&](const QString& line) { return line.startsWith(start); }, timeoutMs, from) >=
               0;
    }

    QString rings(int which, const char* table) {
        return phone(which).evaluate(ringsOf(table)).toString();
    }

private slots:
    void initTestCase() {
        port_ = freePort();
        QString error = enablePhones(session.console.documentsPath(), port_, code);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = session.open(seeds);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(session.console.waitForLine(
                    QStringLiteral("Telefon görünümü açık: port %1").arg(port_), 10000) >= 0);
        for (auto& browser : phones) {
            browser = std::make_unique<HeadlessBrowser>();
            error = browser->start();
            QVERIFY2(error.isEmpty(), qPrintable(error));
            browser->emulatePhone(360, 740);
            QVERIFY2(openPairedPage(*browser, port_, code, "document.querySelector('#who').open"),
                     qPrintable(browser->lastError()));
        }
        for (int which = 0; which < 3; ++which) {
            const QString name = QLatin1String(people[which]);
            phone(which).evaluate("[...document.querySelectorAll('#who-list button')]"
                                  ".find(b => b.textContent === '" +
                                  name + "').click()");
            QVERIFY2(phone(which).waitFor(
                         "document.querySelector('#person').textContent === '" + name + "'", 3000),
                     qPrintable(phone(which).lastError()));
        }
    }

    // Ada covers Masa 5: her phone rings and shows it first, the others show it silently.
    void aPressInAdasSectionRingsAdaOnly() {
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY2(phone(0).waitFor(ringsOf("Masa 5") + " === 'section'", 3000),
                 qPrintable(rings(0, "Masa 5")));
        QVERIFY(phone(0).waitFor(
            "document.querySelector('#calls .card').classList.contains('foryou')", 2000));
        for (int which : {1, 2})
            QVERIFY(phone(which).waitFor(ringsOf("Masa 5") + " === ''", 2000));
    }

    // Ada is on it: the console's row, and every other phone's card, name her.
    void adaTakesItAndEveryoneSeesIt() {
        phone(0).evaluate(cardOf("Masa 5") + ".click()");
        QVERIFY(phone(0).waitFor("document.querySelector('#ask').open", 2000));
        phone(0).evaluate("document.querySelector('#ask-take').click()");
        // Bob's phone follows his own section, so it holds the call without showing it; the
        // manager's shows every table.
        for (int which : {1, 2})
            QVERIFY2(phone(which).waitFor("state.calls.find(c => c.table === 'Masa 5')"
                                          ".takenBy === 'Ada'",
                                          3000),
                     qPrintable(phone(which).lastError()));
        QVERIFY(phone(2).waitFor(cardOf("Masa 5") + ".classList.contains('taken') && " +
                                     cardOf("Masa 5") + ".textContent.includes('Ada')",
                                 2000));
        session.sync();
        QCOMPARE(session.console
                     .query("SELECT taken_by FROM cagri WHERE masaadi = 'Masa 5' AND durum = 0")
                     .front()
                     .value("taken_by")
                     .toString(),
                 QStringLiteral("Ada"));
        // Taken, it rises no further: past T2, nobody else was rung for it.
        QTest::qWait(8500);
        for (int which : {1, 2})
            QCOMPARE(rings(which, "Masa 5"), QString());
        QVERIFY(session.send(pressLine(5, "0001")));
        QVERIFY(phone(0).waitFor("state.calls.length === 0", 3000));
    }

    // Nobody takes Ada's bill: Bob is rung at T1 and the console repeats its alert; at T2 the
    // manager gets the managers' alert, and Bob no other.
    void untakenItReachesBobAtT1AndTheManagerAtT2() {
        QTest::qWait(1100); // past the engine's one-second repeat window
        const int from = session.console.log().size();
        QVERIFY(session.send(pressLine(5, "0100")));
        QVERIFY(phone(0).waitFor(ringsOf("Masa 5") + " === 'section'", 3000));
        QCOMPARE(rings(1, "Masa 5"), QString());
        QVERIFY(phone(1).waitFor(ringsOf("Masa 5") + " === 'everyone'", 6000));
        QVERIFY(waitForLine(QStringLiteral("Alınmamış çağrı için uyarı yinelendi"), from));
        QVERIFY(phone(2).waitFor(ringsOf("Masa 5") + " === 'everyone managers'", 8000));
        QVERIFY(phone(2).waitFor(cardOf("Masa 5") + ".classList.contains('managers')", 2000));
        shootPage(phone(2), "54-phone-managers-en.png");
        QCOMPARE(rings(1, "Masa 5"), QStringLiteral("everyone"));
        QVERIFY(session.send(pressLine(5, "0001")));
        QVERIFY(phone(0).waitFor("state.calls.length === 0", 3000));
    }

    // A table no section holds: every phone rings, none marks it as its own, and an
    // untaken call then rings every phone as everyone's, the console repeating its alert.
    void aCallNobodyCoversRingsEveryPhoneThenEscalates() {
        const int from = session.console.log().size();
        QVERIFY(session.send(pressLine(7, "1000")));
        for (int which = 0; which < 3; ++which)
            QVERIFY2(phone(which).waitFor(ringsOf("Bar 7") + " === 'all'", 3000),
                     qPrintable(rings(which, "Bar 7")));
        QCOMPARE(phone(0).evaluate("document.querySelectorAll('.card.foryou').length").toInt(), 0);
        QVERIFY(waitForLine(QStringLiteral("Çağrı alınmadı, bütün telefonlara bildirildi: 7-1000-"),
                            from));
        QVERIFY(waitForLine(QStringLiteral("Alınmamış çağrı için uyarı yinelendi"), from));
        for (int which = 0; which < 3; ++which)
            QVERIFY2(phone(which).waitFor(ringsOf("Bar 7") + " === 'all everyone'", 3000),
                     qPrintable(rings(which, "Bar 7")));
        QVERIFY(
            phone(1).waitFor("document.querySelector('.card.foryou .escalation') !== null", 2000));
        shootPage(phone(1), "53-phone-escalated-en.png");
        QVERIFY(
            waitForLine(QStringLiteral("Çağrı alınmadı, yöneticilere bildirildi: 7-1000-"), from));
        // The repeat comes every 10 s until the call is taken or closed.
        const int repeated = session.console.log().size();
        QVERIFY(
            waitForLine(QStringLiteral("Alınmamış çağrı için uyarı yinelendi"), repeated, 12000));
        QVERIFY(session.send(pressLine(7, "0001")));
        QVERIFY(phone(0).waitFor("state.calls.length === 0", 3000));
    }

    // A frozen page (a phone locked or the browser in the background) stops confirming: the
    // console says it sleeps. (Chromium keeps a page it froze hidden when it lets it run
    // again, so waking is the unit tests'.)
    void aFrozenPhoneSleepsAndItsSectionsCallsGoToEveryone() {
        const int from = session.console.log().size();
        QVERIFY(phone(0).setFrozen(true));
        QVERIFY(waitForLine(QStringLiteral("Telefon uykuda: 127.0.0.1"), from, 5000));
        QTest::qWait(1100); // past the engine's one-second repeat window
        QVERIFY(session.send(pressLine(5, "1000")));
        for (int which : {1, 2})
            QVERIFY2(phone(which).waitFor(ringsOf("Masa 5") + " === 'all'", 3000),
                     qPrintable(rings(which, "Masa 5")));
        QVERIFY(session.send(pressLine(5, "0001")));
        QVERIFY(phone(1).waitFor("state.calls.length === 0", 3000));
    }

    void aCallNoPhoneConfirmsIsMarked() {
        for (int which : {1, 2})
            QVERIFY(phone(which).setFrozen(true));
        const int from = session.console.log().size();
        QVERIFY(session.send(pressLine(6, "1000")));
        QVERIFY(waitForLine(QStringLiteral("Çağrı hiçbir telefonda yok: 6-1000-"), from, 8000));
        for (int which = 0; which < 3; ++which)
            QVERIFY(phone(which).setFrozen(false));
        QVERIFY2(phone(1).waitFor("(() => { const c = state.calls.find(c => c.table === "
                                  "'Teras 6'); return c && c.noPhone; })()",
                                  5000),
                 qPrintable(phone(1).lastError()));
        QVERIFY(session.send(pressLine(6, "0001")));
    }
};

CALLCONSOLE_E2E_MAIN(TestPhoneRouting)
#include "test_phone_routing.moc"
