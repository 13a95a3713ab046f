// SPDX-License-Identifier: MIT
// The screenshot tour: drives the console window through the scenes the README shows and
// saves each as a PNG. Usage: screenshot-tour <en-US|tr-TR> <output folder>.
// Runs under Xvfb (scripts/screenshots) and grabs what the X server shows; on other
// platforms it renders the window itself.
#include "console_stack.h"
#include "month_history.h"
#include "tour_shots.h"

#include "calls/call_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "staff/staff_directory.h"
#include "storage/database_helper.h"
#include "storage/schema_steps.h"
#include "storage/sqlite_db.h"
#include "ui/buttons/bulk_cancel_page.h"
#include "ui/buttons/button_add_page.h"
#include "ui/buttons/button_edit_dialog.h"
#include "ui/buttons/button_list_page.h"
#include "ui/history/call_history_model.h"
#include "ui/history/call_history_page.h"
#include "ui/history/history_filter_bar.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/page/nav_items.h"
#include "ui/reports/reports_page.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/transfer_progress_dialog.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"
#include "ui/table/delete_button_delegate.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/labelled_combo_box.h"
#include "ui/widgets/labelled_field.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// The tables are listed with codes 1 to 7 in order, so tables[n] holds code n + 1. The scenes pick
// names by index and rely on this: tables[1] is the name of code 2.
struct Table {
    int code;
    QString name;
};

struct Language {
    QString tag; // file name suffix
    QList<Table> tables;
    QStringList meanings; // keys A to C as stored (the fixed words); D cancels
};

// Any locale but tr-TR gets the English set. Only the names and the file suffix differ; the
// meanings are the same words in both because that is how they are stored.
Language languageFor(const QString& locale) {
    if (locale == QStringLiteral("tr-TR"))
        return {QStringLiteral("tr"),
                {{1, "Giriş 1"},
                 {2, "Şömine 2"},
                 {3, "Üst Kat 3"},
                 {4, "Bahçe 4"},
                 {5, "Teras 5"},
                 {6, "İç Salon 6"},
                 {7, "Bar 7"}},
                {QStringLiteral("Servis"), QStringLiteral("Hesap"), QStringLiteral("Çağrı")}};
    return {QStringLiteral("en"),
            {{1, "Table 1"},
             {2, "Fireplace 2"},
             {3, "Upstairs 3"},
             {4, "Garden 4"},
             {5, "Terrace 5"},
             {6, "Lounge 6"},
             {7, "Bar 7"}},
            {QStringLiteral("Servis"), QStringLiteral("Hesap"), QStringLiteral("Çağrı")}};
}

/** A decoded key press as the receiver sends it: the code, then one bit per key A..D. */
DecodedSignal press(int code, int key) {
    // Key 0 (A) gives bits 1000 and key 3 (D) gives 0001. For example press(3, 2) is 3 * 32 = 96
    // plus 8 >> 2 = 2, so 98 is decoded. Keys must stay within 0 to 3, since a larger one shifts
    // the bit out and leaves no key.
    return PortManagerController::decode((qint64(code) << 5) | (8 >> key));
}

// Walks one window, one database and one manual clock through the scenes in a fixed order. Each
// scene starts from what the ones before it left behind: buttons, open calls, settings, the page
// selected and the window's size. Moving a scene therefore changes the pictures after it. Ages of
// calls come from advancing clock_; settle() only gives the window time to catch up before a shot.
class Tour {
public:
    // The stack and the clock are held by reference and must outlive the tour. shots_ takes its
    // tag from the member language_, because the parameter has been moved from by then.
    Tour(ConsoleStack& stack, ManualClock& clock, Language language, const QDir& out)
        : stack_(stack)
        , clock_(clock)
        , language_(std::move(language))
        , shots_("screenshot-tour", out, language_.tag) {}

