// SPDX-License-Identifier: MIT
#include "console_fixture.h"

#include "ui/history/call_history_model.h"
#include "ui/history/call_history_page.h"
#include "ui/history/history_filter_bar.h"
#include "ui/table/table_pane.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QWheelEvent>

namespace {

// Writes a closed call straight into the table, past the engine, so a test can choose any state
// and any times, even unreadable ones. The table's name is made from the code, and who took the
// call is left unset. The history does not know of the row until openPage reloads it.
void storeClosed(const FreshDatabase& db, const QString& code, int durum, const QString& zaman,
                 const QString& completetime, const QString& closer = "YourName") {
    db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count) VALUES (?, ?, ?, ?, '1000', 'Servis', ?, ?, 1)",
            {code, "Masa " + code, zaman, durum, completetime, closer});
}

// Stores a call created and closed at noon of the given day. Rows of one day therefore share their
// times, and the tests expect the one stored later to come first: "Teras 1" before "BAHÇE 10".
void storeNamed(const FreshDatabase& db, const QString& name, const QString& day,
                const QString& istek = "Servis") {
    const QString at = day + "T12:00:00.000";
    db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count) VALUES ('1', ?, ?, 1, '1000', ?, ?, 'YourName', 1)",
            {name, at, istek, at});
}

// Reads only the rows in the model's window, which is the whole history only as long as it fits,
// as the few rows of the filter tests do.
QStringList shownNames(const CallHistoryModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, CallHistoryModel::Masaadi).data().toString();
    return names;
}

} // namespace

