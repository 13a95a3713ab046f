// SPDX-License-Identifier: MIT
// The Staff page: members and sections added, edited and removed from the keyboard through its
// dialogs, a PIN never shown, and the tables following edits made elsewhere.
#include "console_fixture.h"

#include "staff/staff_directory.h"
#include "ui/staff/member_dialog.h"
#include "ui/staff/section_dialog.h"
#include "ui/staff/staff_page.h"
#include "ui/widgets/confirm_dialog.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>

// Drives a real Staff page over a fresh console fixture and checks each step twice: in the text of
// the tables and in the staff directory behind them. A case presses a button or a row, waits for
// the dialog with openDialog(), fills its fields, and confirms with Return. The directory then
// shows what was stored, such as whether a PIN still checks. init() builds the fixture, the
// services and the page in that order, and cleanup() takes them down in reverse, because the page
// is built on the other two.
class TestStaffPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    std::unique_ptr<ConsoleServices> services;
    std::unique_ptr<StaffPage> page;

    // Collects the display text of the cells, column by column, so one comparison covers what a
    // reader of the row would see.
    QStringList row(QTableView* view, int at) {
        QStringList cells;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            cells << view->model()->index(at, column).data().toString();
        return cells;
    }
    // Polls until a visible T is found under the page, and gives null when the wait runs out, so
    // callers verify the result before using it.
    template <typename T> T* openDialog() {
        T* dialog = nullptr;
        (void)QTest::qWaitFor([&] {
            // Visibility is tested because a dialog that was used and closed may still be a child
            // of the page; the member case opens the same type twice.
            for (T* open : page->findChildren<T*>())
                if (open->isVisible())
                    dialog = open;
            return dialog != nullptr;
        });
        return dialog;
    }
    // Gives the widget the focus first, as a keyboard user would have to, then sends the key.
    void press(QWidget* widget, Qt::Key key) {
        widget->setFocus();
        QTest::keyClick(widget, key);
    }

