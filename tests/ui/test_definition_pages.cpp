// SPDX-License-Identifier: MIT
// The button definition, button list and bulk-cancel pages inside the real window.
#include "console_fixture.h"

#include "ui/buttons/bulk_cancel_page.h"
#include "ui/buttons/button_add_page.h"
#include "ui/buttons/button_edit_dialog.h"
#include "ui/buttons/button_list_page.h"
#include "ui/buttons/key_row_widget.h"
#include "ui/page/nav_items.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/labelled_field.h"
#include "ui/widgets/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

// Checks three pages that share the button data, from a transmitter's press to the stored row, the
// table cell and the painted pixel. Tests feed input through press(), which publishes a signal on
// the port controller, or through mouse and key events, while define() writes a button straight to
// the database and reloads the list. Results are read back from the lists in console->calls, from
// the table models, or from grabbed images where colour matters. All tests work on the window held
// in console and app, which init() opens and cleanup() closes, so a page reference from open()
// must not outlive its test. Slots ending in _data supply the rows for the slot with the same
// stem.
class TestDefinitionPages : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Members are destroyed in reverse order, so the app goes before the fixture if both are still
    // set.
    std::unique_ptr<ConsoleApp> app;

    // The shell is dereferenced unchecked, so this may be called only between init() and
    // cleanup().
    WindowShell& home() { return *app->window().shell(); }
    // The page type and the position must belong together: qobject_cast gives null for a page of
    // another class, and the result is dereferenced at once.
    template <typename Page> Page& open(NavPosition position) {
        home().select(position);
        // Pending layout and show events are delivered here, so that positions and sizes read from
        // the page afterwards are up to date.
        QCoreApplication::processEvents();
        return *qobject_cast<Page*>(home().currentPage());
    }
    // Builds the number a receiver would deliver, with the transmitter's code above the low five
    // bits and the key pattern, read as binary, in them. For press(5, "1000") that is 5 * 32 = 160
    // with 8 added, so 168 is decoded. A pattern longer than five digits would run into the code,
    // and text that is not binary becomes 0 without an error.
    void press(qint64 code, const char* keys) {
        console->port.publishSignal(
            PortManagerController::decode((code << 5) | QString(keys).toLongLong(nullptr, 2)));
    }
    // Key A gets "Servis", B stays empty, C gets "Çağrı" and D gets the last argument. A failed
    // QVERIFY leaves this helper only, so the calling test runs on and fails later on a missing
    // row.
    void define(const QString& code, const QString& name, const QString& d = "cancel") {
        QVERIFY(
            DatabaseHelper::instance().insertButton(code, name, "Servis", "", "Çağrı", d).stored());
        // The insert bypasses console->calls, so its list has to be loaded again before a test
        // compares it.
        console->calls.loadButtonList();
    }
    // Tests compare the whole list with the one message they expect, so a second or a missing
    // banner fails as well as a wrong text.
    QStringList bannerMessages() {
        QStringList messages;
        for (const BannerWidget* banner : app->window().banners().shownBanners())
            messages << banner->message();
        return messages;
    }
    // Returns false when no question is open, so QVERIFY around it also proves that the question
    // was asked. The last dialog found is answered, because an earlier one may still be among the
    // window's children.
    bool answerDialog(const QString& answer) {
        const auto dialogs = app->window().findChildren<ConfirmDialog*>();
        return !dialogs.isEmpty() && dialogs.last()->choose(answer);
    }
    /** The colour painted in the middle of `row`'s first cell, beside its text. */
    static QColor rowColour(TablePane& pane, int row) {
        const QRect cell = pane.view()->visualRect(pane.view()->model()->index(row, 0));
        // The cell's position is in logical pixels and the image is in device pixels, so the two
        // agree only at a scale factor of 1.
        return pane.view()->viewport()->grab().toImage().pixelColor(cell.left() + 4,
                                                                    cell.center().y());
    }
    // Finds an icon's colour in the first row without knowing its shape, by scanning the cell for
    // the first strongly coloured pixel. Greys, black and white have a saturation of 0 on the
    // scale to 255, so the background and a grey icon never pass the limit of 150. QRect's right()
    // and bottom() are the last pixels inside it, so the cell's last column and row are left out.
    static QColor iconColour(TablePane& pane, int column) {
        const QImage image = pane.view()->viewport()->grab().toImage();
        const QRect cell = pane.view()->visualRect(pane.view()->model()->index(0, column));
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y)
                if (image.pixelColor(x, y).saturation() > 150)
                    return image.pixelColor(x, y);
        // An invalid colour, equal to QColor(), tells the caller that nothing in the cell is
        // strongly coloured.
        return {};
    }