// Drives the call history page over a fresh database for each test. Rows are mostly written by SQL
// first, then openPage reloads the history and builds the page; calls closed through the engine
// after that must reach the open page by themselves. The tests look at what the model, filter bar,
// table and scroll bar report. The model holds just a window of rows, so rowCount is what fits on
// screen and historyRows the whole history.
class TestCallHistoryPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Kept as a member because the page is returned to the test and must not outlive the services
    // it was built from. Another openPage call replaces them, so the earlier page has to be gone
    // by then.
    std::unique_ptr<ConsoleServices> services;

    /** The page over what the database holds now, with the model checked throughout. */
    std::unique_ptr<CallHistoryPage> openPage() {
        // Picks up the rows the test wrote by SQL, which the engine was not told about.
        console->calls.callHistory.reload();
        services = std::make_unique<ConsoleServices>(console->services());
        auto page = std::make_unique<CallHistoryPage>(PageContext{*services});
        // The page is its parent, so the tester lives and ends with the page and checks the model
        // through all that a test does.
        new QAbstractItemModelTester(page->historyModel(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     page.get());
        page->resize(900, 600);
        return page;
    }

private slots:
    void init() { console = std::make_unique<ConsoleFixture>(); }
    void cleanup() { console.reset(); }

    void withoutClosedCallsItSaysSo() {
        const auto page = openPage();
        QVERIFY(page->pane()->showsEmptyText());
        QCOMPARE(page->historyModel()->rowCount(), 0);
    }

    // The cells are code, table, request, creation time, duration, outcome, taken by, taken at and
    // closed by. The closer "Kasa" is stored in each of these rows but expected only where the
    // staff closed the call, in state 1.
    void oneClosedCallAsARow_data() {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("zaman");
        QTest::addColumn<QString>("completetime");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QColor>("outcomeColour");
        const QString at = "2025-01-03T09:05:00.000";
        QTest::newRow("closed by the staff after 42 s")
            << 1 << at << "2025-01-03T09:05:42.000"
            << QStringList{"7",       "Masa 7", "Service", "01-03 09:05", "42s",
                           "Console", "",       "",        "Kasa"}
            << QColor(0xFF107C10);
        // From 14:30:00 to 14:31:01 is 61 s, just past the point where the text changes from
        // seconds to minutes and seconds.
        QTest::newRow("completed automatically at 61 s")
            << 3 << "2025-06-10T14:30:00.000"
            << "2025-06-10T14:31:01.000"
            << QStringList{"7", "Masa 7", "Service", "06-10 14:30", "1m 1s", "Automatic",
                           "",  "",       ""}
            << QColor(0xFFF7630C);
        // From 09:05 to 10:05 is exactly 60 minutes, so the limit itself already reads "60+ min".
        QTest::newRow("bulk cancel shows the outcome, not the button")
            << 4 << at << "2025-01-03T10:05:00.000"
            << QStringList{"7", "Masa 7", "Service", "01-03 09:05", "60+ min", "Bulk Cancel",
                           "",  "",       ""}
            << QColor(0xFF744DA9);
        QTest::newRow("cancel key")
            << 2 << at << "2025-01-03T09:06:15.000"
            << QStringList{"7", "Masa 7", "Service", "01-03 09:05", "1m 15s", "Canceled",
                           "",  "",       ""}
            << QColor(0xFFE81123);
        // An unknown state must still give a full row: a neutral outcome with its own colour, and
        // no duration because the closing time is empty.
        QTest::newRow("a state from a file made elsewhere")
            << 7 << at << ""
            << QStringList{"7", "Masa 7", "Service", "01-03 09:05", "Not completed", "Unknown",
                           "",  "",       ""}
            << QColor(0xFF323130);
        // Only the duration suffers from the bad time; outcome and closer come from other columns
        // and stay.
        QTest::newRow("an unreadable closing time")
            << 1 << at << "soon"
            << QStringList{"7",       "Masa 7", "Service", "01-03 09:05", "Not completed",
                           "Console", "",       "",        "Kasa"}
            << QColor(0xFF107C10);
    }
    void oneClosedCallAsARow() {
        QFETCH(int, durum);
        QFETCH(QString, zaman);
        QFETCH(QString, completetime);
        QFETCH(QStringList, cells);
        QFETCH(QColor, outcomeColour);
        storeClosed(console->database, "7", durum, zaman, completetime, "Kasa");
        const auto page = openPage();
        QVERIFY(!page->pane()->showsEmptyText());
        const CallHistoryModel& model = *page->historyModel();
        QStringList shown;
        for (int column = 0; column < model.columnCount(); ++column)
            shown << model.index(0, column).data().toString();
        QCOMPARE(shown, cells);
        const QModelIndex outcome = model.index(0, CallHistoryModel::Onaylayan);
        QCOMPARE(outcome.data(Qt::ForegroundRole).value<QColor>(), outcomeColour);
        QVERIFY(outcome.data(Qt::FontRole).value<QFont>().bold());
        // Other cells give no font at all and so leave the choice to the view; here the first
        // column stands for them.
        QVERIFY(!model.index(0, 0).data(Qt::FontRole).isValid());
    }

    // Who took a call and when stand beside its outcome; the staff's nameless close names
    // nobody as its closer.
    void whoTookAndClosedACall() {
        // Written out in full because storeClosed does not set taken_by and taken_at.
        console->database.peek(
            "INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count, taken_by, taken_at) VALUES ('7', 'Masa 7', "
            "'2025-01-03T09:05:00.000', 1, '1000', 'Servis', '2025-01-03T09:09:00.000', "
            "'YourName', 1, 'Ayşe', '2025-01-03T09:06:30.000')");
        const auto page = openPage();
        const CallHistoryModel& model = *page->historyModel();
        QCOMPARE(
            model.headerData(CallHistoryModel::TakenBy, Qt::Horizontal, Qt::DisplayRole).toString(),
            "Taken By");
        QCOMPARE(model.index(0, CallHistoryModel::TakenBy).data().toString(), "Ayşe");
        QCOMPARE(model.index(0, CallHistoryModel::TakenAt).data().toString(), "01-03 09:06");
        QCOMPARE(model.index(0, CallHistoryModel::Onaylayan).data().toString(), "Console");
        // The stored 'YourName' stands for a close without a name, so the column stays empty
        // although the outcome still reads "Console".
        QCOMPARE(model.index(0, CallHistoryModel::ClosedBy).data().toString(), "");
    }

    void newestCreatedFirstOnAlternatingRows() {
        // The closing times are mixed on purpose: newest close first would give 1, 3, 2, while the
        // expected order is 3, 2, 1.
        storeClosed(console->database, "1", 1, "2025-01-03T09:00:00.000",
                    "2025-01-03T09:30:00.000");
        storeClosed(console->database, "2", 1, "2025-01-03T09:10:00.000",
                    "2025-01-03T09:11:00.000");
        storeClosed(console->database, "3", 1, "2025-01-03T09:20:00.000",
                    "2025-01-03T09:21:00.000");
        const auto page = openPage();
        const CallHistoryModel& model = *page->historyModel();
        QStringList codes;
        QList<QColor> backgrounds;
        for (int row = 0; row < model.rowCount(); ++row) {
            codes << model.index(row, 0).data().toString();
            backgrounds << model.index(row, 2).data(Qt::BackgroundRole).value<QColor>();
        }
        QCOMPARE(codes, QStringList({"3", "2", "1"})); // closing order plays no part
        QCOMPARE(backgrounds, QList<QColor>({QColor(0xFFE6E6E6), Qt::white, QColor(0xFFE6E6E6)}));
        QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Duration");
        // No reload follows: header, outcome and request must be translated when they are read,
        // not when the row is loaded.
        console->translator.changeLocale("tr-TR");
        QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Süre");
        QCOMPARE(model.index(0, 5).data().toString(), "Konsol");
        QCOMPARE(model.index(0, CallHistoryModel::Istek).data().toString(), "Servis");
    }

    // The request is shown in the language on screen; a custom one as typed.
    void theRequestInTheLanguageOnScreen() {
        storeNamed(console->database, "Bar", "2025-01-02", "Hesap");
        // Same day and noon as the row before, so it comes first only because it was stored later.
        storeNamed(console->database, "Bar", "2025-01-02", "Su lütfen");
        const auto page = openPage();
        const CallHistoryModel& model = *page->historyModel();
        // Reads the cells anew on each call, so the same check serves before and after the change
        // of language.
        const auto requests = [&] {
            return QStringList{model.index(0, CallHistoryModel::Istek).data().toString(),
                               model.index(1, CallHistoryModel::Istek).data().toString()};
        };
        QCOMPARE(requests(), QStringList({"Su lütfen", "Bill"}));
        console->translator.changeLocale("tr-TR");
        QCOMPARE(requests(), QStringList({"Su lütfen", "Hesap"}));
    }

    // A manager narrows the history by a part of a table's name (any case, Turkish letters
    // too) and by days; what is left keeps the history's order.
    void theFilterNarrowsTheHistory_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QDate>("from"); // invalid: every day
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("names");
        const QDate none;
        QTest::newRow("no filter: every call")
            << "" << none << none << QStringList{"Işık 3", "Teras 1", "BAHÇE 10", "Bahçe 2", "Bar"};
        QTest::newRow("a part of the name, in another case")
            << "bahçe" << none << none << QStringList{"BAHÇE 10", "Bahçe 2"};
        QTest::newRow("dotted and dotless i are one letter")
            << "IŞIK" << none << none << QStringList{"Işık 3"};
        QTest::newRow("one day") << "" << QDate(2025, 1, 4) << QDate(2025, 1, 4)
                                 << QStringList{"Teras 1", "BAHÇE 10"};
        // The two ends are swapped when needed: from the 3rd to the 2nd means both days, the 2nd
        // and the 3rd.
        QTest::newRow("a range given backwards")
            << "" << QDate(2025, 1, 3) << QDate(2025, 1, 2) << QStringList{"Bahçe 2", "Bar"};
        // Both conditions must hold. "ba" also fits "Bahçe 2" and "Bar", but their days lie
        // outside the range; "Teras 1" has the day but not the name.
        QTest::newRow("a name and a day")
            << "ba" << QDate(2025, 1, 4) << QDate(2025, 1, 5) << QStringList{"BAHÇE 10"};
        // As a LIKE pattern "%_" would match any name that is not empty; taken as plain text it
        // matches none.
        QTest::newRow("characters SQL would read as patterns")
            << "%_" << none << none << QStringList{};
    }
    void theFilterNarrowsTheHistory() {
        QFETCH(QString, search);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, names);
        storeNamed(console->database, "Bar", "2025-01-02");
        storeNamed(console->database, "Bahçe 2", "2025-01-03");
        storeNamed(console->database, "BAHÇE 10", "2025-01-04");
        storeNamed(console->database, "Teras 1", "2025-01-04");
        storeNamed(console->database, "Işık 3", "2025-01-05");
        const auto page = openPage();
        // An invalid date marks a row without a day filter, so the bar is left at its initial
        // choice.
        if (from.isValid())
            page->filterBar()->chooseRange(from, to);
        page->filterBar()->searchFor(search);
        // A search may still be running after searchFor returns, and the rows are final only when
        // it has ended.
        QTRY_VERIFY(!page->historyModel()->history().searching());
        QCOMPARE(shownNames(*page->historyModel()), names);
        const bool filtered = !search.isEmpty() || from.isValid();
        // The count is shown only while a filter is on; without one the status text is empty, not
        // "5 calls found".
        QCOMPARE(page->statusText(),
                 filtered ? QString("%1 calls found").arg(names.size()) : QString());
        QCOMPARE(page->pane()->showsEmptyText(), names.isEmpty());
        if (names.isEmpty())
            QCOMPARE(page->pane()->emptyText(), "No calls match the search");
        page->filterBar()->searchFor("");
        page->filterBar()->chooseDays(HistoryFilterBar::AllDays);
        // With both filters cleared the whole history is back at once, so this check does not
        // wait.
        QCOMPARE(page->historyModel()->historyRows(), 5);
        QCOMPARE(page->statusText(), QString());
    }

    // While a filter is on, a close comes in when it matches, and only then.
    void aFilteredHistoryTakesInTheClosesThatMatch() {
        storeNamed(console->database, "Bahçe 2", "2025-01-03");
        const auto page = openPage();
        page->filterBar()->searchFor("bahçe");
        QTRY_VERIFY(!page->historyModel()->history().searching());
        (void)console->openCall("10", "Bahçe 10");
        (void)console->openCall("11", "Bar");
        // Both calls are closed the same way and differ only in the table's name: "Bahçe 10"
        // passes the filter and raises the count to 2, "Bar" must change neither rows nor count.
        console->calls.closeCall("10", "1000");
        console->calls.closeCall("11", "1000");
        QCOMPARE(shownNames(*page->historyModel()), QStringList({"Bahçe 10", "Bahçe 2"}));
        QCOMPARE(page->statusText(), "2 calls found");
        console->translator.changeLocale("tr-TR");
        QCOMPARE(page->statusText(), "2 çağrı bulundu");
    }

    /** `rows` closed calls created a minute apart: code 0 the oldest, the last row. */
    std::unique_ptr<CallHistoryPage> shownPageOf(int rows) {
        // Code i is created i minutes after 09:00, so of 200 rows code 0 is from 09:00 and code
        // 199 from 12:19. A row at place p in the history therefore has code 199 - p.
        const QDateTime first(QDate(2025, 1, 3), QTime(9, 0));
        for (int i = 0; i < rows; ++i) {
            const QString at = first.addSecs(60 * i).toString("yyyy-MM-ddTHH:mm:ss.zzz");
            storeClosed(console->database, QString::number(i), 1, at, at);
        }
        auto page = openPage();
        // The number of rows in the window follows from the real height of the table, so the page
        // has to be on screen before a test reads it.
        page->show();
        // Gives null instead of failing here, because QVERIFY can't be used in a function that
        // returns a value. Callers check the pointer first.
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page;
    }

    // The table holds a window as tall as the screen; the keys, the wheel and the page's bar
    // move it over the whole history, and each row keeps the stripe of its place.
    void theWindowMovesOverTheHistory_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("firstCode"); // with -1: the window ends at the oldest call
        QTest::newRow("down arrow: one row") << int(Qt::Key_Down) << 0 << 198;
        QTest::newRow("wheel: three rows") << 0 << -120 << 196;
        QTest::newRow("page down: a window") << int(Qt::Key_PageDown) << 0 << -2;
        QTest::newRow("end: the oldest call last") << int(Qt::Key_End) << 0 << -1;
        QTest::newRow("home after end: the newest first") << int(Qt::Key_Home) << 0 << 199;
    }
    void theWindowMovesOverTheHistory() {
        QFETCH(int, key);
        QFETCH(int, wheel);
        QFETCH(int, firstCode);
        const auto page = shownPageOf(200);
        QVERIFY(page);
        const CallHistoryModel& model = *page->historyModel();
        const int window = model.rowCount();
        // The model must hold more than one row but not all 200; otherwise moving the window would
        // prove nothing.
        QVERIFY(window > 1 && window < 200);
        QCOMPARE(window, model.windowCapacity());
        QTableView& table = *page->table();
        QVERIFY(table.rowViewportPosition(window - 1) + table.rowHeight(window - 1) <=
                table.viewport()->height()); // the last row is never cut

        // The page opens at the top, where Home would have nothing to do, so this row goes to the
        // end first.
        if (key == Qt::Key_Home)
            QTest::keyClick(&table, Qt::Key_End);
        if (key != 0)
            QTest::keyClick(&table, Qt::Key(key));
        if (wheel != 0) {
            // One notch towards the user, given as an angle with no pixel distance. It is sent to
            // the viewport, the widget under the pointer, as a real wheel turn would be.
            QWheelEvent turn({10, 10}, table.viewport()->mapToGlobal(QPoint(10, 10)), {},
                             {0, wheel}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(table.viewport(), &turn);
        }

        // With a window of 20 rows, the end shows codes 19 to 0, so the first is window - 1 = 19;
        // one page down skips 20 rows and starts at 199 - 20 = 179.
        const int expected = firstCode == -1   ? window - 1
                             : firstCode == -2 ? 199 - window
                                               : firstCode;
        QCOMPARE(model.index(0, 0).data().toString(), QString::number(expected));
        // The bar's value is the number of newer rows above the window: 3 after the wheel, when
        // code 196 is on top.
        QCOMPARE(page->scrollBar()->value(), 199 - expected);
        QCOMPARE(model.rowCount(), window);
        // The stripe belongs to the place in the whole history, not in the window: three rows
        // down, place 3 is odd and white although it is the window's first row. Stripes by window
        // row would seem to stand still while the text moves.
        const QColor stripe = (199 - expected) % 2 == 0 ? QColor(0xFFE6E6E6) : QColor(Qt::white);
        QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), stripe);
    }

    // A close while the page is shown comes in as a row at the top of a window at the top,
    // without a reset; a window further down moves with the rows the operator reads.
    void aCloseComesInAtTheTop_data() {
        QTest::addColumn<bool>("scrolledDown");
        QTest::newRow("at the top: the new row shows") << false;
        QTest::newRow("further down: the place is kept") << true;
    }
    void aCloseComesInAtTheTop() {
        QFETCH(bool, scrolledDown);
        const auto page = shownPageOf(200);
        QVERIFY(page);
        // Opened before the spies are set, and not part of the history until it is closed; the
        // close alone must bring the 201st row.
        const CagriPtr open = console->openCall("new", "Bahçe"); // created after every row
        if (scrolledDown)
            page->scrollBar()->setValue(150);
        QTableView& table = *page->table();
        // The row under this point is the top one on screen, so comparing its code before and
        // after shows whether the reader's place moved.
        const QString firstShown = table.indexAt({5, 5}).data().toString();
        QSignalSpy inserted(page->historyModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(page->historyModel(), &QAbstractItemModel::modelReset);

        console->calls.closeCall("new", "1000");

        QCOMPARE(reset.size(), 0);
        QCOMPARE(page->historyModel()->historyRows(), 201);
        // The window was full already, so a row that comes in at the top must push one out at the
        // bottom.
        QCOMPARE(page->historyModel()->rowCount(), page->historyModel()->windowCapacity());
        QCOMPARE(table.indexAt({5, 5}).data().toString(), scrolledDown ? firstShown : "new");
        // Place 150 holds code 49. The new row above moves that call to place 151, and the bar
        // follows so that code 49 stays on top.
        QCOMPARE(page->scrollBar()->value(), scrolledDown ? 151 : 0);
        // Further down the rows on screen stay the same, so the model has no insert to announce;
        // at the top it announces exactly one.
        QCOMPARE(inserted.size(), scrolledDown ? 0 : 1);
        // The signal's arguments are the parent, the first and the last row; the first must be 0,
        // the top of the window.
        if (!scrolledDown)
            QCOMPARE(inserted[0][1].toInt(), 0);
    }

    // A narrow window shows the whole call time and outcome, and wraps the header labels.
    void aNarrowWindowCutsNoCallTimeNorOutcome() {
        console->translator.changeLocale("tr-TR");
        storeClosed(console->database, "7", 2, "2025-05-06T13:45:00.000",
                    "2025-05-06T13:46:00.000");
        const auto page = openPage();
        page->resize(500, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTableView& table = *page->table();
        for (int column : {CallHistoryModel::Zaman, CallHistoryModel::Onaylayan}) {
            const QModelIndex cell = page->historyModel()->index(0, column);
            QFont font = table.font();
            // Outcomes are drawn bold and so need more width than the table's own font suggests. A
            // cell that gives no font yields a default QFont, which is not bold, and is measured
            // as plain text.
            font.setBold(cell.data(Qt::FontRole).value<QFont>().bold());
            // Strictly less, so a text exactly as wide as its column also fails.
            QVERIFY2(QFontMetrics(font).horizontalAdvance(cell.data().toString()) <
                         table.columnWidth(column),
                     qPrintable(cell.data().toString()));
        }
        // Header labels must not be shortened with dots either when the columns get narrow.
        QCOMPARE(table.horizontalHeader()->textElideMode(), Qt::ElideNone);
    }
};

QTEST_MAIN(TestCallHistoryPage)
#include "test_call_history_page.moc"
