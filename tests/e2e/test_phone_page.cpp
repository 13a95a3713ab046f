// SPDX-License-Identifier: MIT
// The phones' page in a real browser (headless chromium) against the real console binary on
// the serial rig: pairing by the QR's address, presses becoming cards, closes both ways, a
// restart of the console, "I'm on it", the page's look on a phone in both languages, and signing
// in as one of the staff.
#include "phone_page.h"
#include "records/cagri.h"
#include "rig_session.h"
#include "staff/pin_hash.h"
#include "storage/sqlite_db.h"
#include "support/phone_client.h"

#include <QTest>

namespace {

// Follows a press from the serial line through the console to a card in the browser, and a close
// on the page back to the console's database. One console session and one browser serve all the
// tests, so their order matters: the first pairs the page, and later ones rely on that pairing and
// on the calls left open before them. Since everything runs in other processes, the tests wait on
// the page's content or on the console's log and do not assume that an action is already done.
const QString code = QStringLiteral("0123456789abcdef0123456789abcdef");

const QStringList definitions = {
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', '-', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('6', 'Teras 6', 'Servis', 'Hesap', '-', '-', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('10', 'Masa 10', 'Servis', 'Hesap', '-', '-', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('2', 'Masa 2', 'Servis', 'Hesap', '-', '-', '')",
};

const QString belowText = QStringLiteral("document.querySelector('#below').textContent");
const QString belowShown = QStringLiteral("!document.querySelector('#below').hidden");

// Gives a script expression for an array, to which callers add ".length" or "[0]". The name is put
// between single quotes as it is, so it must not contain one.
QString cardsOf(const char* table) {
    return QStringLiteral("[...document.querySelectorAll('.card')].filter(c => "
                          "c.querySelector('.table').textContent === '%1')")
        .arg(QLatin1String(table));
}

} // namespace

class TestPhonePage : public QObject {
    Q_OBJECT

    RigSession session;
    HeadlessBrowser browser;
    // Picked once and kept over restarts, because the page's address and the expected log line
    // both contain it.
    quint16 port_ = 0;

    // Lists every row in order of id, closed ones included: "Masa 5 1000 0 x2" is table, key bits,
    // durum and count.
    QString activeRows() {
        QStringList rows;
        for (const Row& row :
             session.console.query("SELECT masaadi, tus, durum, count FROM cagri ORDER BY id"))
            rows << QStringLiteral("%1 %2 %3 x%4")
                        .arg(row.value("masaadi").toString(), row.value("tus").toString(),
                             row.value("durum").toString(), row.value("count").toString());
        return rows.join(QStringLiteral(", "));
    }

    QString shownCards() {
        return browser
            .evaluate("[...document.querySelectorAll('.card')].map(c => c.textContent).join('; ')")
            .toString();
    }

    bool waitForPhonesOn(int from = 0) {
        return session.console.waitForLine(
                   QStringLiteral("Telefon görünümü açık: port %1").arg(port_), 10000, from) >= 0;
    }
    /** Starts the stopped console again, in `locale` when one is named, and waits for its
     *  phones' page; "" when it serves them. */
    QString startAgain(const char* locale = nullptr) {
        const int from = session.console.log().size();
        if (locale)
            qputenv("LC_ALL", locale);
        const QString started = session.console.start();
        if (locale)
            qunsetenv("LC_ALL");
        if (!started.isEmpty())
            return started;
        return waitForPhonesOn(from) ? QString() : QStringLiteral("the phones' page never opened");
    }

private slots:
    void initTestCase() {
        port_ = freePort();
        // The phones are enabled in the console's documents before the console is started by
        // open(), so they are on from its first run.
        QString error = enablePhones(session.console.documentsPath(), port_, code);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = session.open(definitions);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(waitForPhonesOn(), qPrintable(session.console.log().join('\n')));
        error = browser.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        browser.emulatePhone(360, 740);
    }

