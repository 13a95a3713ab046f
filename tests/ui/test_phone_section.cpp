// SPDX-License-Identifier: MIT
// The settings page's "Phones and tablets" section: off at first, on after Apply with the
// address and its QR code, refusals of unusable settings, and signing every phone out.
#include "console_fixture.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "phone/qr_code.h"
#include "support/console_capture.h"
#include "support/phone_client.h"
#include "ui/page/nav_items.h"
#include "ui/settings/phone_section.h"
#include "ui/shell/navigation_pane.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

// Each test works the section as a user would: it fills in fields, presses Apply, then compares
// what the section shows with the station settings, with real requests to the phone server, or
// with the window's questions. init starts only the phone peer, on a new station, so the tests
// begin with phones off.
class TestPhoneSection : public QObject {
    Q_OBJECT

    // Destroyed in this order from the bottom: the window, the controllers, then the rest.
    std::unique_ptr<QTemporaryDir> stationDir;
    std::unique_ptr<StationSettings> station;
    std::unique_ptr<ConsoleCapture> log;
    std::unique_ptr<ConsoleFixture> console;
    // Not owned here: it points at the peer that init started through the console. cleanup does
    // not clear it, so use it only between init and cleanup.
    PhoneView* phones = nullptr;
    std::unique_ptr<ConsoleApp> app;

    // Gives null when the page on screen has no phone section. Call it again after the page was
    // left, rather than keep the earlier pointer.
    PhoneSection* openSection() {
        app->window().shell()->select(SettingsPosition);
        return app->window().shell()->currentPage()->findChild<PhoneSection*>();
    }

private slots:
    void init() {
        stationDir = std::make_unique<QTemporaryDir>();
        station = std::make_unique<StationSettings>(stationDir->path());
        QVERIFY(station->set("phones/listen", "127.0.0.1").ok()); // never the machine's network
        // Built before the console and released after it, so that lines written while the console
        // starts or stops fall within its life as well.
        log = std::make_unique<ConsoleCapture>();
        console = std::make_unique<ConsoleFixture>();
        phones = &console->startPeer<PhoneView>(*station);
        app = std::make_unique<ConsoleApp>(console->services(), false);
        app->window().resize(1200, 800);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
    }
    // The window goes before the console whose services it was given, and the station outlives
    // both.
    void cleanup() {
        app.reset();
        console.reset();
        log.reset();
        station.reset();
        stationDir.reset();
    }

    void applyTurnsItOnAndShowsTheAddressWithItsQrCode() {
        PhoneSection* section = openSection();
        QVERIFY(section);
        QCOMPARE(section->statusLine()->text(), QStringLiteral("Off"));
        QVERIFY(section->addressText()->isHidden());
        QVERIFY(section->signOutButton()->isHidden());
        QCOMPARE(section->portField()->value(), 8787);
        QCOMPARE(section->enabledSwitch()->accessibleName(),
                 QStringLiteral("Serve the calls to phones"));

        // A port found free at run time, so the test does not depend on the default 8787 being
        // unused on this machine.
        const quint16 port = freePort();
        // These two lines only fill in the fields. The server starts and the settings are stored
        // with the click on Apply below.
        section->enabledSwitch()->setChecked(true);
        section->portField()->setValue(port);
        section->applyButton()->click();
        QVERIFY(section->problemText()->text().isEmpty());
        QCOMPARE(section->statusLine()->text(),
                 QStringLiteral("On: phones can connect (0 connected)"));
        const QString address = section->addressText()->text();
        QVERIFY2(
            QRegularExpression(
                QStringLiteral("^http://127\\.0\\.0\\.1:%1/pair\\?code=[0-9a-f]{32}$").arg(port))
                .match(address)
                .hasMatch(),
            qPrintable(address));
        QVERIFY(section->addressText()->isVisible());
        const QrCode code = QrCode::encode(address);
        // The same address is encoded again to learn how large its code is, since a QR code grows
        // with its text. A size of 29, for example, asks for a picture (29 + 8) * 5 = 185 pixels
        // wide.
        QCOMPARE(section->qrImage()->pixmap().width(), (code.size + 8) * 5);
        QCOMPARE(section->qrImage()->accessibleName(),
                 QStringLiteral("QR code of the address for phones"));
        // Apply has to store the choice as well as act on it, so the station is read directly and
        // not through the section.
        QVERIFY(station->value("phones/enabled").toBool());
        QCOMPARE(station->value("phones/port").toInt(), int(port));

        // A phone pairs by that very address, and the count follows.
        const QByteArray cookie = pairPhone(port, address.section(QStringLiteral("code="), 1));
        // The code handed over is what follows "code=" in the address shown. Without a cookie the
        // status checks further down would prove nothing about signing out.
        QVERIFY(!cookie.isEmpty());

        // Asked first: "No" signs nobody out, "Yes" every phone.
        const auto answer = [&](const QString& choice) {
            // Presses the button, checks the question and gives one answer. It is used twice, so
            // it must leave no dialog behind.
            section->signOutButton()->click();
            const auto dialogs = section->window()->findChildren<ConfirmDialog*>();
            // Has to come before front(), which must not be called on an empty list. A failed
            // check in here leaves only the lambda, not the test.
            QCOMPARE(dialogs.size(), 1);
            QCOMPARE(dialogs.front()->title(), "Sign out all phones");
            QVERIFY(dialogs.front()->message().startsWith("Sign out every phone?"));
            QVERIFY(dialogs.front()->choose(choice));
            // The dialog may go only after a turn of the event loop, so this waits. A leftover one
            // would make the count 2 at the next answer.
            QTRY_VERIFY(section->window()->findChildren<ConfirmDialog*>().isEmpty());
        };
        answer("No");
        // The phone's cookie still opens the page after "No", which shows that the question alone
        // ends no session.
        QCOMPARE(httpExchange(port, httpRequest("GET", "/", port, cookie)).status, 200);
        QCOMPARE(section->addressText()->text(), address);
        answer("Yes");
        QCOMPARE(section->problemText()->text(), console->translator.text("phones_signed_out"));
        // Signing out also replaces the address, so the one the phones paired by is no longer
        // offered.
        QVERIFY(section->addressText()->text() != address);
        // The same request that gave 200 before must now be refused: the session ended in the
        // server, not just on the page.
        QCOMPARE(httpExchange(port, httpRequest("GET", "/", port, cookie)).status, 401);
        // The pairing code lets a phone in, so it must not reach the log. address still holds the
        // code used for pairing above, and the lines are joined to search them all at once.
        QVERIFY(!log->lines.join('\n').contains(address.section(QStringLiteral("code="), 1)));
    }

