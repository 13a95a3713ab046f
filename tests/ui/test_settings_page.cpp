// SPDX-License-Identifier: MIT
#include "console_fixture.h"
#include "support/console_capture.h"

#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/transfer_progress_dialog.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/navigation_pane.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"
#include "ui/widgets/labelled_combo_box.h"
#include "ui/widgets/theme.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/widgets/wrapping_row.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

/** The settings page inside the real window, on a fresh database, in English. */
class TestSettingsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Declared after the fixture and so destroyed before it: the app runs on services that the
    // fixture hands out.
    std::unique_ptr<ConsoleApp> app;

    WindowShell& home() { return *app->window().shell(); }
    // Valid only while the settings page is the current one, as the cast gives null for another
    // page. The page is looked up at each call, so the helper still works after a test has rebuilt
    // the window.
    SettingsPage& page() { return *qobject_cast<SettingsPage*>(home().currentPage()); }
    // Looks the key up in the language in force at the time of the call, so an expected text
    // follows a change of locale.
    QString text(const char* key) { return console->translator.text(QString::fromLatin1(key)); }

    /** The list of the page the row names: 0 delay, 1 reminder, 2 auto-completion. */
    QComboBox* timeList(int which) {
        // Numbers other than 0 and 1 fall through to the auto-completion list.
        switch (which) {
        case 0:
            return page().delayList();
        case 1:
            return page().reminderList();
        default:
            return page().autoCompletionList();
        }
    }
    /** Moves the list's choice with the arrow keys, as the operator does. */
    void press(QWidget* control, Qt::Key key, int times = 1) {
        // The list stays closed, and each Down moves its choice by one row. A list with nothing
        // chosen starts before its first row: for COM1 and COM2, the first press takes COM1 and
        // the second COM2.
        control->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(control, key);
    }
    /** The colour painted just inside the widget's right edge, clear of its text. */
    QColor paintedBackground(QWidget* widget) {
        // Reads one pixel of a rendered copy of the widget, at half its height. A widget 200 wide
        // and 40 high is read at x 197, y 20.
        return widget->grab().toImage().pixelColor(widget->width() - 3, widget->height() / 2);
    }
    /** What accessibility tools read of `widget`. */
    static QString accessible(QWidget* widget, QAccessible::Text kind) {
        // A widget without an accessible interface gives a text that matches no expected value, so
        // the comparison fails with a readable message where a null pointer would crash.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(kind) : QStringLiteral("<none>");
    }
    // Title and message must both match exactly on the same banner; other banners shown beside it
    // do not matter.
    bool bannerShown(const QString& title, const QString& message) {
        for (BannerWidget* banner : app->window().banners().shownBanners())
            if (banner->title() == title && banner->message() == message)
                return true;
        return false;
    }