private slots:
    // Runs before every data row as well as every plain test, so no row sees buttons or presses of
    // another. If it fails, QtTest skips the test itself.
    void init() { QVERIFY(showFreshWindow(console, app, {1200, 800})); }
    void cleanup() { closeWindow(console, app); }

    // The 640 row matters most: it fails if the page goes by the window's width instead of its
    // own.
    void theDefinitionPageArrangesItselfByItsOwnWidth_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        QTest::newRow("full HD") << 1920 << true;
        QTest::newRow("a window of 640: the page itself is narrower than 600") << 640 << false;
        QTest::newRow("the smallest window") << 500 << false;
    }
    // One flag drives all the comparisons: when it is false the positions must differ, so a narrow
    // page that still sets its key rows side by side fails too.
    void theDefinitionPageArrangesItselfByItsOwnWidth() {
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);
        app->window().resize(windowWidth, 800);
        auto& page = open<ButtonAddPage>(AddButtonPosition);
        // The new size may arrive through the event loop, so the arrangement is polled before any
        // position is compared.
        QTRY_COMPARE(page.arrangement() == ScreenSize::large, wide);
        QCOMPARE(page.keyRow(1)->y() == page.keyRow(0)->y(), wide);
        // Two places for the button count as wide: level with the name field, or above the first
        // key row. The second test maps both points to the page, because y() is relative to a
        // widget's own parent.
        QCOMPARE(page.addButton()->y() == page.nameField()->field()->y() ||
                     page.addButton()->mapTo(&page, QPoint()).y() <
                         page.keyRow(0)->mapTo(&page, QPoint()).y(),
                 wide);
        QVERIFY(page.addButton()->isVisible());
        // A minimum width above the actual one would mean that content is cut off or pushes past
        // the edge.
        QVERIFY(page.minimumSizeHint().width() <= page.width());
    }

    // Follows one button from locked form to stored row. Pressing key A must unlock the first row
    // and no other, which is why row 1 is checked as well.
    void aPressUnlocksItsRowAndAMeaningCanBeChosen() {
        auto& page = open<ButtonAddPage>(AddButtonPosition);
        QVERIFY(!page.keyRow(0)->list()->isEnabled());
        press(5, "1000");
        QCOMPARE(page.codeField()->field()->text(), QStringLiteral("5"));
        QVERIFY(page.keyRow(0)->list()->isEnabled());
        QVERIFY(!page.keyRow(1)->list()->isEnabled());
        QCOMPARE(page.keyRow(0)->list()->accessibleName(), QStringLiteral("Key A: Select"));

        QComboBox& list = *page.keyRow(0)->list();
        list.setCurrentIndex(3);
        // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so the
        // test emits it to make the row react as it would to a choice.
        emit list.activated(3); // "custom_name"
        QLineEdit& value = *page.keyRow(0)->valueField();
        QVERIFY(!value.isReadOnly());
        // Typed into, so drawn as a field to type into, not in the grey of the locked ones.
        QCOMPARE(value.grab().toImage().pixelColor(value.width() - 4, value.height() / 2),
                 QColor(Qt::white));
        QTest::keyClicks(&value, "Su");
        // Written as voice control and automation write: through the accessibility interface.
        QAccessibleInterface* name =
            QAccessible::queryAccessibleInterface(page.nameField()->field());
        QVERIFY(name && name->editableTextInterface());
        name->editableTextInterface()->insertText(0, QStringLiteral("Masa 5"));
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QCOMPARE(console->calls.buttonList.value().size(), 1u);
        // What is stored for key A is the typed text, not the "custom_name" entry that opened the
        // field.
        QCOMPARE(console->calls.buttonList.value()[0].value("button_a").toString(), "Su");
        QCOMPARE(bannerMessages(), QStringList{"Button added successfully"});
        QCOMPARE(page.nameField()->field()->text(), QStringLiteral("Masa 5")); // form kept

        // Clearing empties the name and locks the key rows again, while the code of the last press
        // stays, so the same transmitter need not be pressed twice.
        QTest::mouseClick(page.clearButton(), Qt::LeftButton);
        QCOMPARE(page.nameField()->field()->text(), QString());
        QVERIFY(!page.keyRow(0)->list()->isEnabled());
        // An index of -1 is a list with nothing chosen, as opposed to its first entry.
        QCOMPARE(page.keyRow(0)->list()->currentIndex(), -1);
        QCOMPARE(page.codeField()->field()->text(), QStringLiteral("5"));
    }

    // Column 3 holds key B, column 5 key D, column 6 the last press, and columns 7 and 8 the edit
    // and delete icons. A change in the column order has to be carried through these numbers and
    // those in the tests below.
    void theButtonListShowsTheStoredMeaningsInItsGreys() {
        auto& page = open<ButtonListPage>(ButtonListPosition);
        QVERIFY(page.pane()->showsEmptyText());
        QCOMPARE(page.pane()->emptyText(), QStringLiteral("No buttons defined"));
        // Three rows are the fewest that show the stripes repeating: grey, white, then grey again.
        define("5", "Masa 5");
        define("6", "Masa 6");
        define("7", "Bar");
        QVERIFY(!page.pane()->showsEmptyText());
        const RowListTableModel& model = *page.model();
        QCOMPARE(model.index(0, 5).data().toString(), QStringLiteral("Cancel")); // stored "cancel"
        QCOMPARE(model.index(0, 3).data().toString(), QString()); // key B left undefined
        QCOMPARE(rowColour(*page.pane(), 0), theme::greyRowsE6);
        QCOMPARE(rowColour(*page.pane(), 1), QColor(Qt::white));
        QCOMPARE(rowColour(*page.pane(), 2), theme::greyRowsE6);
        QCOMPARE(iconColour(*page.pane(), 8), QColor()); // the list's bin is not red
        // The icon cells have their names under the accessible text role, which is where a screen
        // reader finds them.
        QCOMPARE(model.index(0, 7).data(Qt::AccessibleTextRole).toString(), "Edit Button");
        QCOMPARE(model.index(0, 8).data(Qt::AccessibleTextRole).toString(), "Delete Button");
        QCOMPARE(model.index(0, 6).data().toString(), "Not heard yet"); // no press yet
    }

    void deletingTheOnlyButtonLeavesTheEmptyText() {
        define("5", "Masa 5");
        auto& page = open<ButtonListPage>(ButtonListPosition);
        const QTableView& view = *page.pane()->view();
        // The point is worked out once and used for both clicks, which holds because answering
        // "No" leaves the row where it was.
        const QPoint bin = view.visualRect(view.model()->index(0, 8)).center();
        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so the click must go there and not to the view.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, bin);
        QVERIFY(answerDialog("No"));
        QCOMPARE(console->calls.buttonList.value().size(), 1u);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, bin);
        QVERIFY(answerDialog("Yes"));
        QVERIFY(page.pane()->showsEmptyText());
        QCOMPARE(bannerMessages(), QStringList{"Button deleted successfully"});
    }

    void deleteQuestionsNameTheButtonAndStartOnNo_data() {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QString>("question");
        QTest::newRow("button list") << false << "Delete button \"Masa 5\" (code 5)?";
        QTest::newRow("bulk-cancel page") << true << "Delete button \"Kasa\" (code 9)?";
    }
    // Runs the same steps on either page, with one button of each kind stored, so that a question
    // naming the wrong list's button would show.
    void deleteQuestionsNameTheButtonAndStartOnNo() {
        QFETCH(bool, bulk);
        QFETCH(QString, question);
        define("5", "Masa 5");
        QVERIFY(DatabaseHelper::instance().insertBulkCancelButton("Kasa", "9", "1000").stored());
        console->calls.loadBulkCancelButtonList();
        // Only the page under test is opened, since the conditional evaluates just one of its
        // branches.
        TablePane* pane = bulk ? open<BulkCancelPage>(BulkCancelPosition).pane()
                               : open<ButtonListPage>(ButtonListPosition).pane();
        const QTableView& view = *pane->view();
        // The bin is the last column on both pages, at index 8 in the button list and 3 on the
        // bulk-cancel page.
        const int binColumn = view.model()->columnCount() - 1;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.model()->index(0, binColumn)).center());
        const auto dialogs = app->window().findChildren<ConfirmDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0]->message(), question);
        // The first button found is still "Yes" although the focus is on "No": the safe default
        // comes from the focus, not from swapping or restyling the answers.
        const auto answers = dialogs[0]->findChildren<QPushButton*>();
        QCOMPARE(answers.first()->text(), QStringLiteral("Yes")); // in its place, in its look
        QCOMPARE(answers.first()->objectName(), QStringLiteral("DialogAccentButton"));
        // The focus widget is known only as a QWidget, so its text is read through the property
        // system.
        QCOMPARE(QApplication::focusWidget()->property("text").toString(), QStringLiteral("No"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // a stray Enter
        // The focus is asked for again, since Return may already have closed the question and
        // moved it elsewhere.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The dialog may be removed by a later event, so its absence is polled.
        QTRY_VERIFY(app->window().findChildren<ConfirmDialog*>().isEmpty());
        // Both lists must keep their one row, whichever page asked.
        QCOMPARE(console->calls.buttonList.value().size(), 1u);
        QCOMPARE(console->calls.bulkCancelButtonList.value().size(), 1u);
    }

    // Walks the page through a whole round: learn a key, store it, store a second key of the same
    // transmitter, then delete both and learn again.
    void theBulkCancelPageLearnsStoresAndDeletes() {
        press(9, "1000"); // before the page opens: copied at once
        auto& page = open<BulkCancelPage>(BulkCancelPosition);
        QCOMPARE(page.codeField()->field()->text(), QStringLiteral("9"));
        QCOMPARE(page.keyField()->field()->text(), QStringLiteral("Key A"));
        QVERIFY(page.codeField()->field()->isReadOnly());
        QTest::keyClicks(page.nameField()->field(), "Kasa");
        QTest::keyClick(page.nameField()->field(), Qt::Key_Return); // Enter adds, as "add" does
        // An empty name shows that the entry was taken. This page clears the field after adding,
        // while the definition page keeps its form.
        QCOMPARE(page.nameField()->field()->text(), QString());
        // The same transmitter with another key makes a second entry, so a code alone does not
        // identify a bulk-cancel button.
        press(9, "0100");
        QTest::keyClicks(page.nameField()->field(), "Kasa 2");
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QCOMPARE(page.model()->rowCount(), 2);
        QCOMPARE(console->calls.bulkCancelButtonList.value()[1].value("tus_id"), "0100"); // stored
        QCOMPARE(page.model()->index(1, 2).data().toString(), QStringLiteral("Key B"));   // shown
        // Nothing is loaded again between the two comparisons, so the model has to make the key's
        // name from the stored pattern for the current language.
        console->translator.changeLocale("tr-TR"); // the names follow the language on screen
        QCOMPARE(page.model()->index(1, 2).data().toString(), QStringLiteral("B Tuşu"));
        console->translator.changeLocale("en-US");
        QCOMPARE(rowColour(*page.pane(), 0), theme::greyRowsF0);
        QCOMPARE(rowColour(*page.pane(), 1), QColor(Qt::white));
        // Here the bin is red, in contrast to the button list, where iconColour() finds no strong
        // colour.
        QCOMPARE(iconColour(*page.pane(), 3), theme::deleteIconRed);

        // After the first deletion the second row moves up to index 0, so both rounds aim at row 0
        // and work out its place afresh.
        for (int i = 0; i < 2; ++i) {
            const QTableView& view = *page.pane()->view();
            const QPoint bin = view.visualRect(view.model()->index(0, 3)).center();
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, bin);
            QVERIFY(answerDialog("Yes"));
        }
        QVERIFY(page.pane()->showsEmptyText());
        // The pattern 0010 is the third key, so the number sent is 4 * 32 + 2 = 130.
        press(4, "0010"); // the form still learns
        QCOMPARE(page.keyField()->field()->text(), QStringLiteral("Key C"));
    }

    // The transmitter with code 5 is a call button, 9 is a bulk-cancel button and 7 is unknown.
    // Patterns 1111 and 0001 must both read as key D, while 0110 matches no single key and is
    // shown unchanged.
    void theBulkCancelPageSaysWhoseKeyAPressIs_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("keyShown");
        QTest::addColumn<QString>("known"); // "" while the line is hidden
        QTest::newRow("a call button's key D, sent as 1111")
            << "en-US" << qint64(5) << "1111"
            << "Key D"
            << "Last press: Teras 3, Key D. This transmitter is a call button, so it cannot be a "
               "bulk-cancel button.";
        QTest::newRow("the same in Turkish, sent as 0001")
            << "tr-TR" << qint64(5) << "0001"
            << "D Tuşu"
            << "Son basılan: Teras 3, D Tuşu. Bu verici bir çağrı butonu; toplu iptal butonu "
               "olamaz.";
        QTest::newRow("a stored bulk-cancel key")
            << "en-US" << qint64(9) << "0100"
            << "Key B"
            << "Last press: Kasa, Key B, already a bulk-cancel button.";
        QTest::newRow("in Turkish")
            << "tr-TR" << qint64(9) << "0100"
            << "B Tuşu"
            << "Son basılan: Kasa, B Tuşu; bu zaten bir toplu iptal butonu.";
        QTest::newRow("a new transmitter") << "en-US" << qint64(7) << "1000"
                                           << "Key A"
                                           << "";
        QTest::newRow("a pattern that is no key, as it came") << "en-US" << qint64(7) << "0110"
                                                              << "0110"
                                                              << "";
    }
    // Stores both known transmitters and sets the language before the page opens, so the line is
    // first built in that language.
    void theBulkCancelPageSaysWhoseKeyAPressIs() {
        QFETCH(QString, locale);
        QFETCH(qint64, code);
        QFETCH(QString, keys);
        define("5", "Teras 3");
        QVERIFY(DatabaseHelper::instance().insertBulkCancelButton("Kasa", "9", "0100").stored());
        console->calls.loadBulkCancelButtonList();
        console->translator.changeLocale(locale);
        auto& page = open<BulkCancelPage>(BulkCancelPosition);
        // Until something is pressed there is nothing to tell, so a line seen later comes from the
        // press below.
        QVERIFY(page.knownLine()->isHidden());
        press(code, keys.toLatin1().constData());
        QTEST(page.keyField()->field()->text(), "keyShown");
        // A hidden line is turned into empty text, which is how the data rows mark it. Stale text
        // left in a hidden label therefore does not count.
        QTEST(page.knownLine()->isVisible() ? page.knownLine()->text() : QString(), "known");
    }

    // The stored name is "Masa 5" and the typed one "masa 5", so names are matched without regard
    // to case, and the question quotes the name as typed.
    void aNameAnotherTransmitterHasIsAskedAbout() {
        define("5", "Masa 5");
        auto& page = open<ButtonAddPage>(AddButtonPosition);
        press(6, "1000");
        QTest::keyClicks(page.nameField()->field(), "masa 5");
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        const auto dialogs = app->window().findChildren<ConfirmDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0]->title(), QStringLiteral("Name Already Used"));
        QCOMPARE(dialogs[0]->message(),
                 "Transmitter 5 is already called \"masa 5\". Use the same name for this one too?");
        QCOMPARE(QApplication::focusWidget()->property("text").toString(), QStringLiteral("No"));
        QVERIFY(answerDialog("No"));
        QCOMPARE(console->calls.buttonList.value().size(), 1u);
        // Nothing is typed again: "No" must have left the form filled, or this second click could
        // not raise the question once more.
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QVERIFY(answerDialog("Yes"));
        QCOMPARE(console->calls.buttonList.value().size(), 2u);
        // A single banner, because the refused attempt reports nothing.
        QCOMPARE(bannerMessages(), QStringList{"Button added successfully"});
    }

    // Takes one dialog through a refused name, a blank name and a valid save, then opens it for
    // another button and leaves it with Escape.
    void theButtonListEditsAButtonInPlace() {
        define("5", "Masa 5");
        define("6", "Bar");
        auto& page = open<ButtonListPage>(ButtonListPosition);
        // The id is kept to tell an update from a delete and insert, which would show the same
        // name under a new id.
        const qint64 id = console->calls.buttonList.value()[0].value("id").toLongLong();
        QTableView& view = *page.pane()->view();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.model()->index(0, 7)).center());
        auto* dialog = app->window().findChild<ButtonEditDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Button"));
        QCOMPARE(dialog->nameField()->field()->text(), QStringLiteral("Masa 5"));
        // The entry's data is the word as stored, which does not change with the language, unlike
        // the label on screen.
        QCOMPARE(dialog->keyRow(0)->list()->currentData().toString(), QStringLiteral("Servis"));
        QCOMPARE(dialog->keyRow(1)->list()->currentIndex(), -1); // B was left undefined
        // All four rows are open at once, whereas on the definition page a row waits for its key
        // to be pressed.
        for (std::size_t key = 0; key < 4; ++key)
            QVERIFY(dialog->keyRow(key)->list()->isEnabled());

        // A name another transmitter has is asked about; "no" keeps the dialog to correct it.
        dialog->nameField()->field()->selectAll();
        // "BAR" differs from the other button's "Bar" in case alone and still counts as the same
        // name.
        QTest::keyClicks(dialog->nameField()->field(), "BAR");
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(answerDialog("No"));
        QVERIFY(dialog->isVisible());
        dialog->nameField()->field()->selectAll();
        QTest::keyClick(dialog->nameField()->field(), Qt::Key_Delete);
        QVERIFY(!dialog->saveButton()->isEnabled()); // a blank name cannot be saved
        QTest::keyClicks(dialog->nameField()->field(), "Teras 5");
        QComboBox& b = *dialog->keyRow(1)->list();
        // The entry is looked up by its stored word, so the test does not depend on the order or
        // the language of the list.
        b.setCurrentIndex(b.findData("Hesap"));
        emit b.activated(b.currentIndex());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!app->window().findChild<ButtonEditDialog*>());
        const Row& row = console->calls.buttonList.value()[0];
        QCOMPARE(row.value("id").toLongLong(), id); // the same row, changed in place
        QCOMPARE(row.value("btncode").toString(), QStringLiteral("5"));
        QCOMPARE(page.model()->index(0, 1).data().toString(), QStringLiteral("Teras 5"));
        QCOMPARE(row.value("button_b").toString(), QStringLiteral("Hesap"));           // as stored
        QCOMPARE(page.model()->index(0, 3).data().toString(), QStringLiteral("Bill")); // shown
        QCOMPARE(bannerMessages(), QStringList{"Button saved successfully"});

        // By keyboard: Enter on the pencil opens it; Escape leaves the button as it was.
        view.setFocus();
        view.setCurrentIndex(view.model()->index(1, 7));
        QTest::keyClick(&view, Qt::Key_Return);
        dialog = app->window().findChild<ButtonEditDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameField()->field()->text(), QStringLiteral("Bar"));
        // The extra text makes the name differ from the stored one, so a save on Escape would show
        // in the last comparison.
        QTest::keyClicks(dialog->nameField()->field(), " 2");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!app->window().findChild<ButtonEditDialog*>());
        QCOMPARE(console->calls.buttonList.value()[1].value("btnadi").toString(), "Bar");
    }

    // Each name strains something different: quoting, SQL text, characters outside the basic
    // plane, right-to-left script, and sheer length for the layout.
    void namesAreStoredAndShownLiterallyAndNothingOverflows_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << R"(Masa "5" 'iç')";
        QTest::newRow("SQL") << "x'); DROP TABLE butonlar; --";
        QTest::newRow("emoji") << "Teras 🍷🎉";
        QTest::newRow("right to left") << "طاولة ٥ שולחן";
        QTest::newRow("500 characters") << QString(500, QChar(u'Ş'));
    }
    void namesAreStoredAndShownLiterallyAndNothingOverflows() {
        QFETCH(QString, name);
        // A window this narrow gives the 500-character name every chance to force a page wider
        // than its space.
        app->window().resize(500, 600);
        auto& add = open<ButtonAddPage>(AddButtonPosition);
        press(5, "1000");
        add.nameField()->field()->setText(name);
        // setText() does not emit textEdited(), which Qt keeps for the user's own edits, so it is
        // emitted here for the form to take the name as typed.
        emit add.nameField()->field()->textEdited(name);
        QTest::mouseClick(add.addButton(), Qt::LeftButton);
        QCOMPARE(console->calls.buttonList.value().at(0).value("btnadi").toString(), name);
        QVERIFY(add.minimumSizeHint().width() <= add.width());

        auto& list = open<ButtonListPage>(ButtonListPosition);
        QCOMPARE(list.model()->index(0, 1).data().toString(), name);
        QVERIFY(list.minimumSizeHint().width() <= list.width());
        // A long name has to be fitted into its column, not make the table scroll sideways.
        QVERIFY(!list.pane()->view()->horizontalScrollBar()->isVisible());

        auto& bulk = open<BulkCancelPage>(BulkCancelPosition);
        // Another code is needed here, because transmitter 5 has just become a call button and
        // those cannot be bulk-cancel buttons.
        press(8, "1000");
        bulk.nameField()->field()->setText(name);
        emit bulk.nameField()->field()->textEdited(name);
        QTest::mouseClick(bulk.addButton(), Qt::LeftButton);
        QCOMPARE(bulk.model()->index(0, 0).data().toString(), name);
        QVERIFY(bulk.minimumSizeHint().width() <= bulk.width());
    }
};

QTEST_MAIN(TestDefinitionPages)
#include "test_definition_pages.moc"