    // Returns the number of failures, zero when all went well. A scene that cannot find its page
    // notes a failure and returns, so the later scenes still get their turn.
    int run() {
        ConsoleApp& app = stack_.showWindow();
        // Set before anything else, since the helpers and scenes below use window_ without
        // checking it.
        window_ = &app.window();
        window_->resize(1280, 800);
        settle(600);
        shoot("00-first-run"); // no transmitter, no port chosen
        window_->shell()->select(SettingsPosition);
        settle(300);
        shoot("00-first-run-settings");
        // Back to the monitoring page before the buttons are defined, because the next shots and
        // openCallDialog() take whatever page is current to be this one.
        window_->shell()->select(MonitoringPosition);
        defineButtons();
        stack_.port->updatePortStatus(true);
        settle(600);
        shoot("01-monitoring-empty");

        makeSixCalls();
        shoot("02-monitoring-calls");
        stack_.port->updatePortStatus(false);
        settle(200);
        shoot("03-disconnected");
        stack_.port->updatePortStatus(true);

        openCallDialog();
        shoot("04-close-call-dialog");
        // The dialog is dismissed so that it does not cover the next scene; the calls have to stay
        // on the board, as takeTwoCalls() picks two of them by position.
        answerDialogs();
        takeTwoCalls();
        shoot("02-monitoring-taken");
        // Closing the window brings up a question instead of ending the tour. answerDialogs()
        // dismisses it below, and every later scene goes on using the same window.
        window_->close();
        settle(200);
        shoot("05-close-window-dialog");
        answerDialogs();

        raiseBanners();
        shoot("06-banners");
        window_->banners().removeAll();

        window_->resize(500, 600);
        settle(1100);
        shoot("07-narrow");
        stack_.port->updatePortStatus(false);
        settle(200);
        shoot("08-narrow-disconnected");
        stack_.port->updatePortStatus(true);
        window_->resize(1280, 800);
        showSettings();
        // These scenes build on each other: the definitions come first, then the history closes
        // the open calls, then the reports read the stored days. reportTablesScenes() needs the
        // page that showReports() leaves selected.
        definitionScenes();
        historyScenes();
        showReports();
        shoot("15-reports");
        reportTablesScenes();
        staffScene();
        shoot("19-staff");
        exportCallsScene();
        showBluetoothDevices(); // the link it starts stays
        showReadOnly();         // last: nothing is saved after it
        return shots_.failures();
    }

private:
    // Four people and two sections of the tables defined, one member with a PIN.
    void staffScene() {
        StaffDirectory& staff = stack_.graph->staff;
        const bool turkish = language_.tag == QStringLiteral("tr");
        // Stores one person and returns the identifier the store gave it. The sections below refer
        // to people by that identifier, so all four have to be stored before the first section is
        // put.
        const auto member = [&](const char* name, StaffRole role, bool pin) {
            StaffMember added;
            added.name = QString::fromUtf8(name);
            added.role = role;
            return staff.putMember(pin ? withPin(added, QStringLiteral("2468")) : added).value();
        };
        const QString a = member(turkish ? "Ayşe" : "Anna", StaffRole::Waiter, true);
        const QString b = member(turkish ? "Burak" : "Ben", StaffRole::Waiter, false);
        const QString c = member(turkish ? "Cem" : "Chloe", StaffRole::Waiter, false);
        const QString d = member(turkish ? "Deniz" : "David", StaffRole::Manager, true);
        // Together the two sections hold tables 1 to 6, each in one of them; table 7 belongs to
        // neither. The first member both covers the inside and backs up the outside.
        Section inside;
        inside.name = turkish ? QStringLiteral("İç salon") : QStringLiteral("Inside");
        inside.tables = QStringList{"1", "2", "3", "6"};
        inside.cover = QStringList{a, b};
        inside.backupUid = d;
        Section outside;
        outside.name =
            turkish ? QStringLiteral("Bahçe ve teras") : QStringLiteral("Garden and terrace");
        outside.tables = QStringList{"4", "5"};
        outside.cover = QStringList{c};
        outside.backupUid = a;
        // The second section is not tried when the first fails, so a single message stands for
        // either.
        if (!staff.putSection(inside).ok() || !staff.putSection(outside).ok())
            fail(QStringLiteral("cannot store the sections"));
        window_->shell()->select(StaffPosition);
        settle(400);
    }