private slots:
    // Qt Test calls this before each test and again for each data row, so each run starts in a new
    // window with the settings page selected. If the check fails, the test itself is not run.
    void init() {
        QVERIFY(showFreshWindow(console, app, {1200, 900}));
        home().select(SettingsPosition);
    }

    // Also called after a test that stopped early at a failed check, so the window never stays
    // open for the next one.
    void cleanup() { closeWindow(console, app); }

    void opensWithTheLabelsOfTheInitialSettings() {
        QCOMPARE(page().delayList()->currentText(), text("no_delay"));
        QCOMPARE(page().reminderList()->currentText(), text("no_reminder"));
        QCOMPARE(page().autoCompletionList()->currentText(), text("no_auto_completion"));
        QCOMPARE(page().soundList()->currentText(), text("sound_1"));
        // With no port chosen the list shows a text that belongs to none of its items, so it is
        // read through shownText. Accessibility tools have to get the same text as their value.
        QCOMPARE(page().portList()->shownText(), QStringLiteral("No port selected"));
        QCOMPARE(accessible(page().portList(), QAccessible::Value),
                 QStringLiteral("No port selected"));
        QVERIFY(!page().bluetoothSwitch()->isChecked());
        QCOMPARE(page().languageList()->currentText(), QStringLiteral("English"));
        QCOMPARE(page().portStatus()->text(), text("port_not_connected"));
        // Before a port is chosen the hint is the choice, not the cable.
        QCOMPARE(page().portHint()->text(), text("choose_port_in_list"));
        QVERIFY(!page().portHint()->isHidden());
    }

    void everyClosedListShowsItsItemsInTheLanguageAndIsNamedByWhatItShows_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("delayItems");
        QTest::addColumn<QStringList>("soundItems");
        // The texts stand in row order, and the test relies on that: row 7 of the delays and row 2
        // of the sounds are also checked for their stored values.
        QTest::newRow("English") << "en-US" << QStringList{"No delay",   "1 minute",   "5 minutes",
                                                           "10 minutes", "15 minutes", "30 minutes",
                                                           "60 minutes", "120 minutes"}
                                 << QStringList{"Sound 1", "Sound 2", "Sound 3", "Sound 4"};
        QTest::newRow("Turkish") << "tr-TR" << QStringList{"Gecikme yok", "1 dakika",  "5 dakika",
                                                           "10 dakika",   "15 dakika", "30 dakika",
                                                           "60 dakika",   "120 dakika"}
                                 << QStringList{"Ses 1", "Ses 2", "Ses 3", "Ses 4"};
    }
    void everyClosedListShowsItsItemsInTheLanguageAndIsNamedByWhatItShows() {
        QFETCH(QString, locale);
        QFETCH(QStringList, delayItems);
        QFETCH(QStringList, soundItems);
        // The page already exists at this point, so the items have to be translated in place.
        console->translator.changeLocale(locale);
        const auto items = [](QComboBox* list) {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            return texts;
        };
        QCOMPARE(items(page().delayList()), delayItems);
        QCOMPARE(items(page().soundList()), soundItems);
        // The item data is the stored value, whatever the language.
        QCOMPARE(page().delayList()->itemData(7).toString(), "7200");
        QCOMPARE(page().soundList()->itemData(2).toString(), "3");
        // Runs parallel to the titles below: entry i of one belongs to entry i of the other, so a
        // list added here needs its title key at the same position.
        QComboBox* const lists[] = {page().portList(),     page().delayList(),
                                    page().reminderList(), page().autoCompletionList(),
                                    page().soundList(),    page().languageList()};
        const char* const titles[] = {"tarno_port",          "delay_time",
                                      "call_reminder_time",  "auto_call_completion",
                                      "notification_sounds", "select_language"};
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(lists[i]);
            // Only the port list may show a text that is not its current item, so its expected
            // name comes from shownText.
            const QString shown = lists[i] == page().portList() ? page().portList()->shownText()
                                                                : lists[i]->currentText();
            QCOMPARE(face->text(QAccessible::Name), shown);
            // The accessible name says what is chosen, so the title has to reach accessibility
            // tools another way: through one label related to the list.
            const auto labels = face->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].first->text(QAccessible::Name), text(titles[i]));
        }
    }

    void aTimeChosenByKeyboardTakesEffectAndIsStoredAtOnce_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("column");
        // The first number picks the list as timeList does, the second is how many times Down is
        // pressed from the first row. One press gives 1 minute, which is 60 seconds.
        QTest::newRow("delay 1 minute") << 0 << 1 << "60"
                                        << "delay_1_min"
                                        << "geciken";
        // The second row below the first is 5 minutes, 5 × 60 = 300 seconds. The presses pass 1
        // minute on the way.
        QTest::newRow("reminder 5 minutes") << 1 << 2 << "300"
                                            << "reminder_5_min"
                                            << "hatirlatma";
        // 120 minutes takes nine presses here, though the delay list has the same time in row 7:
        // the two lists do not share their rows.
        QTest::newRow("auto-completion 120 minutes") << 2 << 9 << "7200"
                                                     << "auto_completion_120_min"
                                                     << "otomatik";
    }
    void aTimeChosenByKeyboardTakesEffectAndIsStoredAtOnce() {
        QFETCH(int, list);
        QFETCH(int, downs);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QString, column);
        press(timeList(list), Qt::Key_Down, downs);
        SettingsController& s = console->settings;
        // Ordered like the numbers of timeList, so that the row's list number also picks the value
        // to compare.
        const QStringList values{QString::number(s.selectedGecikme().count()),
                                 QString::number(s.selectedHatirlatma().count()),
                                 QString::number(s.selectedOtomatik().count())};
        QCOMPARE(values[list], value);
        QCOMPARE(timeList(list)->currentText(), console->translator.text(label));
        QCOMPARE(accessible(timeList(list), QAccessible::Name), console->translator.text(label));
        // Read straight after the key presses without waiting, so the choice must be in the
        // database by the time the last press returns. One row is expected even when several
        // presses led to the value.
        const Rows stored = console->database.peek("SELECT " + column + " FROM settings");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].value(column).toString(), value);
    }

    void aWheelOverAClosedListScrollsThePageAndChangesNothing_data() {
        QTest::addColumn<int>("list");
        // These numbers index the six lists in the test below and differ from those of timeList,
        // where 0 is the delay.
        QTest::newRow("port") << 0;
        QTest::newRow("delay") << 1;
        QTest::newRow("reminder") << 2;
        QTest::newRow("auto-completion") << 3;
        QTest::newRow("sound") << 4;
        QTest::newRow("language") << 5;
    }
    void aWheelOverAClosedListScrollsThePageAndChangesNothing() {
        QFETCH(int, list);
        // Gives the port list a choice and a second item. Without them the wheel would have
        // nothing to change there, and the row would pass whatever the list did.
        console->port.updateAvailablePorts({{"COM1", "COM1"}, {"COM2", "COM2"}});
        console->port.selectedPort.set("COM1");
        app->window().resize(600, 600); // the page scrolls
        QComboBox* const lists[] = {page().portList(),     page().delayList(),
                                    page().reminderList(), page().autoCompletionList(),
                                    page().soundList(),    page().languageList()};
        QComboBox* target = lists[list];
        auto* scroll = page().findChild<QScrollArea*>("SettingsScroll");
        // The new size reaches the layout later, and the scroll bar has a range only after that.
        // Without a range the page could not move.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(0);
        const int scrolled = scroll->verticalScrollBar()->value();
        // Called on the spot, so this holds the values from before the wheel turns. The order must
        // match the comparison below, and the row of the target list must stay last, as the end of
        // the test reads it from there.
        const auto state = [&] {
            SettingsController& s = console->settings;
            return QStringList{console->port.selectedPort(),
                               QString::number(s.selectedGecikme().count()),
                               QString::number(s.selectedHatirlatma().count()),
                               QString::number(s.selectedOtomatik().count()),
                               s.selectedSound(),
                               console->translator.currentLocale(),
                               QString::number(target->currentIndex())};
        }();
        // Each step of 120 units is one notch of a common wheel, and a negative one turns it
        // towards the user.
        for (const int delta : {-120, -120}) { // downwards: the page has room below
            const QPoint centre = target->rect().center();
            QWheelEvent wheel(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel); // as from the window system
            // Qt passes a wheel event that a widget ignores on to its parent. That is how the
            // scroll area gets it, provided the closed list does not accept it.
            QApplication::sendEvent(target, &wheel);
        }
        SettingsController& s = console->settings;
        QCOMPARE((QStringList{
                     console->port.selectedPort(), QString::number(s.selectedGecikme().count()),
                     QString::number(s.selectedHatirlatma().count()),
                     QString::number(s.selectedOtomatik().count()), s.selectedSound(),
                     console->translator.currentLocale(), QString::number(target->currentIndex())}),
                 state);
        // The table has no row until something is saved, so an empty result shows that the wheel
        // did not store a choice either.
        QVERIFY(console->database.peek("SELECT * FROM settings").isEmpty());
        QVERIFY(scroll->verticalScrollBar()->value() != scrolled); // the page moved instead
        // Chosen by a click or Tab, the list is the operator's: the wheel moves it then.
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        const QPoint centre = target->rect().center();
        // Turns towards a row that exists, since at the end of the list the wheel would change
        // nothing. With COM1 chosen, 0 + 1 < 2 gives -120 and moves down to COM2; from the last
        // row the wheel turns up with 120.
        const int towardsAnotherItem = target->currentIndex() + 1 < target->count() ? -120 : 120;
        QWheelEvent wheel(centre, target->mapToGlobal(centre), QPoint(),
                          QPoint(0, towardsAnotherItem), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(target, &wheel);
        // The last entry of the earlier state is the row that was current before the wheel was
        // turned.
        QVERIFY(target->currentIndex() != state.last().toInt());
    }

    void choosingSoundThreePlaysItBeforeAnySave() {
        // Two presses from the first sound reach the third, so the value 3 is also one more than
        // its row, 2.
        press(page().soundList(), Qt::Key_Down, 2);
        QCOMPARE(console->settings.selectedSound(), "3");
        // Nothing but the arrow keys was used, so the choice alone has to play the sound.
        QCOMPARE(console->sounds->last(), "sounds/3.mp3");
        QCOMPARE(page().soundList()->currentText(), text("sound_3"));
        QCOMPARE(console->database.peek("SELECT sound FROM settings")[0].value("sound"), "3");
    }

    void choosingAPortSelectsItAndAnUnknownValueShowsNoLabel() {
        console->port.updateAvailablePorts({{"COM1", "COM1"}, {"COM2", "COM2"}});
        // No port is chosen yet, so the first press takes COM1 and the second COM2.
        press(page().portList(), Qt::Key_Down, 2);
        QCOMPARE(console->port.selectedPort(), "COM2");
        QCOMPARE(page().portList()->shownText(), "COM2");
        console->settings.updateSelectedGecikme(
            std::chrono::seconds(45)); // from a file made elsewhere
        // 45 seconds matches none of the eight rows. The list then has no current row, which Qt
        // gives as -1 with an empty text, and it must not add a row for the value or fall back on
        // another one.
        QCOMPARE(page().delayList()->currentText(), QString());
        QCOMPARE(page().delayList()->currentIndex(), -1);
        QCOMPARE(page().delayList()->count(), 8);
    }

    void theSameListOfPortsAgainLeavesTheOpenListAlone() {
        PortManagerController& port = console->port;
        port.updateAvailablePorts({{"COM1", "COM1"}, {"COM2", "COM2"}});
        LabelledComboBox* list = page().portList();
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        // Moves only the highlight in the open list to the second row; nothing is chosen by it.
        // Filling the list again would lose this highlight, which is what the next checks look
        // for.
        list->view()->setCurrentIndex(list->model()->index(1, 0));
        port.updateAvailablePorts({{"COM1", "COM1"}, {"COM2", "COM2"}}); // the 2-second check
        QVERIFY(list->view()->isVisible());
        QCOMPARE(list->view()->currentIndex().row(), 1);
        list->hidePopup();
        // Now the list is closed and the ports do differ, so it has to take up the third one. This
        // shows that the update above was skipped for being the same, not because updates had
        // stopped.
        port.updateAvailablePorts({{"COM1", "COM1"}, {"COM2", "COM2"}, {"COM7", "COM7"}});
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), "COM7");
    }

    void theBluetoothListNamesDevicesAndLeavesTheSerialChoiceBehind() {
        console->port.updateAvailablePorts({{"COM1", "COM1"}, {"COM3", "COM3"}});
        // Two presses from no choice reach the second port, COM3, and the hint then turns from
        // choosing a port to its connection.
        press(page().portList(), Qt::Key_Down, 2);
        QCOMPARE(console->port.selectedPort(), "COM3");
        QCOMPARE(page().portHint()->text(), text("ensure_port_connected"));
        QTest::mouseClick(page().bluetoothSwitch(), Qt::LeftButton);
        QCoreApplication::processEvents(); // the link starts a turn later
        // The serial port is no device: not shown as the choice, never tried as one.
        QCOMPARE(page().portList()->shownText(), text("port_not_selected"));
        // The client made last belongs to the link just started. An empty record of its connects
        // shows that COM3 was not handed to it as a device address.
        QVERIFY(console->bleClients->back()->connects.empty());
        QCOMPARE(page().portHint()->text(), text("choose_port_in_list"));

        FakeBleClient& ble = *console->bleClients->back();
        ble.advertise("AA:01", "", -50, true);
        // The device found is the only row, so one press takes it. The choice is kept as the
        // address, AA:01, which is also what the list shows until a name arrives.
        press(page().portList(), Qt::Key_Down);
        QCOMPARE(console->port.selectedPort(), "AA:01");
        QCOMPARE(page().portList()->shownText(), "AA:01");                 // no name yet
        QCOMPARE(page().portHint()->text(), text("ensure_device_nearby")); // chosen, not there
        // The same address comes again, now with a name. The row is renamed and stays the chosen
        // one, since the choice hangs on the address and not on the text.
        ble.advertise("AA:01", "Kasa");
        QCOMPARE(page().portList()->shownText(), "Kasa");

        // While the list is open, what the scan finds waits until it closes.
        LabelledComboBox* list = page().portList();
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        // The device is found now, but the count below must stay at 1: a row added under the
        // pointer would shift what the operator is about to pick.
        ble.advertise("BB:02", "Bar", -40, true);
        QCOMPARE(list->count(), 1);
        list->hidePopup();
        // Closing the popup is what lets the waiting device in. The list may be filled a little
        // later, hence the wait.
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), "Bar"); // receivers, then the strongest
        // Bar has taken row 0, yet the choice is still the earlier device: it must not move with
        // the rows.
        QCOMPARE(console->port.selectedPort(), "AA:01");
    }

    void theStatusBarFollowsTheReceiver() {
        console->port.updatePortStatus(true);
        QCOMPARE(page().portStatus()->text(), text("port_connected"));
        // The colour is read from the painted widget, so a style that is set but does not reach
        // the screen fails here.
        QCOMPARE(paintedBackground(page().portStatus()), theme::connectedGreen);
        // The page is not opened again in between; the bar has to follow the controller by itself.
        console->port.updatePortStatus(false); // unplugged while the page is shown
        QCOMPARE(page().portStatus()->text(), text("port_not_connected"));
        QCOMPARE(paintedBackground(page().portStatus()), theme::notConnectedRed);
    }

    void choosingTurkishRedrawsTheWholeConsole() {
        // Turkish stands directly above English in the list, so one press up is enough.
        press(page().languageList(), Qt::Key_Up);
        QCOMPARE(console->translator.currentLocale(), "tr-TR");
        QCOMPARE(home().navigationPane()->button(0)->text(), QStringLiteral("İzleme"));
        QCOMPARE(page().findChild<QLabel*>("PageTitle")->text(), QStringLiteral("Ayarlar"));
        QCOMPARE(page().delayList()->currentText(), console->translator.text("no_delay"));
        // Row 1 is not the current one, so this shows that the rows not on display are translated
        // as well.
        QCOMPARE(page().delayList()->itemText(1), "1 dakika");
        QCOMPARE(page().languageList()->currentText(), QStringLiteral("Türkçe"));
    }

    void tabReachesEveryControlInPageOrderAndSpaceFlipsTheSwitch() {
        // Key focus needs an active window; until then focusWidget can be null and the Tab presses
        // below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&app->window()));
        // This is the order the operator meets on the page. A control added to the page has to be
        // entered here at its place, or the lists differ from there on.
        const QList<QWidget*> expected{page().bluetoothSwitch(),
                                       page().portList(),
                                       page().delayList(),
                                       page().reminderList(),
                                       page().autoCompletionList(),
                                       page().soundList(),
                                       page().builtList("escalate_all"),
                                       page().builtList("escalate_managers"),
                                       page().builtList("silent_days"),
                                       page().builtSwitch("staff_figures"),
                                       page().languageList(),
                                       page().exportButton(),
                                       page().importButton()};
        page().bluetoothSwitch()->setFocus();
        QList<QWidget*> reached{QApplication::focusWidget()};
        // Starts at 1 because the first control is already in the list: thirteen controls need
        // twelve presses. Each press goes to the widget that has the focus by then, so one wrong
        // stop shows in all that follow.
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QCOMPARE(reached, expected);
        // The focus has moved on to the import button by now, so the key is sent to the switch
        // itself.
        QTest::keyClick(page().bluetoothSwitch(), Qt::Key_Space);
        QVERIFY(console->settings.bluetoothEnabled());
        QVERIFY(page().bluetoothSwitch()->isChecked());
    }

    void eachMoveOfTheBluetoothSwitchRegistersOneLink() {
        // A known device: every Bluetooth link starts connecting to it, and the fake never
        // answers, so a page that waited for the connection would hang on the next click.
        console->port.selectedPort.set("AA:BB");
        QStringList links;
        // The moves are on, off and on again, so both directions are covered and switching on is
        // seen twice.
        for (int move = 0; move < 3; ++move) {
            QTest::mouseClick(page().bluetoothSwitch(), Qt::LeftButton);
            QCoreApplication::processEvents(); // the new link starts a turn later
            // The comparisons are written as 1 or 0. In each state exactly one of the two may be
            // 1: the old link has to be gone once the new one is there.
            links << QStringLiteral("%1 serial, %2 bluetooth")
                         .arg(console->graph.links.serial() != nullptr)
                         .arg(console->graph.links.bluetooth() != nullptr);
        }
        QCOMPARE(links, (QStringList{"0 serial, 1 bluetooth", "1 serial, 0 bluetooth",
                                     "0 serial, 1 bluetooth"}));
        // The first and the third move switch Bluetooth on, and each makes a client of its own,
        // which gives 2.
        QCOMPARE(console->bleClients->size(), std::size_t(2)); // one per switching on
        QCOMPARE(console->bleClients->back()->connects.size(), std::size_t(1)); // still waiting
        QVERIFY(page().bluetoothSwitch()->isChecked());
        QVERIFY(console->settings.bluetoothEnabled());
    }

    void inANarrowWindowTheDatabaseButtonsStackAndNothingIsCutOff() {
        // The cast gives null if the button is no longer placed directly in a wrapping row, and
        // the check below then stops the test before the pointer is used.
        auto* row = dynamic_cast<WrappingRow*>(page().exportButton()->parentWidget());
        QVERIFY(row);
        QVERIFY(row->isSideBySide());
        console->translator.changeLocale("tr-TR"); // the longer texts
        app->window().resize(500, 600);
        // The row is laid out again only after the resize has been handled, so the change is
        // waited for.
        QTRY_VERIFY(!row->isSideBySide());
        const QList<QWidget*> controls{page().exportButton(), page().importButton(),
                                       page().portStatus()};
        // A control fits when its right edge, in page coordinates, leaves a margin of 20 pixels
        // and it is no narrower than the least width it asks for. On a page 400 wide the right
        // edge may be at 379 at most.
        const auto fits = [&](QWidget* control) {
            const QRect inPage(control->mapTo(&page(), QPoint()), control->size());
            return inPage.right() < page().width() - 20 &&
                   control->width() >= control->minimumSizeHint().width();
        };
        // The check is repeated until the controls hold still at their new places, and all of them
        // must fit in the same attempt.
        QTRY_VERIFY(std::all_of(controls.begin(), controls.end(), fits));
    }

    void everyChoiceMadeOnThePageIsThereAfterARestart() {
        // Bluetooth first: it sets the port list aside for the devices it finds.
        QTest::mouseClick(page().bluetoothSwitch(), Qt::LeftButton);
        QCoreApplication::processEvents(); // the link starts a turn later
        console->bleClients->back()->advertise("AA:01", "", -50, true);
        press(page().portList(), Qt::Key_Down);
        press(page().delayList(), Qt::Key_Down, 1);          // 1 minute
        press(page().reminderList(), Qt::Key_Down, 2);       // 5 minutes
        press(page().autoCompletionList(), Qt::Key_Down, 3); // 10 minutes
        press(page().soundList(), Qt::Key_Down, 3);          // sound 4
        press(page().languageList(), Qt::Key_Up);            // Türkçe
        QCOMPARE(console->port.selectedPort(), "AA:01");
        QVERIFY(app->window().banners().shownBanners().empty()); // no word for a stored choice

        QTemporaryDir kept;
        // Keeps the files in a folder of the test before the first console goes. The second
        // fixture is then opened on that folder, which is what makes this a restart and not a
        // fresh start.
        console->keepFiles(kept.path());
        closeWindow(console, app);
        console = std::make_unique<ConsoleFixture>(kept.path());
        // Built by hand, because showFreshWindow, used before each test, would bring back a
        // console without the stored choices.
        app = std::make_unique<ConsoleApp>(console->services());
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
        home().select(SettingsPosition);
        QCoreApplication::processEvents();

        QCOMPARE(console->translator.currentLocale(), "tr-TR");
        QVERIFY(page().bluetoothSwitch()->isChecked());
        QCOMPARE(console->port.selectedPort(), "AA:01");
        // No device has been advertised since the restart, so the list has to show the stored
        // address without the help of a scan.
        QCOMPARE(page().portList()->shownText(), "AA:01");
        // The stored values are compared because the console is now in Turkish: 1, 5 and 10
        // minutes are 60, 300 and 600 seconds in any language.
        QCOMPARE(page().delayList()->currentData().toString(), "60");
        QCOMPARE(page().reminderList()->currentData().toString(), "300");
        QCOMPARE(page().autoCompletionList()->currentData().toString(), "600");
        QCOMPARE(page().soundList()->currentData().toString(), "4");
        QCOMPARE(page().languageList()->currentText(), QStringLiteral("Türkçe"));
    }

    void aChoiceThatCannotBeStoredSaysSo() {
        // Takes the table away from under the running console, so that the next attempt to store a
        // choice fails.
        console->database.peek("DROP TABLE settings");
        press(page().delayList(), Qt::Key_Down);
        // The choice is kept although it could not be stored; the operator is told by the banner
        // and works on with 60 seconds.
        QCOMPARE(console->settings.selectedGecikme(), std::chrono::seconds(60)); // in effect
        QVERIFY(bannerShown("Settings", "The settings could not be saved."));
    }

    void importingAnExportBringsEveryListAndTheSettingsBackAtOnce() {
        DatabaseHelper& db = DatabaseHelper::instance();
        CallController& calls = console->calls;
        // From here to the export the test builds the state that the import must bring back: one
        // button, one bulk-cancel button with one log entry, one open call, one closed call and a
        // delay of 1 minute.
        QVERIFY(db.insertButton("1", "Masa 1", "Servis", "-", "-", "-").stored());
        QVERIFY(db.insertBulkCancelButton("Kasa", "90", "1000").stored());
        QVERIFY(
            db.insertBulkCancelLog("90", "Kasa", QDateTime(QDate(2025, 3, 5), QTime(9, 0))).ok());
        // The rows above went straight into the database, so the controller's lists know of them
        // only after a reload.
        calls.reloadAllLists();
        console->openCall("1", "Masa 1");
        console->openCall("2", "Masa 2");
        calls.closeCall("2", "1000");
        press(page().delayList(), Qt::Key_Down); // 1 minute, stored
        QTemporaryDir folder;
        // The fake dialog answers with this folder when the export asks where to write.
        console->dialogs->folder = folder.path();
        QTest::mouseClick(page().exportButton(), Qt::LeftButton);
        // The export does not finish within the click. Changing data before this banner appears
        // could let the changes below into the exported file.
        QTRY_VERIFY(bannerShown("Database", text("database_export_success")));

        // Now each part is made to differ from the export: the open call is closed, another is
        // opened, and buttons and a log entry are added. Anything that the import fails to replace
        // shows up in the counts below.
        calls.closeCall("1", "1000");
        console->openCall("3", "Masa 3");
        QVERIFY(db.insertButton("3", "Masa 3", "Hesap", "-", "-", "-").stored());
        // The exported bulk-cancel button goes and two others come: new row ids.
        calls.deleteBulkCancelButton(calls.bulkCancelButtonList().front().value("id").toLongLong(),
                                     {});
        QVERIFY(db.insertBulkCancelButton("Bar", "91", "1000").stored());
        QVERIFY(db.insertBulkCancelButton("Kapı", "92", "1000").stored());
        QVERIFY(
            db.insertBulkCancelLog("91", "Bar", QDateTime(QDate(2025, 3, 6), QTime(9, 0))).ok());
        calls.reloadAllLists();
        // Three different delays would tell apart here: 60 is in the exported file, and 300 is
        // only in memory. If the import left the memory alone, 300 would remain and be written at
        // the next save.
        console->settings.updateSelectedGecikme(std::chrono::seconds(300)); // in memory only
        // The name under which the export above wrote its file into the folder.
        console->dialogs->file = folder.filePath("exported_app_data.db");
        QTest::mouseClick(page().importButton(), Qt::LeftButton);
        QTRY_VERIFY(bannerShown("Database", text("database_import_success")));

        // The call closed after the export is open again, and the one opened after it is gone.
        const auto& open = console->calls.callList();
        QCOMPARE(open.size(), 1u);
        QCOMPARE(open[0]->masaadi(), "Masa 1");
        // Masa 1 was closed after the export as well, so a history that was only added to would
        // hold more than Masa 2.
        QCOMPARE(console->calls.callHistory.size(), qint64(1));
        QCOMPARE(console->calls.callHistory.at(0)->masaadi(), "Masa 2");
        QCOMPARE(console->calls.buttonList().size(), 1u);
        QCOMPARE(console->calls.buttonList()[0].value("btnadi"), "Masa 1");
        QCOMPARE(calls.bulkCancelButtonList().size(), 1u);
        QCOMPARE(calls.bulkCancelButtonList()[0].value("btnadi"), "Kasa");
        QCOMPARE(calls.bulkCancelLogs().size(), 1u);
        QCOMPARE(calls.bulkCancelLogs()[0].value("btnadi"), "Kasa");
        // The imported settings, not those that were in memory, are shown and would be saved.
        QCOMPARE(console->settings.selectedGecikme(), std::chrono::seconds(60));
        QCOMPARE(page().delayList()->currentText(), text("delay_1_min"));
        // A deletion after the import removes the row the list shows, by its id in the new file.
        calls.deleteBulkCancelButton(calls.bulkCancelButtonList()[0].value("id").toLongLong(), {});
        // An id left over from before the import could match no row, and the imported button would
        // then still be in the table.
        QVERIFY(console->database.peek("SELECT * FROM toplu_iptal_butonlar").isEmpty());
        // The cards of the monitoring screen are checked too, since they have to follow the
        // imported calls and not only the controller's list.
        home().select(MonitoringPosition);
        auto* screen = qobject_cast<MonitoringScreen*>(home().currentPage());
        QCOMPARE(screen->grid()->cards().size(), 1u);
        QCOMPARE(screen->grid()->cards()[0].name, "Masa 1");
    }

    void aRefusedOrFailedTransferIsShownAndACancelledOneIsNot_data() {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("chosen"); // "" cancels the dialog
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // The third value is how the last console line begins and the fourth how the banner
        // begins. They are separate because the console line is Turkish while the page is in
        // English.
        QTest::newRow("import of another extension") << false << "notes.txt"
                                                     << "Seçilen dosya bir .db dosyası değil."
                                                     << "The chosen file is not a .db file.";
        // Has the right extension but holds plain text, so it gets past the check of the name and
        // fails later. Both texts end at the colon, as the reason that follows is not compared.
        QTest::newRow("import of a file that is no database")
            << false << "notes.db"
            << "Veritabanı içe aktarılamadı: "
            << "The database could not be imported: ";
        // The path lies below a folder that is never made, so there is nowhere to write the file.
        QTest::newRow("export into a folder that cannot be written")
            << true << "missing/folder"
            << "Veritabanı dışa aktarılamadı: "
            << "The database could not be exported: ";
        // Cancelling an import leaves a console line but no banner, whereas the cancelled export
        // in the next row leaves neither.
        QTest::newRow("import cancelled") << false << ""
                                          << "Dosya seçilmedi."
                                          << "";
        QTest::newRow("export cancelled") << true << ""
                                          << ""
                                          << "";
    }
    void aRefusedOrFailedTransferIsShownAndACancelledOneIsNot() {
        QFETCH(bool, exporting);
        QFETCH(QString, chosen);
        QFETCH(QString, line);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(chosen);
        if (!exporting) {
            // The file object ends with this block, which closes the file and writes its text out
            // before the button is clicked.
            QFile notes(path);
            QVERIFY(chosen.isEmpty() || notes.open(QIODevice::WriteOnly));
            notes.write("not a database");
        }
        // A cancelled dialog is stood for by no value at all, which differs from an answer with an
        // empty path.
        const std::optional<QString> answer =
            chosen.isEmpty() ? std::nullopt : std::optional<QString>(path);
        (exporting ? console->dialogs->folder : console->dialogs->file) = answer;
        // Created just before the click, so lines printed while the window and files were set up
        // are not counted.
        const ConsoleCapture log;
        QTest::mouseClick(exporting ? page().exportButton() : page().importButton(),
                          Qt::LeftButton);
        QTRY_VERIFY(!DatabaseHelper::instance().isTransferring());
        // Leaves time for a banner to appear once the transfer is over. The cancelled rows need
        // this most: without it, a banner that came late would go unseen and they would pass.
        QTest::qWait(50);
        const auto shown = app->window().banners().shownBanners();
        if (message.isEmpty()) {
            QVERIFY(shown.empty());
        } else {
            QCOMPARE(shown.size(), 1u);
            QCOMPARE(shown[0]->banner().kind, BannerKind::Error);
            QCOMPARE(shown[0]->title(), "Database");
            QVERIFY2(shown[0]->message().startsWith(message), qPrintable(shown[0]->message()));
        }
        const QStringList& lines = log.lines;
        // Where no line is expected the console must have stayed silent; otherwise only the last
        // line is compared, by its beginning.
        QVERIFY2(line.isEmpty() ? lines.isEmpty() : lines.last().startsWith(line),
                 qPrintable(lines.join(" | "))); // the console line stays as it was
    }

    void theProgressDialogWaitsHalfASecondAndCannotBeClosed() {
        TransferProgressDialog dialog(&app->window(), "Database", "Copying");
        QVERIFY(!dialog.isVisible());
        // Half of the delay has passed, so the dialog must still be hidden: a short transfer
        // should end without a flash of it.
        QTest::qWait(TransferProgressDialog::showAfterMs / 2);
        QVERIFY(!dialog.isVisible());
        QTRY_VERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), "Database");
        QCOMPARE(dialog.labelText(), "<b>Database</b><br>Copying");
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QVERIFY(dialog.backdrop()->isVisible());
        QCOMPARE(dialog.backdrop()->geometry(), app->window().rect());
        // The distance between the two centres, counted as sideways plus up or down. Up to 2
        // pixels are allowed, so being off by one in both directions still passes.
        const QPoint offCentre =
            dialog.frameGeometry().center() - app->window().frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QString::number(offCentre.manhattanLength())));
        dialog.report(50, 200);
        // 50 of 200 is a quarter, so 25 percent.
        QCOMPARE(dialog.percent(), 25);
        // With a total of 0 there is no share to work out; -1 stands for an unknown percentage and
        // avoids a division by zero.
        dialog.report(0, 0);
        QCOMPARE(dialog.percent(), -1);
        // Escape closes a Qt dialog by default, so the dialog has to hold the key back itself
        // while the transfer runs.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
