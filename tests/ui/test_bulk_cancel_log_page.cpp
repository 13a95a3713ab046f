// SPDX-License-Identifier: MIT
#include "console_fixture.h"

#include "ui/buttons/bulk_cancel_log_page.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"

#include <QAbstractItemModelTester>

/** The bulk-cancel log page over the engine's log, following bulk cancels while it is shown. */
class TestBulkCancelLogPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;

    // Reads the display text of each column in order, so one comparison covers a whole row and
    // also fails when a column is added or moved.
    QStringList rowTexts(const QAbstractItemModel& model, int row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        return cells;
    }

private slots:
    void init() { console = std::make_unique<ConsoleFixture>(); }
    void cleanup() { console.reset(); }

    void bulkCancelsComeInNewestFirstWhileShown() {
        const ConsoleServices services = console->services();
        // Declared before the page so that it outlives it.
        BulkCancelLogPage page(PageContext{services});
        RowListTableModel& model = *page.model();
        // Watches each change the model announces and reports a broken model rule as a test
        // failure, so the inserts below are checked too.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(page.pane()->showsEmptyText());
        QCOMPARE(page.pane()->emptyText(), "No records yet");

        console->calls.triggerBulkCancel("9", "Kasa"); // nothing open: nothing logged
        QCOMPARE(model.rowCount(), 0);

        console->openCall("1", "Bahçe");
        console->clock.advanceSecs(7); // 12:00:07
        console->calls.triggerBulkCancel("9", "Kasa");
        QVERIFY(!page.pane()->showsEmptyText());
        // The row gives date, time, button name and code, while triggerBulkCancel takes the code
        // first and the name second.
        QCOMPARE(rowTexts(model, 0), QStringList({"06.05.2024", "12:00:07", "Kasa", "9"}));

        // A bulk cancel is logged only when a call is open, so the second one needs a new call.
        console->openCall("2", "Teras");
        // 9 h 1 min later: 12:00:07 becomes 21:01:07, still on the same date.
        console->clock.advanceSecs(9 * 3600 + 60); // 21:01:07
        console->calls.triggerBulkCancel("8", "Bar");
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(rowTexts(model, 0), QStringList({"06.05.2024", "21:01:07", "Bar", "8"}));
        // The stripe goes by place: the newest row, at 0, is grey and the one below it white.
        QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFFF0F0F0));
        QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Button Info");
    }
};

QTEST_MAIN(TestBulkCancelLogPage)
#include "test_bulk_cancel_log_page.moc"