    void defineButtons() {
        const QStringList& m = language_.meanings;
        // Each table becomes a button with the three stored meanings on keys A to C and the cancel
        // word on D. Only a storage error counts as a failure; any other outcome lets the loop go
        // on.
        for (const Table& table : language_.tables) {
            const InsertOutcome defined =
                DatabaseHelper::instance().insertButton(QString::number(table.code), table.name,
                                                        m[0], m[1], m[2], QStringLiteral("cancel"));
            if (defined.kind == InsertOutcome::Kind::StorageError)
                fail(QStringLiteral("cannot define a button: ") + defined.error);
        }
        // The rows were written straight to the database, so the controller's list has to be read
        // again before it knows the new buttons.
        stack_.calls->loadButtonList();
    }

    // Hands the press directly to the call controller, past the port. publishPress() goes through
    // the port instead, which is the way the definition pages hear of a transmitter.
    void pressAt(int code, int key) { stack_.calls->addCallFromPort(press(code, key)); }

    /** A press as the serial link publishes it, seen by the definition pages. */
    void publishPress(int code, int key) {
        // Encoded as in press(): publishPress(21, 2) is 21 * 32 + 2 = 674.
        stack_.port->publishSignal(PortManagerController::decode((qint64(code) << 5) | (8 >> key)));
    }

    /** The definition page with a learnt transmitter, the list of a dozen, the bulk-cancel page. */
    void definitionScenes() {
        const QStringList& m = language_.meanings;
        // Seven buttons were defined and raiseBanners() deleted one, so codes 8 to 13 bring the
        // list to twelve. Names go round the table list, so code 8 takes index 1 and code 13 index
        // 6, with a suffix to keep them apart from the first seven. Odd codes get a meaning on key
        // B and even ones none, which buttonListScenes() needs for code 10.
        for (int code = 8; code < 14; ++code) // six more: a dozen in all
            (void)DatabaseHelper::instance().insertButton(
                QString::number(code), language_.tables[code % 7].name + QStringLiteral(" B"),
                m[code % 3], code % 2 ? m[1] : QString(), m[2], QStringLiteral("cancel"));
        stack_.calls->loadButtonList();

        window_->shell()->select(1);
        auto* add = qobject_cast<ButtonAddPage*>(window_->shell()->currentPage());
        // Two presses of one unknown transmitter, on keys A and C. The form entries 0 and 2 filled
        // in below are these same two keys.
        publishPress(21, 0);
        publishPress(21, 2);
        add->form().choose(0, QStringLiteral("Servis"));
        add->form().choose(2, QStringLiteral("custom"));
        add->form().keys[2].value.set(language_.tables[0].name == QStringLiteral("Table 1")
                                          ? QStringLiteral("Water")
                                          : QStringLiteral("Su"));
        add->form().buttonName.set(language_.tables[4].name + QStringLiteral(" B"));
        shootWideAndNarrow("12-add-button");
        // The name alone now belongs to a button of the first seven, so clicking the add button
        // brings up a dialog, which is the scene shot here.
        add->form().buttonName.set(language_.tables[4].name); // another transmitter's name
        add->addButton()->click();
        settle(200);
        shoot("12-add-button-same-name");
        answerDialogs();

        // Done before the list page is opened, so that its last-heard times are in place for the
        // shots.
        markHeard();
        window_->shell()->select(2);
        shootWideAndNarrow("13-button-list");
        buttonListScenes();
        // The page is looked up again because buttonListScenes() has run in between. Deletion is
        // asked of the delegate itself, with no mouse involved: row 0 and the last column, which
        // is the one holding the delete button.
        if (auto* list = qobject_cast<ButtonListPage*>(window_->shell()->currentPage())) {
            auto* buttons =
                qobject_cast<DeleteButtonDelegate*>(list->pane()->view()->itemDelegate());
            if (buttons)
                buttons->requestDelete(list->model()->index(0, list->model()->columnCount() - 1));
            settle(200);
            shoot("17-delete-dialog");
            answerDialogs();
        }

        // One transmitter, code 30, is entered twice with different keys, A as 1000 and B as 0100.
        // A bulk-cancel button is thus told apart by code and key together, and the key bits in
        // the name keep the two names distinct.
        for (const auto& [code, key] : {std::pair{30, "1000"}, std::pair{30, "0100"}})
            (void)DatabaseHelper::instance().insertBulkCancelButton(
                language_.tables[6].name + QStringLiteral(" ") + key, QString::number(code),
                QString::fromLatin1(key));
        stack_.calls->loadBulkCancelButtonList();
        window_->shell()->select(4);
        auto* bulk = qobject_cast<BulkCancelPage*>(window_->shell()->currentPage());
        publishPress(31, 1);
        bulk->form().buttonName.set(language_.tables[5].name);
        shootWideAndNarrow("14-bulk-cancel");
        // Code 5 is already a call button, unlike 31 above, so the page has a different thing to
        // say about this press.
        publishPress(5, 3); // a call button's key D
        settle(200);
        shoot("14-bulk-cancel-call-button");
    }