    void pairsByTheAddressAndTheCodeLeavesTheAddressBar() {
        QVERIFY2(openPairedPage(browser, port_, code,
                                "document.querySelector('#empty') && "
                                "!document.querySelector('#empty').hidden"),
                 qPrintable(browser.lastError()));
        QCOMPARE(browser.evaluate("location.href").toString(),
                 QStringLiteral("http://127.0.0.1:%1/").arg(port_));
        QCOMPARE(browser.evaluate("document.cookie").toString(), QString()); // HttpOnly
        QVERIFY(session.console.waitForLine("Telefon eşleştirildi: 127.0.0.1", 3000) >= 0);
    }

    void aPressMakesACardAndARenewalRaisesItsCount() {
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY2(browser.waitFor(cardsOf("Masa 5") + ".length === 1", 3000),
                 qPrintable(browser.lastError()));
        QCOMPARE(browser.evaluate(cardsOf("Masa 5") + "[0].querySelector('.request').textContent")
                     .toString(),
                 QStringLiteral("Service")); // the stored "Servis", in the console's English
        // Accepts seconds alone, such as "3s", which suits a card made moments ago.
        QVERIFY(browser.waitFor("/^[0-9]+s$/.test(" + cardsOf("Masa 5") +
                                    "[0].querySelector('.elapsed').textContent)",
                                2000));
        QTest::qWait(1100); // past the one-second repeat window
        // The same key again renews the open call: the card stays and its count goes from 1 to 2.
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY2(browser.waitFor(
                     cardsOf("Masa 5") + "[0].querySelector('.count').textContent === '2'", 3000),
                 qPrintable(browser.lastError()));
    }

    void closingOnThePageClosesTheRowAsTheConsolesCardWould() {
        QVERIFY(session.send(pressLine(6, "0100")));
        QVERIFY(browser.waitFor(cardsOf("Teras 6") + ".length === 1", 3000));
        // Taken before the click, so that only a close logged after it can match.
        const int from = session.console.log().size();
        // A click on the card only opens the question; the call is closed by the yes button in it.
        browser.evaluate(cardsOf("Teras 6") + "[0].click()");
        QVERIFY(browser.waitFor("document.querySelector('#ask').open", 2000));
        browser.evaluate("document.querySelector('#ask-yes').click()");
        QVERIFY2(browser.waitFor(cardsOf("Teras 6") + ".length === 0", 3000),
                 qPrintable(browser.lastError()));
        QVERIFY(session.console.waitForLine(
                    [](const QString& line) {
                        // Only the code and the key bits are compared; what follows them in the
                        // line is left open.
                        return line.startsWith(QStringLiteral("Telefondan kapatıldı: 6-0100-"));
                    },
                    3000, from) >= 0);
        session.sync();
        // Closing keeps the row and sets durum to 1. The x2 of Masa 5 is the renewal made by the
        // earlier test.
        QCOMPARE(activeRows(), QStringLiteral("Masa 5 1000 0 x2, Teras 6 0100 1 x1"));
        const Rows closed = session.console.query(
            "SELECT onaylayan, completetime FROM cagri WHERE masaadi = 'Teras 6'");
        QCOMPARE(closed.front().value("onaylayan").toString(), QStringLiteral("YourName"));
        QVERIFY(!closed.front().value("completetime").toString().isEmpty());
    }