private slots:
    // Runs before each case, so no member or section is carried from one case to the next.
    void init() {
        console = std::make_unique<ConsoleFixture>();
        services = std::make_unique<ConsoleServices>(console->services());
        page = std::make_unique<StaffPage>(PageContext{*services}, console->graph.staff);
        page->resize(900, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    // The page goes first, while the services and the directory it was given still exist.
    void cleanup() {
        page.reset();
        services.reset();
        console.reset();
    }

    void aMemberIsAddedEditedAndRemovedFromTheKeyboardAndThePinNeverShows() {
        // Watches the model through the whole case and fails the test if a change breaks the rules
        // of Qt's item models.
        QAbstractItemModelTester tester(page->membersView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        press(page->addMemberButton(), Qt::Key_Space);
        MemberDialog* dialog = openDialog<MemberDialog>();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->nameField(), "Anna");
        dialog->roleBox()->setCurrentIndex(1); // manager
        // Chosen by its value rather than its position, so the order of the choices does not
        // matter here.
        dialog->pinChoice()->setCurrentIndex(dialog->pinChoice()->findData(MemberDialog::NewPin));
        // The PIN is typed in two parts to look at the button in between: "24" is too short, then
        // "6x8" adds 6 and 8 and loses the x, which leaves 2468.
        QTest::keyClicks(dialog->pinField(), "24");
        QPushButton* ok = dialog->answers()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());                   // two digits are no PIN
        QTest::keyClicks(dialog->pinField(), "6x8"); // a letter is not taken
        QCOMPARE(dialog->pinField()->echoMode(), QLineEdit::Password);
        QVERIFY(ok->isEnabled());
        press(dialog->pinField(), Qt::Key_Return);
        // Retried, because the row may appear only after the event loop has run.
        QTRY_COMPARE(page->membersView()->model()->rowCount(), 1);
        // The PIN column tells that a PIN exists, never its digits.
        QCOMPARE(row(page->membersView(), 0), QStringList({"Anna", "Manager", "PIN set"}));
        // Kept for the later checks, since the name is about to change and the uid still finds the
        // member.
        const QString uid = console->graph.staff.members().front().uid;
        QVERIFY(console->graph.staff.checkPin(uid, "2468"));

        // Enter on the row edits it; the PIN stays unless asked otherwise.
        page->membersView()->setCurrentIndex(page->membersView()->model()->index(0, 0));
        press(page->membersView(), Qt::Key_Return);
        dialog = openDialog<MemberDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameField()->text(), "Anna");
        // Editing starts from keeping the PIN, with the field empty, so saving a new name alone
        // must not clear it.
        QCOMPARE(dialog->pinChoice()->currentData().toInt(), int(MemberDialog::KeepPin));
        QVERIFY(dialog->pinField()->text().isEmpty());
        dialog->nameField()->setText("Anna K.");
        press(dialog->nameField(), Qt::Key_Return);
        QTRY_COMPARE(row(page->membersView(), 0).front(), "Anna K.");
        // The empty PIN field was saved along with the new name, and 2468 still checks.
        QVERIFY(console->graph.staff.checkPin(uid, "2468"));

        // removeMember() takes no argument, so the row is made current before the call.
        page->membersView()->setCurrentIndex(page->membersView()->model()->index(0, 0));
        page->removeMember();
        ConfirmDialog* question = page->window()->findChild<ConfirmDialog*>();
        QVERIFY(question && question->choose("Yes"));
        QCOMPARE(page->membersView()->model()->rowCount(), 0);
        // The table has dropped the row, but the directory keeps it, marked as removed in its
        // stamp.
        QVERIFY(console->graph.staff.memberRows().front().stamp.removed);
    }

    void aSectionTakesItsTablesCoverAndBackupByName() {
        // Two tables are stored so that the section can take one and leave the other.
        for (const auto& [code, name] : {std::pair{"5", "Masa 5"}, {"6", "Teras 6"}})
            QCOMPARE(DatabaseHelper::instance()
                         .insertButton(code, name, "Servis", "Hesap", "-", "cancel")
                         .kind,
                     InsertOutcome::Kind::Stored);
        // The tables went straight into the database, so the list of buttons is loaded before the
        // dialog is opened.
        console->calls.loadButtonList();
        StaffMember ayse;
        ayse.name = "Ayşe";
        StaffMember burak;
        burak.name = "Burak";
        // The uids are kept because the directory answers with them, while the page shows names.
        const QString ayseUid = console->graph.staff.putMember(ayse).value();
        const QString burakUid = console->graph.staff.putMember(burak).value();
        QAbstractItemModelTester tester(page->sectionsView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        press(page->addSectionButton(), Qt::Key_Space);
        SectionDialog* dialog = openDialog<SectionDialog>();
        QVERIFY(dialog);
        // A section without a name cannot be confirmed.
        QVERIFY(!dialog->answers()->button(QDialogButtonBox::Ok)->isEnabled());
        QTest::keyClicks(dialog->nameField(), "Terrace");
        // Makes the item current and then presses Space, which toggles the check box of the
        // current item.
        const auto tick = [&](QListView* list, int at) {
            list->setCurrentIndex(list->model()->index(at, 0));
            press(list, Qt::Key_Space);
        };
        tick(dialog->tablesList(), 1); // Teras 6
        tick(dialog->coverList(), 0);  // Ayşe
        // The backup is found by uid, the value behind the name shown.
        dialog->backupBox()->setCurrentIndex(dialog->backupBox()->findData(burakUid));
        press(dialog->nameField(), Qt::Key_Return);
        QTRY_COMPARE(page->sectionsView()->model()->rowCount(), 1);
        QCOMPARE(row(page->sectionsView(), 0),
                 QStringList({"Terrace", "Teras 6", "Ayşe", "Burak"}));
        // Asked by the table's code, not its name: "6" is Teras 6. The answer is empty for "5",
        // which was not ticked.
        const std::optional<TableCover> cover = console->graph.staff.coverOf("6");
        QVERIFY(cover);
        QCOMPARE(cover->staff, QStringList{ayseUid});
        QCOMPARE(cover->backup, burakUid);
        QVERIFY(!console->graph.staff.coverOf("5"));

        // Another console removes Burak: the section shows no backup at once.
        StaffMember removed = *console->graph.staff.member(burakUid);
        // One second past the console's clock and under another console's name, so the merge has a
        // later record to take; the last value marks the member as removed.
        removed.stamp = {
            console->clock.now().toUTC().addSecs(1).toString("yyyy-MM-ddTHH:mm:ss.zzz'Z'"),
            "upstairs", true};
        QCOMPARE(console->graph.staff.mergeMember(removed), StaffDirectory::Merge::Taken);
        // Read straight after the merge without a wait: the table must have followed within that
        // call.
        QCOMPARE(row(page->sectionsView(), 0).last(), "No backup");
    }
};

QTEST_MAIN(TestStaffPage)
#include "test_staff_page.moc"