    /** A button opened for editing; the banners of a key without a meaning and of a cancel key. */
    void buttonListScenes() {
        auto* list = qobject_cast<ButtonListPage*>(window_->shell()->currentPage());
        if (!list) {
            fail(QStringLiteral("the button list is not shown"));
            return;
        }
        // Opens the first button of the controller's list, which definitionScenes() has filled;
        // front() needs at least one entry.
        ButtonEditDialog* dialog =
            list->edit(stack_.calls->buttonList.value().front().value("id").toLongLong());
        settle(300);
        shoot("13-button-edit", true);
        // edit() may give no dialog, hence the check. Rejecting it leaves the button as it was
        // stored.
        if (dialog)
            dialog->reject();
        settle(100);
        // Key A first opens a call for table 8, so that the cancel key on the next line has
        // something to close.
        pressAt(8, 0);
        pressAt(8, 3); // its cancel key: the banner names the table
        settle(900);
        shoot("13-button-list-cancel-key");
        // Code 10 is even, so definitionScenes() stored an empty meaning for its key B.
        pressAt(10, 1); // key B of 10 has no meaning
        settle(900);
        shoot("13-button-list-key-without-meaning");
        window_->banners().removeAll();
    }

    // Shoots the page that is already open, naming the second picture with a -narrow suffix.
    // Banners are cleared first so that leftovers of an earlier scene stay out, and the window is
    // wide again on return, which the callers count on.
    void shootWideAndNarrow(const QString& scene) {
        window_->banners().removeAll();
        window_->resize(1280, 800);
        settle(300);
        shoot(scene);
        window_->resize(500, 600);
        settle(300);
        shoot(scene + QStringLiteral("-narrow"));
        window_->resize(1280, 800);
    }

    /** Six calls: the first waits long enough to be late, the third was pressed three times. */
    void makeSixCalls() {
        // With a delay of 120 seconds only the first call ends up late. The steps add up to 125 +
        // 6 + 11 + 9 + 17 + 23 = 191 seconds for call 1, while call 2 has waited 66, call 3 60,
        // calls 4 and 5 49 and call 6 40.
        stack_.settings->updateSelectedGecikme(std::chrono::seconds(120));
        pressAt(1, 0);
        clock_.advanceSecs(125);
        pressAt(2, 1);
        clock_.advanceSecs(6);
        pressAt(3, 2);
        clock_.advanceSecs(11);
        pressAt(4, 0);
        pressAt(5, 2);
        clock_.advanceSecs(9);
        pressAt(6, 1);
        // Table 3 presses the same key again 20 and 37 seconds after its first press. This renews
        // its call instead of adding a seventh.
        pressAt(3, 2); // the renewals
        clock_.advanceSecs(17);
        pressAt(3, 2);
        clock_.advanceSecs(23);
        window_->banners().removeAll();
        settle(1200); // one tick of the screen: elapsed times and colours as of now
    }

    /** An afternoon of closings of every kind; the history and the bulk-cancel log. */
    void historyScenes() {
        // Must run before the pages are opened: it closes the calls still on the board and adds
        // the closings that both pages list.
        makeHistory();
        shootWideAndNarrow(CallHistoryPosition, "30-call-history", "31-call-history-narrow");
        searchHistory();
        shootWideAndNarrow(BulkCancelLogPosition, "32-bulk-cancel-log",
                           "33-bulk-cancel-log-narrow");
    }