    // "I'm on it": the call stays open, the page shows who took it and since when, the console
    // stores both, and a press of a taken call rings no phone again.
    void imOnItTakesTheCallAndItStaysOpenUntilClosed() {
        QVERIFY(browser.waitFor(cardsOf("Masa 5") + ".length === 1", 3000));
        const int from = session.console.log().size();
        browser.evaluate(cardsOf("Masa 5") + "[0].click()");
        QVERIFY(browser.waitFor("document.querySelector('#ask').open && "
                                "!document.querySelector('#ask-take').hidden",
                                2000));
        QCOMPARE(browser.evaluate("document.querySelector('#ask-take').textContent").toString(),
                 QStringLiteral("I'm on it"));
        browser.evaluate("document.querySelector('#ask-take').click()");
        const QString taken = cardsOf("Masa 5") + "[0].querySelector('.taken')";
        QVERIFY2(browser.waitFor(taken +
                                     " && /^\\u2713 Phone [0-9a-f]{4} on it \\u00b7 [0-9]+s$/"
                                     ".test(" +
                                     taken + ".textContent)",
                                 3000),
                 qPrintable(shownCards() + browser.lastError()));
        QVERIFY(session.console.waitForLine(
                    [](const QString& line) {
                        return line.startsWith(QStringLiteral("Telefondan üstlenildi: 5-1000-"));
                    },
                    3000, from) >= 0);
        session.sync();
        const Rows open = session.console.query(
            "SELECT taken_by, taken_at FROM cagri WHERE masaadi = 'Masa 5' AND durum = 0");
        QCOMPARE(open.size(), 1);
        QVERIFY(open.front().value("taken_by").toString().startsWith(QLatin1String("Phone ")));
        QVERIFY(parseIsoDateTime(open.front().value("taken_at").toString()));
        shootPage(browser, "53-phone-taken-call-en.png");

        // Taken once: the dialog offers no second take, and a new press rings nothing.
        browser.evaluate(cardsOf("Masa 5") + "[0].click()");
        QVERIFY(browser.waitFor("document.querySelector('#ask').open", 2000));
        QVERIFY(browser.evaluate("document.querySelector('#ask-take').hidden").toBool());
        browser.evaluate("document.querySelector('#ask-no').click()");
        browser.evaluate("window.rings = 0; navigator.vibrate = (p) => { "
                         "if (Array.isArray(p)) window.rings++; return true; }");
        QTest::qWait(1100); // past the one-second repeat window
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY(browser.waitFor(
            cardsOf("Masa 5") + "[0].querySelector('.count').textContent === '3'", 3000));
        QCOMPARE(browser.evaluate("window.rings").toInt(), 0);
    }

    void aCloseOnTheConsoleTakesTheCardOffThePage() {
        // The button's cancel key closes its calls on the console itself.
        QVERIFY(session.send(pressLine(5, "0001")));
        QVERIFY2(browser.waitFor(cardsOf("Masa 5") + ".length === 0", 3000),
                 qPrintable(browser.lastError()));
        QVERIFY(browser.waitFor("!document.querySelector('#empty').hidden", 2000));
    }

    void afterARestartThePageReconnectsAndShowsTheCallsAsTheyAre() {
        QTest::qWait(1100); // past the repeat window of the earlier press of 5/A
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY(session.send(pressLine(6, "1000")));
        QVERIFY2(browser.waitFor("document.querySelectorAll('.card').length === 2", 3000),
                 qPrintable(shownCards() + " / " + activeRows()));
        session.sync();
        session.console.stop();
        QVERIFY2(browser.waitFor("!document.querySelector('#offline').hidden", 5000),
                 qPrintable(browser.lastError()));
        // While the console is away, one of the two is closed in its file.
        SqliteDb db;
        QVERIFY(db.open(session.console.databasePath()).ok());
        QVERIFY(db.exec("UPDATE cagri SET durum = 1 WHERE masaadi = 'Teras 6' AND durum = 0").ok());
        db.close();
        const int from = session.console.log().size();
        QVERIFY(startAgain().isEmpty());
        QVERIFY2(browser.waitFor("document.querySelector('#offline').hidden && " +
                                     cardsOf("Masa 5") + ".length === 1 && " + cardsOf("Teras 6") +
                                     ".length === 0",
                                 15000),
                 qPrintable(browser.lastError()));
        QVERIFY(session.waitForPortOpen(10000, from) >= 0);
        QVERIFY(session.send(pressLine(6, "0100")));
        QVERIFY(browser.waitFor(cardsOf("Teras 6") + ".length === 1", 3000));
    }