    // File names are relative to the station's folder, and the problem is a translation key, not
    // the text on screen.
    void unusableSettingsAreRefusedAndChangeNothing_data() {
        QTest::addColumn<QString>("cert");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("problem");
        // Any readable file stands for the certificate: the check is for the pair.
        QTest::newRow("a certificate without its key") << "station.ini"
                                                       << ""
                                                       << "phones_problem_tls";
        // Here both fields are filled in, so the refusal must come from the key file itself and
        // not from an empty field.
        QTest::newRow("a key file that is not there") << "station.ini"
                                                      << "missing-key.pem"
                                                      << "phones_problem_tls";
    }
    void unusableSettingsAreRefusedAndChangeNothing() {
        QFETCH(QString, cert);
        QFETCH(QString, key);
        QFETCH(QString, problem);
        PhoneSection* section = openSection();
        section->enabledSwitch()->setChecked(true);
        // An empty name has to stay empty. filePath would turn it into the path of the folder, and
        // the row without a key would then test a wrong key instead of none.
        const auto inStation = [this](const QString& name) {
            return name.isEmpty() ? name : stationDir->filePath(name);
        };
        section->certField()->setText(inStation(cert));
        section->keyField()->setText(inStation(key));
        section->applyButton()->click();
        QCOMPARE(section->problemText()->text(), console->translator.text(problem));
        // A refusal must leave both sides as they were: the server stays off, and the station does
        // not say enabled, which would matter at the next start.
        QCOMPARE(section->statusLine()->text(), QStringLiteral("Off"));
        QVERIFY(!station->value("phones/enabled").toBool());
    }

    void aChangeNotAppliedSaysSoAndTheWindowAsksBeforeLeaving() {
        PhoneSection* section = openSection();
        WindowShell& home = *app->window().shell();
        QVERIFY(section->pendingText()->isHidden());
        section->portField()->setValue(section->portField()->value() + 1);
        QVERIFY(!section->pendingText()->isHidden());
        QCOMPARE(section->pendingText()->text(), QStringLiteral("Not applied yet"));
        // What counts is the difference from the running settings, not that a field was touched:
        // 8787 to 8788 shows the note, and going back to 8787 hides it.
        section->portField()->setValue(section->portField()->value() - 1); // back as it runs
        QVERIFY(section->pendingText()->isHidden());

        section->enabledSwitch()->setChecked(true);
        section->portField()->setValue(freePort());
        // Looks at visible dialogs only, since an answered one may remain a child of the window
        // for a while. Null means that nothing is being asked.
        const auto question = [&]() -> ConfirmDialog* {
            for (ConfirmDialog* dialog : app->window().findChildren<ConfirmDialog*>())
                if (dialog->isVisible())
                    return dialog;
            return nullptr;
        };
        // The question must be up as soon as the click returns, so it is checked without waiting.
        home.navigationPane()->button(MonitoringPosition)->click();
        QVERIFY(question());
        QCOMPARE(question()->title(), QStringLiteral("Changes Not Applied"));
        QVERIFY(question()->message().contains(QStringLiteral("Phones and tablets")));
        QVERIFY(question()->choose(QStringLiteral("No")));
        QCOMPARE(home.selectedIndex(), int(SettingsPosition)); // stays, and stays marked
        QCOMPARE(home.navigationPane()->selected(), int(SettingsPosition));
        QVERIFY(section->enabledSwitch()->isChecked()); // the fields as they were

        // After Apply the fields equal what runs, so the same click on Monitoring now has nothing
        // to ask about.
        section->applyButton()->click();
        QVERIFY(section->pendingText()->isHidden());
        home.navigationPane()->button(MonitoringPosition)->click();
        QVERIFY(!question()); // nothing waits: no question
        QTRY_COMPARE(home.selectedIndex(), int(MonitoringPosition));

        home.select(SettingsPosition);
        // The section is looked up again, as the page may have been built anew on the way back.
        section = home.currentPage()->findChild<PhoneSection*>();
        section->portField()->setValue(section->portField()->value() + 1);
        app->window().close(); // closing leaves the page too
        QVERIFY(question());
        QCOMPARE(question()->message(),
                 QStringLiteral("The changes to Phones and tablets are not applied yet. Close the "
                                "console without applying them?"));
        // "No" also stops the closing, and the changed port stays pending for the next step.
        QVERIFY(question()->choose(QStringLiteral("No")));
        // Selecting a page from code passes through the same question as the click in the pane.
        home.select(MonitoringPosition);
        QVERIFY(question()->choose(QStringLiteral("Yes")));
        QCOMPARE(home.selectedIndex(), int(MonitoringPosition)); // left without applying
        // "Yes" drops only the port change made after Apply. What was applied before it, phones
        // switched on, stays in force.
        QVERIFY(phones->settings().enabled);
    }
};

QTEST_MAIN(TestPhoneSection)
#include "test_phone_section.moc"