    /** The history narrowed to one table's name, typed in lower case. */
    void searchHistory() {
        window_->shell()->select(CallHistoryPosition);
        auto* page = qobject_cast<CallHistoryPage*>(window_->shell()->currentPage());
        if (!page) {
            fail(QStringLiteral("the history page is not shown"));
            return;
        }
        // Five letters are enough to single out one table: "Fireplace 2" is searched for as
        // "firep". The lower case shows that the search does not mind the case of the stored name.
        page->filterBar()->searchFor(language_.tables[1].name.toLower().left(5));
        // Polls in steps of 50 ms and gives up after 5000, so a search that does not end cannot
        // hang the tour.
        for (int waited = 0; page->historyModel()->history().searching() && waited < 5000;
             waited += 50)
            settle(50);
        settle(300);
        shoot("34-call-history-search");
    }

    /** The period's calls saved as CSV: the file named, its folder a click away. */
    void exportCallsScene() {
        auto* page = qobject_cast<ReportsPage*>(window_->shell()->currentPage());
        if (!page)
            return;
        page->exportCalls();
        for (int waited = 0; page->savedFile().isEmpty() && waited < 5000; waited += 50)
            settle(50);
        settle(300);
        shoot("17-reports-saved");
        window_->banners().removeAll();
    }

    // Unlike the other overload this one opens the page itself and takes both file names. It
    // leaves the window wide, as that one does.
    void shootWideAndNarrow(NavPosition page, const char* wide, const char* narrow) {
        window_->shell()->select(page);
        settle(300);
        shoot(QString::fromLatin1(wide));
        window_->resize(500, 600);
        settle(1100);
        shoot(QString::fromLatin1(narrow));
        window_->resize(1280, 800);
        settle(300);
    }

    // Produces four rounds of closings on the manual clock. Transmitter 90 has to be stored and
    // loaded first, because its key A is what clears the board, both for the calls left over from
    // earlier scenes and at the end of each round.
    void makeHistory() {
        const QString cashier = language_.tag == QStringLiteral("tr") ? QStringLiteral("Kasa")
                                                                      : QStringLiteral("Cashier");
        (void)DatabaseHelper::instance().insertBulkCancelButton(cashier, QStringLiteral("90"),
                                                                QStringLiteral("1000"));
        stack_.calls->loadBulkCancelButtonList();
        CallController& calls = *stack_.calls;
        calls.triggerBulkCancel(QStringLiteral("90"), cashier); // the six calls of the tour
        // Calls now expire after 300 seconds. The waits below are chosen around this limit: 301
        // goes past it, and all the others stay under it.
        stack_.settings->updateSelectedOtomatik(std::chrono::seconds(300));
        for (int round = 0; round < 4; ++round) {
            // The pair runs 1 and 6, 2 and 5, 3 and 4, 4 and 3. The two always add up to 7, so
            // they are never the same table and their calls do not mix.
            const int a = 1 + round, b = 6 - round;
            pressAt(a, 0);
            clock_.advanceSecs(20);
            // Taken, then closed: by the console's staff, or by the one signed in who took it.
            const QString taker = round % 2 ? QStringLiteral("Mehmet") : QStringLiteral("Ayşe");
            // The key bits 1000 have to match the key pressed above, key 0, or the call would not
            // be found. The call is closed 22 to 49 seconds later, growing by 9 each round, so the
            // times differ in the history.
            calls.takeCall(QString::number(a), QStringLiteral("1000"), taker);
            clock_.advanceSecs(22 + 9 * round);
            calls.closeCall(QString::number(a), QStringLiteral("1000"),
                            round % 2 ? taker : QString());
            // Closed by the table itself after 75 seconds, through key D.
            pressAt(b, 1);
            clock_.advanceSecs(75);
            pressAt(b, 3); // its cancel key
            // This call is left alone for 301 seconds, one more than the limit. The check is then
            // run by hand, so it closes as expired at a known moment.
            pressAt(a, 2);
            clock_.advanceSecs(301);
            calls.checkAndCloseExpiredCalls();
            // Two calls wait 130, 170, 210 or 250 seconds depending on the round. All are under
            // 300, so they are still open when transmitter 90 cancels them together.
            pressAt(a, 1);
            pressAt(b, 0);
            clock_.advanceSecs(130 + 40 * round);
            pressAt(90, 0);
            clock_.advanceSecs(600);
        }
        window_->banners().removeAll();
        settle(200);
    }