    void myTablesShowsOnlyThoseAndCountsTheOthers() {
        // The choice is kept in the browser's storage, and the reload makes the page start with
        // it.
        browser.evaluate("localStorage.setItem('cc-my-tables', JSON.stringify(['Teras 6'])); "
                         "location.reload()");
        QVERIFY2(browser.waitFor(cardsOf("Teras 6") + ".length === 1 && " + cardsOf("Masa 5") +
                                     ".length === 0 && "
                                     "!document.querySelector('#others').hidden",
                                 5000),
                 qPrintable(browser.lastError()));
        // With Teras 6 chosen, the one open call of Masa 5 is counted as another. Only the number
        // is checked, so the wording after it may change.
        QVERIFY(browser.evaluate("document.querySelector('#others').textContent")
                    .toString()
                    .startsWith(QLatin1String("1 ")));
        // Removed again because the storage outlives the reload, and the next test expects both
        // cards.
        browser.evaluate("localStorage.removeItem('cc-my-tables'); location.reload()");
        QVERIFY(browser.waitFor("document.querySelectorAll('.card').length === 2", 5000));
    }

    void myTablesListsTablesAsPeopleCountThem() {
        browser.evaluate("document.querySelector('#mine').click()");
        QVERIFY(browser.waitFor("document.querySelector('#pick').open", 2000));
        QCOMPARE(browser
                     .evaluate("[...document.querySelectorAll('#pick-list label')]"
                               ".map(l => l.textContent).join(', ')")
                     .toString(),
                 QStringLiteral("Masa 2, Masa 5, Masa 10, Teras 6"));
        shootPage(browser, "51-phone-my-tables-en.png");
        browser.evaluate("document.querySelector('#pick-all').click()");
        QVERIFY(browser.waitFor("!document.querySelector('#pick').open", 2000));
    }

    // On a short screen the new cards land below it: each is announced until it is seen, and
    // a tap on the announcement brings the first one into view.
    void aCallBelowTheScreenIsAnnouncedUntilSeen() {
        browser.emulatePhone(360, 300);
        browser.evaluate("window.scrollTo(0, 0)");
        const QString newCardBelow = "(() => { const c = " + cardsOf("Masa 2") +
                                     "[0]; return c && c.getBoundingClientRect().top > "
                                     "window.innerHeight; })()";
        QVERIFY(session.send(pressLine(2, "1000")));
        QVERIFY2(browser.waitFor(newCardBelow + " && " + belowShown, 3000),
                 qPrintable(browser.lastError() + shownCards()));
        QCOMPARE(browser.evaluate(belowText).toString(), QStringLiteral("1 new call below"));
        QTest::qWait(1100);
        QVERIFY(session.send(pressLine(10, "1000")));
        QVERIFY2(browser.waitFor(belowText + " === '2 new calls below'", 3000),
                 qPrintable(browser.evaluate(belowText).toString()));
        shootPage(browser, "52-phone-new-calls-below-en.png");
        browser.evaluate("document.querySelector('#below').click()");
        QVERIFY2(browser.waitFor("(() => { const r = " + cardsOf("Masa 2") +
                                     "[0].getBoundingClientRect(); return r.top >= 0 && "
                                     "r.bottom <= window.innerHeight; })()",
                                 3000),
                 qPrintable(browser.lastError()));
        browser.evaluate("window.scrollTo(0, document.body.scrollHeight)");
        QVERIFY(browser.waitFor("document.querySelector('#below').hidden", 3000));
        browser.evaluate("window.scrollTo(0, 0)");
        browser.emulatePhone(360, 740);
    }

