// SPDX-License-Identifier: MIT
// The two definition pages learning real presses: the fake receiver writes lines, the serial
// link in this process reads them through the real libserialport, the pages fill their forms,
// and what they store changes what the next press of that transmitter does.
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "rig_session.h"
#include "serial_link_start.h"
#include "support/engine_fixture.h"
#include "ui/buttons/bulk_cancel_page.h"
#include "ui/buttons/button_add_page.h"
#include "ui/buttons/key_row_widget.h"
#include "ui/widgets/labelled_field.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the pages as a user would: the receiver's lines fill the form, choose() and simulated
// keys and clicks complete it, and the next press is checked against the engine's lists. Each test
// has its own engine, receiver and open port. The engine's clock is moved by hand, so the repeat
// window passes without sleeping. choose() finds the item by its stored data and emits activated()
// itself, because QComboBox sends that signal only for a user's choice and not for
// setCurrentIndex().
void choose(QComboBox& list, const QString& value) {
    const int item = list.findData(value);
    list.setCurrentIndex(item);
    emit list.activated(item);
}

} // namespace

class TestDefinitionPagesSerial : public QObject {
    Q_OBJECT

    std::unique_ptr<EngineFixture> engine;
    std::unique_ptr<FakeReceiver> receiver;
    std::unique_ptr<Running<LibSerialportManagerController>> link;

    /** Writes a press and waits until the page has it in `field`. */
    void press(int code, const char* keys, LabelledField& field, const QString& expected) {
        QVERIFY(receiver->write(pressLine(code, keys)));
        // The wait ends as soon as the field has the expected text, so it proves something only if
        // the field showed another text before the press.
        QTRY_COMPARE(field.field()->text(), expected);
    }
    /** Moves the engine's clock past its one-second repeat suppression of the learning press. */
    void pastTheRepeatWindow() { engine->clock.advanceSecs(2); }

private slots:
    void initTestCase() {
        // main() can only store this error, as no test is running yet. A failure here keeps the
        // tests from running without the rig.
        QVERIFY2(e2e::rigSetupError().isEmpty(), qPrintable(e2e::rigSetupError()));
    }

    void init() {
        const QString error = startEngineAndSerialLink(engine, receiver, link);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        engine->graph().ports.selectedPort.set(QString::fromLatin1(FakeReceiver::portName));
        QVERIFY(link->isPortOpen());
    }

    void cleanup() {
        link.reset();
        engine.reset();
        receiver.reset();
    }

    void aLearntTransmitterMakesCallsWithItsMeanings() {
        const ConsoleServices services = engine->services();
        ButtonAddPage page(PageContext{services, engine->banners.ref()});
        page.show();
        press(5, "1000", *page.codeField(), "5");
        // The press had key A only ("1000"), so the first row alone may be given a meaning.
        QVERIFY(page.keyRow(0)->list()->isEnabled());
        for (std::size_t key : {1u, 2u, 3u})
            QVERIFY(!page.keyRow(key)->list()->isEnabled());
        // This press is sent directly because the code field already shows "5" and press() would
        // return at once. All four key bits are set (5 << 5 | 15 = 175), and the fourth row
        // becoming usable is the sign of its arrival.
        QVERIFY(receiver->write(pressLine(5, "1111")));
        QTRY_VERIFY(page.keyRow(3)->list()->isEnabled());

        choose(*page.keyRow(0)->list(), "Hesap");
        choose(*page.keyRow(3)->list(), "cancel");
        QTest::keyClicks(page.nameField()->field(), "Masa 5");
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QCOMPARE(engine->engine().buttonList().size(), 1u);

        // The next press repeats the very one that was learnt, so it would otherwise be suppressed
        // as a repeat.
        pastTheRepeatWindow();
        QVERIFY(receiver->write(pressLine(5, "1000")));
        QTRY_COMPARE(engine->engine().callList().size(), 1u);
        QCOMPARE(engine->engine().callList()[0]->masaadi(), QStringLiteral("Masa 5"));
        QCOMPARE(engine->engine().callList()[0]->istek(), QStringLiteral("Hesap"));
    }

    void keyDIsLearntFromATransmitterThatSends0001() {
        const ConsoleServices services = engine->services();
        ButtonAddPage page(PageContext{services, engine->banners.ref()});
        page.show();
        press(7, "0001", *page.codeField(), "7");
        QTRY_VERIFY(page.keyRow(3)->list()->isEnabled());
        for (std::size_t key : {0u, 1u, 2u})
            QVERIFY(!page.keyRow(key)->list()->isEnabled());
        choose(*page.keyRow(3)->list(), "Hesap");
        QTest::keyClicks(page.nameField()->field(), "Teras 7");
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QCOMPARE(engine->engine().buttonList().size(), 1u);

        pastTheRepeatWindow();
        QVERIFY(receiver->write(pressLine(7, "0001")));
        QTRY_COMPARE(engine->engine().callList().size(), 1u);
        QCOMPARE(engine->engine().callList()[0]->istek(), QStringLiteral("Hesap"));
    }

    void aKeyWithNoMeaningWarnsThatNobodyWasCalled() {
        engine->addButton("3", "Teras 3", "Servis");
        engine->engine().loadButtonList();
        QVERIFY(receiver->write(pressLine(3, "0100")));
        QTRY_COMPARE(engine->banners.banners.size(), 1u);
        QCOMPARE(engine->banners.banners[0].kind, BannerKind::Warning);
        QCOMPARE(engine->banners.messages(engine->translator),
                 QStringList{"Teras 3 pressed Key B, which has no meaning: nobody was called. "
                             "Give it one on the Button List page."});
        QVERIFY(engine->engine().callList().empty());
        QVERIFY(engine->console.lines.contains("Tanımsız tuş fonksiyonu: 0100"));
    }

    void aLearntBulkCancelKeyCancelsEveryCallAndIsLogged() {
        engine->addButton("5", "Masa 5", "Servis");
        engine->addButton("6", "Masa 6", "Servis");
        engine->engine().loadButtonList();
        const ConsoleServices services = engine->services();
        BulkCancelPage page(PageContext{services, engine->banners.ref()});
        page.show();
        press(9, "0100", *page.codeField(), "9");
        QCOMPARE(page.keyField()->field()->text(), QStringLiteral("Key B"));
        QTest::keyClicks(page.nameField()->field(), "Kasa");
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QCOMPARE(engine->engine().bulkCancelButtonList().size(), 1u);
        QCOMPARE(page.codeField()->field()->text(), QString()); // emptied after the add

        QVERIFY(receiver->write(pressLine(5, "1000") + pressLine(6, "1000")));
        QTRY_COMPARE(engine->engine().callList().size(), 2u);
        pastTheRepeatWindow();
        QVERIFY(receiver->write(pressLine(9, "0100")));
        QTRY_COMPARE(engine->engine().callList().size(), 0u);
        QCOMPARE(engine->engine().bulkCancelLogs().size(), 1u);
        QCOMPARE(engine->engine().bulkCancelLogs()[0].value("btnadi").toString(), "Kasa");
    }
};

// Written out because the pages are widgets and need a QApplication, where the shared macro
// creates a QCoreApplication.
int main(int argc, char** argv) {
    e2e::rigSetupError() = FakeReceiver::prepareProcess(argv);
    QApplication app(argc, argv);
    TestDefinitionPagesSerial test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_definition_pages_serial.moc"