    void openCallDialog() {
        // Opens the dialog for the first call in the list by calling the screen directly. It needs
        // the monitoring page to be current and at least one call to be open.
        auto* screen = qobject_cast<MonitoringScreen*>(window_->shell()->currentPage());
        screen->_showConfirmationDialog(stack_.calls->callList.value().front());
        settle(200);
    }

    /** The late call taken a while ago, another just now: "<name> on it · <since>". */
    void takeTwoCalls() {
        // Works on the board by position, so at least three calls must be open. By the time of the
        // shot the first was taken 35 + 12 = 47 seconds ago and the third 12 seconds ago.
        CallBoard& board = stack_.calls->board;
        board.take(board.calls()[0].key(), QStringLiteral("Ayşe"));
        clock_.advanceSecs(35);
        board.take(board.calls()[2].key(), QStringLiteral("Mehmet"));
        clock_.advanceSecs(12);
        settle(1200);
    }

    // Closes every confirm dialog found at any depth under the window; with none open it only
    // waits.
    void answerDialogs() {
        for (ConfirmDialog* dialog : window_->findChildren<ConfirmDialog*>())
            dialog->close();
        settle(100);
    }

    /** A banner of each kind at the top right, and the dark one of a deletion. */
    void raiseBanners() {
        // With no page current an empty reference is used instead.
        const PageRef page = stack_.graph->navigator.context().value_or(PageRef{});
        pressAt(7, 0);
        page.show({{"banner_reminder_title"}, {"banner_reminder"}, BannerKind::Info});
        page.show({{"auto_completion"},
                   {"banner_auto_completed", {{QStringLiteral("name"), language_.tables[1].name}}},
                   BannerKind::Warning});
        page.show({{"banner_database"}, {"banner_import_not_db"}, BannerKind::Error});
        const Result<Rows> buttons = DatabaseHelper::instance().getButtonList();
        // The last button in the list is really deleted to get its banner, which is why
        // definitionScenes() starts from six buttons. If the list cannot be read or is empty, this
        // banner is left out.
        if (buttons.ok() && !buttons->empty())
            stack_.calls->deleteButton(buttons->back().value(QStringLiteral("id")).toLongLong(),
                                       page);
        settle(900);
    }

    /** The settings page with a receiver on COM3, wide and narrow, and an import under way. */
    void showSettings() {
        stack_.port->updateAvailablePorts({{"COM1", "COM1"}, {"COM3", "COM3"}});
        stack_.port->selectedPort.set(QStringLiteral("COM3"));
        stack_.settings->updateSelectedGecikme(std::chrono::seconds(300));
        stack_.settings->updateSelectedOtomatik(std::chrono::seconds(1800));
        window_->shell()->select(SettingsPosition);
        settle(300);
        shoot("09-settings-page");
        if (auto* page = qobject_cast<SettingsPage*>(window_->shell()->currentPage())) {
            page->delayList()->showPopup();
            settle(400);
            shoot("18-settings-time-list");
            // The open list is a popup of its own, so it is hidden before the window is resized
            // for the next shot.
            page->delayList()->hidePopup();
        }
        window_->resize(500, 600);
        settle(600);
        shoot("10-settings-narrow");
        window_->resize(1280, 800);
        settle(300);
        {
            // Kept in a block of its own so that the dialog is destroyed before the next scene
            // begins.
            TransferProgressDialog progress(window_, stack_.translator.text("database_operations"),
                                            stack_.translator.text("database_import_progress"));
            progress.report(42, 100);
            // The dialog appears only after showAfterMs, so the wait is that delay plus 300 ms; a
            // shorter one would photograph the page without it.
            settle(TransferProgressDialog::showAfterMs + 300);
            shoot("11-import-progress");
        }
    }