    void thePageSpeaksTheConsolesLanguage() {
        shootPage(browser, "50-phone-calls-en.png");
        // A console started in Turkish (nothing stored, a Turkish system).
        session.console.stop();
        QVERIFY(startAgain("tr_TR.UTF-8").isEmpty());
        QVERIFY2(browser.waitFor("document.querySelector('#title').textContent === "
                                 "'Açık çağrılar' && document.documentElement.lang === 'tr' && "
                                 "document.querySelectorAll('.card').length === 4",
                                 15000),
                 qPrintable(browser.lastError()));
        QCOMPARE(browser.evaluate(cardsOf("Masa 5") + "[0].querySelector('.request').textContent")
                     .toString(),
                 QStringLiteral("Servis"));
        QVERIFY(browser.waitFor("/^([0-9]+dk )?[0-9]+sn$/.test(" + cardsOf("Masa 5") +
                                    "[0].querySelector('.elapsed').textContent)",
                                2000));
        shootPage(browser, "50-phone-calls-tr.png");
        QCOMPARE(browser.evaluate("document.querySelector('#hint').textContent").toString(),
                 QStringLiteral("Ses ve titreşim için sayfada boş bir yere (bir çağrıya değil) "
                                "bir kez dokunun."));
        browser.emulatePhone(360, 300);
        browser.evaluate("window.scrollTo(0, 0)");
        QTest::qWait(1100);
        QVERIFY(session.send(pressLine(10, "0100")));
        QVERIFY2(browser.waitFor(belowText + " === 'Aşağıda 1 yeni çağrı'", 3000),
                 qPrintable(browser.evaluate(belowText).toString()));
        shootPage(browser, "52-phone-new-calls-below-tr.png");
        browser.emulatePhone(360, 740);
        browser.evaluate(cardsOf("Masa 10") + "[0].click()");
        QVERIFY(browser.waitFor("document.querySelector('#ask').open", 2000));
        QCOMPARE(browser.evaluate("document.querySelector('#ask-take').textContent").toString(),
                 QStringLiteral("Ben ilgileniyorum"));
        browser.evaluate("document.querySelector('#ask-take').click()");
        QVERIFY(browser.waitFor("!!" + cardsOf("Masa 10") + "[0].querySelector('.taken')", 3000));
        shootPage(browser, "53-phone-taken-call-tr.png");
        browser.evaluate("document.querySelector('#mine').click()");
        QVERIFY(browser.waitFor("document.querySelector('#pick').open", 2000));
        shootPage(browser, "51-phone-my-tables-tr.png");
        browser.evaluate("document.querySelector('#pick-all').click()");
    }

