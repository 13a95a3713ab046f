// SPDX-License-Identifier: MIT
// Calls on their way to the staff, with the real console on the serial rig and three phones in
// headless chromium: who rings for a new call, an untaken call reaching every phone and then
// the managers with the console repeating its alert, a frozen phone that stops confirming and
// is shown asleep, and a call no phone has.
#include "headless_browser.h"
#include "rig_session.h"
#include "support/phone_client.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>
#include <memory>

namespace {

const QString code = QStringLiteral("fedcba9876543210fedcba9876543210");

const QStringList seeds = {
    "UPDATE settings SET escalate_all = 4, escalate_managers = 8",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', '-', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('6', 'Teras 6', 'Servis', 'Hesap', '-', 'cancel', '')",
};

/** The levels this phone rang with for the call of `table`, as the page kept them. */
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

    /** With CALLCONSOLE_PHONE_SHOTS naming a folder (make screenshots), a PNG of the page. */
    void shoot(HeadlessBrowser& browser, const char* name) {
        const QString folder = qEnvironmentVariable("CALLCONSOLE_PHONE_SHOTS");
        if (folder.isEmpty())
            return;
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(browser.screenshot());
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
            QVERIFY(browser->open(
                QStringLiteral("http://127.0.0.1:%1/pair?code=%2").arg(port_).arg(code)));
            QVERIFY2(browser->waitFor("location.pathname === '/' && "
                                      "!document.querySelector('#empty').hidden",
                                      8000),
                     qPrintable(browser->lastError()));
        }
    }

    // Nobody signed in covers a table: every phone rings, none marks it as its own, and an
    // untaken call then rings every phone as everyone's, the console repeating its alert.
    void aCallNobodyCoversRingsEveryPhoneThenEscalates() {
        const int from = session.console.log().size();
        QVERIFY(session.send(pressLine(5, "1000")));
        for (int which = 0; which < 3; ++which)
            QVERIFY2(phone(which).waitFor(ringsOf("Masa 5") + " === 'all'", 3000),
                     qPrintable(rings(which, "Masa 5")));
        QCOMPARE(phone(0).evaluate("document.querySelectorAll('.card.foryou').length").toInt(), 0);
        QVERIFY(waitForLine(QStringLiteral("Çağrı alınmadı, bütün telefonlara bildirildi: 5-1000-"),
                            from));
        QVERIFY(waitForLine(QStringLiteral("Alınmamış çağrı için uyarı yinelendi"), from));
        for (int which = 0; which < 3; ++which)
            QVERIFY2(phone(which).waitFor(ringsOf("Masa 5") + " === 'all everyone'", 3000),
                     qPrintable(rings(which, "Masa 5")));
        QVERIFY(
            phone(1).waitFor("document.querySelector('.card.foryou .escalation') !== null", 2000));
        shoot(phone(1), "53-phone-escalated-en.png");
        QVERIFY(
            waitForLine(QStringLiteral("Çağrı alınmadı, yöneticilere bildirildi: 5-1000-"), from));
        // The repeat comes every 10 s until the call is taken or closed.
        const int repeated = session.console.log().size();
        QVERIFY(
            waitForLine(QStringLiteral("Alınmamış çağrı için uyarı yinelendi"), repeated, 12000));
        QVERIFY(session.send(pressLine(5, "0001")));
        QVERIFY(phone(0).waitFor("state.calls.length === 0", 3000));
    }

    // A frozen page (a phone locked or the browser in the background) stops confirming: the
    // console says it sleeps. (Chromium keeps a page it froze hidden when it lets it run
    // again, so waking is the unit tests'.)
    void aFrozenPhoneSleeps() {
        const int from = session.console.log().size();
        QVERIFY(phone(2).setFrozen(true));
        QVERIFY(waitForLine(QStringLiteral("Telefon uykuda: 127.0.0.1"), from, 5000));
    }

    void aCallNoPhoneConfirmsIsMarked() {
        for (int which = 0; which < 2; ++which)
            QVERIFY(phone(which).setFrozen(true));
        const int from = session.console.log().size();
        QVERIFY(session.send(pressLine(6, "1000")));
        QVERIFY(waitForLine(QStringLiteral("Çağrı hiçbir telefonda yok: 6-1000-"), from, 8000));
        for (int which = 0; which < 3; ++which)
            QVERIFY(phone(which).setFrozen(false));
        QVERIFY2(phone(0).waitFor("(() => { const c = state.calls.find(c => c.table === "
                                  "'Teras 6'); return c && c.noPhone; })()",
                                  5000),
                 qPrintable(phone(0).lastError()));
        QVERIFY(session.send(pressLine(6, "0001")));
    }
};

CALLCONSOLE_E2E_MAIN(TestPhoneRouting)
#include "test_phone_routing.moc"