    /** The device list of the Bluetooth LE link, open: receivers first, by name. */
    void showBluetoothDevices() {
        window_->shell()->select(SettingsPosition);
        // Bluetooth is switched on before the devices are handed over, so that they are listed as
        // its devices. The last one has no name, and its address stands in for it.
        stack_.settings->updateBluetoothEnabled(true);
        settle(300);
        stack_.port->updateAvailablePorts({{"Receiver Bar", "C4:5B:BE:10:20:31"},
                                           {"Receiver Garden", "C4:5B:BE:10:20:32"},
                                           {"Phone", "5E:12:77:0A:9B:01"},
                                           {"7A:03:C1:55:20:9F", "7A:03:C1:55:20:9F"}});
        stack_.port->selectedPort.set(QStringLiteral("C4:5B:BE:10:20:31"));
        settle(300);
        auto* page = qobject_cast<SettingsPage*>(window_->shell()->currentPage());
        if (!page) {
            fail(QStringLiteral("the settings page is not shown"));
            return;
        }
        page->portList()->showPopup();
        settle(400);
        shoot("16-bluetooth-devices");
        page->portList()->hidePopup();
    }

    /** The file turned into a newer console's and opened again: the notice over the calls. */
    void showReadOnly() {
        DatabaseHelper& database = DatabaseHelper::instance();
        const QString path = database.databasePath();
        // The helper lets go of the file before a second connection changes it.
        database.close();
        {
            // Sets the schema version one above what this build knows, which is what marks a file
            // as written by a newer console. The block ends the connection before the helper opens
            // the same file again.
            SqliteDb newer;
            if (!newer.open(path).ok() ||
                !newer.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion() + 1))
                     .ok())
                fail(QStringLiteral("cannot make the file a newer console's"));
        }
        if (!database.openDatabaseAt(path).ok())
            fail(QStringLiteral("cannot open the newer file"));
        window_->shell()->select(MonitoringPosition);
        stack_.port->updatePortStatus(true);
        pressAt(2, 1); // shown, though not stored
        clock_.advanceSecs(4);
        pressAt(5, 0);
        window_->banners().removeAll();
        settle(1200);
        shoot("40-database-read-only");
    }

    /** The evening's presses so far, and three transmitters heard long ago: two are silent. */
    void markHeard() {
        stack_.calls->storeHeard();
        // The times count back from the tour's clock, not the system's, so they agree with the
        // calls around them. The steps are about 3, 21 and 46 days; the first is too recent to
        // count as silent.
        const QDateTime now = clock_.now();
        (void)DatabaseHelper::instance().storeLastHeard(
            {{QStringLiteral("9"), isoDateTimeText(now.addDays(-3).addSecs(-5000))},
             {QStringLiteral("10"), isoDateTimeText(now.addDays(-21).addSecs(-9000))},
             {QStringLiteral("11"), isoDateTimeText(now.addDays(-46).addSecs(-3000))}});
        // The times went straight to the database, so the list is read again to show them.
        stack_.calls->loadButtonList();
    }

    /** The tables below the charts: times to take by hour and by section, then by staff member
     *  once the owner switched that on, and the silent transmitters. */
    void reportTablesScenes() {
        const bool english = language_.tag != QStringLiteral("tr");
        const QString sections = english
                                     ? QStringLiteral("('a', 'Terrace', '[\"1\",\"2\",\"3\"]'), "
                                                      "('b', 'Hall', '[\"4\",\"5\",\"6\"]')")
                                     : QStringLiteral("('a', 'Teras', '[\"1\",\"2\",\"3\"]'), "
                                                      "('b', 'Salon', '[\"4\",\"5\",\"6\"]')");
        // Written over a connection of its own to the database the console has open. The sections
        // take tables 1 to 3 and 4 to 6, and table 7 stays outside both.
        SqliteDb db;
        if (!db.open(DatabaseHelper::instance().databasePath()).ok() ||
            !db.exec(QStringLiteral("INSERT INTO sections (uid, name, tables_json) VALUES ") +
                     sections)
                 .ok())
            fail(QStringLiteral("cannot store the sections"));
        auto* page = qobject_cast<ReportsPage*>(window_->shell()->currentPage());
        auto* scroll =
            page ? page->findChild<QScrollArea*>(QStringLiteral("ReportScroll")) : nullptr;
        if (!scroll) {
            fail(QStringLiteral("the reports page is not shown"));
            return;
        }
        // The first pass shoots the tables without figures per staff member, the second with them.
        // The setting is switched off again after the loop.
        for (const bool staff : {false, true}) {
            (void)stack_.settings->choose(stack_.settings->of(&Settings::staffFigures), staff);
            // Going to another period and back makes the page read its figures afresh.
            page->choosePeriod(2);
            page->choosePeriod(3); // read again, with the sections and the setting
            for (int waited = 0; page->isReading() && waited < 10000; waited += 100)
                settle(100);
            settle(300);
            // The tables lie below the charts, so the page is scrolled to its end. The maximum is
            // read after settling, once the new tables have had time to stretch the page.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settle(300);
            shoot(staff ? QStringLiteral("15-reports-staff") : QStringLiteral("15-reports-take"));
            scroll->verticalScrollBar()->setValue(0);
        }
        (void)stack_.settings->choose(stack_.settings->of(&Settings::staffFigures), false);
    }

    /** A month of history behind the tour's day, and its report. */
    void showReports() {
        QStringList tables;
        for (const Table& table : language_.tables)
            tables << table.name;
        // Writes into the database file directly, with the same names and meanings as the buttons.
        // The month is placed by the tour's clock, so it joins up with the day just played. An
        // empty string means success.
        const QString error = writeMonthOfHistory(DatabaseHelper::instance().databasePath(),
                                                  clock_.now().date(), tables, language_.meanings);
        if (!error.isEmpty())
            fail(QStringLiteral("cannot write the history: ") + error);
        window_->shell()->select(ReportsPosition);
        auto* page = qobject_cast<ReportsPage*>(window_->shell()->currentPage());
        if (!page) {
            fail(QStringLiteral("the reports page is not shown"));
            return;
        }
        page->choosePeriod(3); // the last 30 days
        for (int waited = 0; page->isReading() && waited < 10000; waited += 100)
            settle(100);
        settle(400);
    }

    // withDialogs stays off unless a scene asks for it; only the button edit scene does.
    void shoot(const QString& scene, bool withDialogs = false) {
        shots_.shoot(*window_, scene, withDialogs);
    }

    void fail(const QString& why) { shots_.fail(why); }

    ConsoleStack& stack_;
    ManualClock& clock_;
    // Has to stay declared above shots_, whose constructor argument reads language_.tag; members
    // are initialised in the order of declaration.
    Language language_;
    TourShots shots_;
    MainWindow* window_ = nullptr;
};

} // namespace