    // Last: the staff are stored while the console is away, and the page asks who uses it.
    void signingInAsksWhoTakesThePinAndFollowsThePersonsSections() {
        session.console.stop();
        SqliteDb db;
        QVERIFY(db.open(session.console.databasePath()).ok());
        const QString ayse = QStringLiteral("a0000000000000000000000000000001");
        const PinHash pin = hashPin(QStringLiteral("2468"));
        const QString at = QStringLiteral("2026-01-01T12:00:00.000Z");
        QVERIFY(db.exec("INSERT INTO staff (uid, name, role, pin_salt, pin_hash, changed_at) "
                        "VALUES (?, 'Ayşe', 'waiter', ?, ?, ?), "
                        "('b0000000000000000000000000000002', 'Burak', 'waiter', '', '', ?)",
                        {ayse, pin.salt, pin.hash, at, at})
                    .ok());
        QVERIFY(db.exec("INSERT INTO sections (uid, name, tables_json, cover_json, changed_at) "
                        "VALUES ('c0000000000000000000000000000003', 'Teras', '[\"6\"]', ?, ?)",
                        {"[\"" + ayse + "\"]", at})
                    .ok());
        db.close();
        const int from = session.console.log().size();
        QVERIFY(startAgain("en_US.UTF-8").isEmpty());
        QVERIFY2(browser.waitFor("document.querySelector('#who').open && "
                                 "document.querySelector('#title').textContent === 'Open calls'",
                                 15000),
                 qPrintable(browser.lastError()));
        QCOMPARE(browser
                     .evaluate("[...document.querySelectorAll('#who-list button')]"
                               ".map(b => b.textContent).join(', ')")
                     .toString(),
                 QStringLiteral("Ayşe, Burak"));
        const QString chooseAyse = "[...document.querySelectorAll('#who-list button')]"
                                   ".find(b => b.textContent === 'Ayşe').click()";
        const auto tryPin = [&](const char* typed) {
            browser.evaluate(QStringLiteral("document.querySelector('#pin').value = '%1'; "
                                            "document.querySelector('#who-go').click()")
                                 .arg(QLatin1String(typed)));
        };
        browser.evaluate(chooseAyse);
        QVERIFY(browser.waitFor("!document.querySelector('#who-pin').hidden", 2000));
        tryPin("1357");
        QVERIFY2(browser.waitFor("document.querySelector('#who-error').textContent === "
                                 "'Wrong PIN.'",
                                 3000),
                 qPrintable(browser.lastError()));

        tryPin("2468");
        QVERIFY2(browser.waitFor("!document.querySelector('#who').open && "
                                 "document.querySelector('#person').textContent === 'Ayşe' && "
                                 "!document.querySelector('#signout').hidden",
                                 3000),
                 qPrintable(browser.lastError()));
        // "My tables" are now her section's: Teras 6 alone.
        QVERIFY2(browser.waitFor(cardsOf("Teras 6") + ".length === 1 && " + cardsOf("Masa 5") +
                                     ".length === 0 && document.querySelector('#mine')"
                                     ".textContent === 'My sections (1)'",
                                 3000),
                 qPrintable(shownCards()));
        shootPage(browser, "53-phone-signed-in-en.png");
        QVERIFY(session.console.waitForLine("Telefonda oturum açıldı: Ayşe (127.0.0.1)", 3000,
                                            from) >= 0);

        // A restart of the console signs nobody out.
        session.console.stop();
        QVERIFY(startAgain("en_US.UTF-8").isEmpty());
        QVERIFY2(browser.waitFor("document.querySelector('#offline').hidden && "
                                 "document.querySelector('#person').textContent === 'Ayşe' && "
                                 "!document.querySelector('#who').open",
                                 15000),
                 qPrintable(browser.lastError()));

        browser.evaluate("document.querySelector('#signout').click()");
        QVERIFY2(browser.waitFor("document.querySelector('#person').hidden && "
                                 "document.querySelector('#who').open",
                                 3000),
                 qPrintable(browser.lastError()));
        // Five wrong PINs in the minute (since the restart): then even the right one is refused.
        browser.evaluate(chooseAyse);
        for (const char* wrong : {"0000", "1111", "2222", "3333", "4444"}) {
            tryPin(wrong);
            QTest::qWait(150);
        }
        tryPin("2468");
        QVERIFY2(
            browser.waitFor("document.querySelector('#who-error').textContent.startsWith("
                            "'Too many wrong PINs')",
                            3000),
            qPrintable(
                browser.evaluate("document.querySelector('#who-error').textContent").toString()));
        QVERIFY(
            !browser.evaluate("document.querySelector('#person').textContent === 'Ayşe'").toBool());
        // Refused on the console too, and no PIN in any of its lines.
        const QStringList lines = session.console.log().mid(from);
        QVERIFY2(lines.join('\n').contains("(401, 127.0.0.1): POST /api/signin: PIN yanlış"),
                 qPrintable(lines.filter("Telefon").join('\n')));
        QVERIFY(lines.join('\n').contains("(429, 127.0.0.1): POST /api/signin: "));
        for (const QString& line : lines)
            for (const QString& secret : {QStringLiteral("2468"), QStringLiteral("1357"),
                                          QStringLiteral("0000"), QStringLiteral("4444"), pin.hash})
                QVERIFY2(!line.contains(secret), qPrintable(line));
        shootPage(browser, "54-phone-pin-refused-en.png");
    }
};

// An error in preparing the rig does not stop main(); it comes out through session.open() in
// initTestCase().
CALLCONSOLE_E2E_MAIN(TestPhonePage)
#include "test_phone_page.moc"
