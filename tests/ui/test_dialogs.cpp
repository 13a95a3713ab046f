// SPDX-License-Identifier: MIT
// Every question the console asks (closing it, closing a call, deleting a button, leaving
// settings not applied) puts its answers where the desktop puts yes and no.
#include "console_fixture.h"

#include "ui/buttons/button_list_page.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/page/nav_items.h"
#include "ui/shell/window_shell.h"
#include "ui/table/delete_button_delegate.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"
#include "ui/widgets/confirm_dialog.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QTableView>

namespace {

/** The platform's style, with the dialog button order of another desktop. */
class DesktopStyle : public QProxyStyle {
public:
    // The base is named outright as Fusion, so that the button order is the one thing that differs
    // between the desktops tested.
    explicit DesktopStyle(QDialogButtonBox::ButtonLayout layout)
        : QProxyStyle(QStringLiteral("Fusion"))
        , layout_(layout) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // QDialogButtonBox asks the style for this hint to order its buttons, so answering it here
        // is enough to imitate another desktop. Every other hint goes on to the base style.
        if (hint == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    QDialogButtonBox::ButtonLayout layout_;
};

// Where each desktop puts an action among "Yes" and "No" (Qt's button box layouts).
qsizetype takePlace(QDialogButtonBox::ButtonLayout layout) {
    // The result is an index for inserting into a list of two answers. With the Windows order, 2
    // turns Yes, No into Yes, No, Take; with the GNOME order, 0 turns No, Yes into Take, No, Yes.
    switch (layout) {
    case QDialogButtonBox::WinLayout:
    case QDialogButtonBox::KdeLayout:
        return 2; // after yes and no
    default:
        return 0; // ahead of no and yes
    }
}

} // namespace

// Raises each question by ask(), finds it with openDialog() and compares its buttons or its text.
// There is no init() here: a test sets the style first if it needs one and then opens the window
// itself, because the style has to be in place before the dialog is built.
class TestDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    std::unique_ptr<ConsoleApp> app;

    WindowShell& home() { return *app->window().shell(); }

    // A dialog that has been answered may still be a child of the window, so only a visible one
    // counts. Null means that no question is open, and the tests check for it.
    ConfirmDialog* openDialog() {
        for (ConfirmDialog* dialog : app->window().findChildren<ConfirmDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    /** Opens the question named `which` as the operator does. */
    void ask(const QString& which) {
        // Each branch returns with its question still open, so the caller can inspect it.
        if (which == "close console") {
            app->window().close();
        } else if (which == "close call") {
            console->openCall(QStringLiteral("7"), QStringLiteral("Terrace 7"));
            auto* screen = qobject_cast<MonitoringScreen*>(home().currentPage());
            // The call just opened is the only one in this test, so its card is number 0.
            QTest::mouseClick(screen->grid(), Qt::LeftButton, {},
                              screen->grid()->cardRect(0).center());
        } else {
            // If the insert fails, QVERIFY leaves ask() alone; the test then stops at its own
            // check that a dialog is open.
            QVERIFY(DatabaseHelper::instance()
                        .insertButton("7", "Terrace 7", "Servis", "-", "-", "-")
                        .stored());
            console->calls.loadButtonList();
            home().select(ButtonListPosition);
            auto* page = qobject_cast<ButtonListPage*>(home().currentPage());
            QTableView* view = page->pane()->view();
            auto* buttons = qobject_cast<DeleteButtonDelegate*>(view->itemDelegate());
            // The delete request is made through the delegate, not by a click, for the cell in the
            // last column, where the bin is.
            buttons->requestDelete(page->model()->index(0, page->model()->columnCount() - 1));
        }
    }

private slots:
    // The app goes first, since its window works with the fixture's services. The style is put
    // back last, when no window uses it: setStyle() deletes the application's previous style, so
    // no pointer to a DesktopStyle may be kept.
    void cleanup() {
        app.reset();
        console.reset();
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    // Makes twelve rows, three questions on four desktops. The layout travels as an int and is
    // cast back in the test.
    void everyQuestionPutsYesAndNoWhereTheDesktopDoes_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("answers");
        const std::pair<const char*, QDialogButtonBox::ButtonLayout> desktops[] = {
            {"Windows", QDialogButtonBox::WinLayout},
            {"KDE", QDialogButtonBox::KdeLayout},
            {"GNOME", QDialogButtonBox::GnomeLayout},
            {"macOS", QDialogButtonBox::MacLayout}};
        for (const char* question : {"close console", "close call", "delete button"})
            for (const auto& [desktop, layout] : desktops) {
                const bool yesFirst =
                    layout == QDialogButtonBox::WinLayout || layout == QDialogButtonBox::KdeLayout;
                QStringList answers =
                    yesFirst ? QStringList{"Yes", "No"} : QStringList{"No", "Yes"};
                // A call nobody took yet can be taken instead: an action, where the desktop
                // puts one.
                if (qstrcmp(question, "close call") == 0)
                    answers.insert(takePlace(layout), QStringLiteral("Take"));
                QTest::addRow("%s on %s", question, desktop) << question << int(layout) << answers;
            }
    }
    void everyQuestionPutsYesAndNoWhereTheDesktopDoes() {
        QFETCH(QString, question);
        QFETCH(int, layout);
        QFETCH(QStringList, answers);
        // The application takes ownership of the style, so it is not deleted here.
        QApplication::setStyle(new DesktopStyle(QDialogButtonBox::ButtonLayout(layout)));
        QVERIFY(showFreshWindow(console, app, {1200, 800}));
        ask(question);
        ConfirmDialog* dialog = openDialog();
        QVERIFY(dialog);
        QStringList shown;
        // The texts are compared as a list, so a wrong order fails as surely as a missing or an
        // extra button.
        for (const QPushButton* button : dialog->shownButtons())
            shown << button->text();
        QCOMPARE(shown, answers);
        QVERIFY(dialog->findChild<QDialogButtonBox*>());
        // Tab follows the order on screen.
        QPushButton* first = dialog->shownButtons().front();
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        // The order is asked for again after the key press, and the focus must be on its second
        // entry, whichever answer that is on this desktop.
        QCOMPARE(QApplication::focusWidget(), dialog->shownButtons().at(1));
    }

    // The table's name stays as it was given, while the request changes with the language: Service
    // in English, Servis in Turkish.
    void closingACallNamesItsTableAndItsRequest_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("question");
        QTest::newRow("English")
            << "en-US"
            << "Are you sure you want to close the call from Terrace 7 (Service)?";
        QTest::newRow("Turkish")
            << "tr-TR"
            << "Terrace 7 (Servis) çağrısını kapatmak istediğinizden emin misiniz?";
    }
    void closingACallNamesItsTableAndItsRequest() {
        QFETCH(QString, locale);
        QFETCH(QString, question);
        QVERIFY(showFreshWindow(console, app, {1200, 800}));
        // The language changes after the window is shown and before the question is asked, so the
        // dialog has to use the current one.
        console->translator.changeLocale(locale);
        ask("close call");
        QVERIFY(openDialog());
        QCOMPARE(openDialog()->message(), question);
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