/** Answers a save dialog with one path, and cancels the others. */
class SavingDialogs : public NoFileDialogs {
public:
    explicit SavingDialogs(QString path)
        : path_(std::move(path)) {}
    std::optional<QString> chooseSaveFile(const QString&, const QString&) override { return path_; }

private:
    QString path_;
};

// Exits with 2 on wrong arguments, with 1 when the console cannot be set up or a scene failed, and
// with 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot-tour <en-US|tr-TR> <output folder>\n");
        return 2;
    }
    // Declared first so that it is destroyed last: the folder is removed only after the stack and
    // the application are gone. The home is switched before QApplication is created, so nothing Qt
    // looks up at start-up comes from the user's own.
    QTemporaryDir home;
    useOwnHome(home.path());
    QApplication application(argc, argv);
    const QString locale = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    // A fixed start keeps dates and elapsed times the same in each run of the tour.
    ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(12, 0)));
    const QString saved =
        QDir(home.path()).filePath(QStringLiteral("calls-2024-04-07_2024-05-06.csv"));
    // The two flags are serialLink, off, and silent, on: the port's state and devices come from
    // the tour's own calls. The factory captures the path by value and builds a new SavingDialogs
    // each time it is asked.
    ConsoleStack stack(
        {locale, &clock, false, true, [saved] { return std::make_unique<SavingDialogs>(saved); }});
    if (!stack.error().isEmpty()) {
        std::fprintf(stderr, "screenshot-tour: %s\n", qPrintable(stack.error()));
        return 1;
    }
    return Tour(stack, clock, languageFor(locale), out).run() == 0 ? 0 : 1;
}
