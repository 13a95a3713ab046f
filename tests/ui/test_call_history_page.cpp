// SPDX-License-Identifier: MIT
#include "console_fixture.h"

#include "ui/pages/call_history_data_source.h"
#include "ui/pages/call_history_page.h"
#include "ui/table/table_pane.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

namespace {

void storeClosed(const FreshDatabase& db, const QString& code, int durum, const QString& zaman,
                 const QString& completetime, const QString& closer = "YourName") {
    db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count) VALUES (?, ?, ?, ?, '1000', 'Servis', ?, ?, 1)",
            {code, "Masa " + code, zaman, durum, completetime, closer});
}

} // namespace

class TestCallHistoryPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;

    /** The page over what the database holds now, with the model checked throughout. */
    std::unique_ptr<CallHistoryPage> openPage() {
        console->calls.callHistory.reload();
        auto page = std::make_unique<CallHistoryPage>(console->translator);
        new QAbstractItemModelTester(
            page->dataSource(), QAbstractItemModelTester::FailureReportingMode::QtTest, page.get());
        page->resize(900, 600);
        return page;
    }

private slots:
    void init() { console = std::make_unique<ConsoleFixture>(); }
    void cleanup() { console.reset(); }

    void withoutClosedCallsItSaysSo() {
        const auto page = openPage();
        QVERIFY(page->pane()->showsEmptyText());
        QCOMPARE(page->dataSource()->rowCount(), 0);
    }

    void oneClosedCallAsARow_data() {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("zaman");
        QTest::addColumn<QString>("completetime");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QColor>("outcomeColour");
        const QString at = "2025-01-03T09:05:00.000";
        QTest::newRow("closed by the staff after 42 s")
            << 1 << at << "2025-01-03T09:05:42.000"
            << QStringList{"7", "Masa 7", "01-03 09:05", "42sn", "Console"} << QColor(0xFF107C10);
        QTest::newRow("completed automatically at 61 s")
            << 3 << "2025-06-10T14:30:00.000"
            << "2025-06-10T14:31:01.000"
            << QStringList{"7", "Masa 7", "06-10 14:30", "1dk 1sn", "Automatic"}
            << QColor(0xFFF7630C);
        QTest::newRow("bulk cancel shows the outcome, not the button")
            << 4 << at << "2025-01-03T10:05:00.000"
            << QStringList{"7", "Masa 7", "01-03 09:05", "60+ dk", "Bulk Cancel"}
            << QColor(0xFF744DA9);
        QTest::newRow("cancel key")
            << 2 << at << "2025-01-03T09:06:15.000"
            << QStringList{"7", "Masa 7", "01-03 09:05", "1dk 15sn", "Canceled"}
            << QColor(0xFFE81123);
        QTest::newRow("a state from a file made elsewhere")
            << 7 << at << ""
            << QStringList{"7", "Masa 7", "01-03 09:05", "Not completed", "Unknown"}
            << QColor(0xFF323130);
        QTest::newRow("an unreadable closing time")
            << 1 << at << "soon"
            << QStringList{"7", "Masa 7", "01-03 09:05", "Not completed", "Console"}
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
        const CallHistoryDataSource& model = *page->dataSource();
        QStringList shown;
        for (int column = 0; column < model.columnCount(); ++column)
            shown << model.index(0, column).data().toString();
        QCOMPARE(shown, cells);
        const QModelIndex outcome = model.index(0, CallHistoryDataSource::Onaylayan);
        QCOMPARE(outcome.data(Qt::ForegroundRole).value<QColor>(), outcomeColour);
        QVERIFY(outcome.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!model.index(0, 0).data(Qt::FontRole).isValid());
    }

    void newestCreatedFirstOnAlternatingRows() {
        storeClosed(console->database, "1", 1, "2025-01-03T09:00:00.000",
                    "2025-01-03T09:30:00.000");
        storeClosed(console->database, "2", 1, "2025-01-03T09:10:00.000",
                    "2025-01-03T09:11:00.000");
        storeClosed(console->database, "3", 1, "2025-01-03T09:20:00.000",
                    "2025-01-03T09:21:00.000");
        const auto page = openPage();
        const CallHistoryDataSource& model = *page->dataSource();
        QStringList codes;
        QList<QColor> backgrounds;
        for (int row = 0; row < model.rowCount(); ++row) {
            codes << model.index(row, 0).data().toString();
            backgrounds << model.index(row, 2).data(Qt::BackgroundRole).value<QColor>();
        }
        QCOMPARE(codes, QStringList({"3", "2", "1"})); // closing order plays no part
        QCOMPARE(backgrounds, QList<QColor>({QColor(0xFFE6E6E6), Qt::white, QColor(0xFFE6E6E6)}));
        QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Duration");
        console->translator.changeLocale("tr-TR");
        QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Süre");
        QCOMPARE(model.index(0, 4).data().toString(), "Konsol");
    }

    // A close while the page is shown comes in as a row at the top: the table is not reset,
    // and an operator reading further down keeps the rows he reads where they are.
    void aCloseComesInAtTheTop_data() {
        QTest::addColumn<bool>("scrolledDown");
        QTest::newRow("at the top: the new row shows") << false;
        QTest::newRow("further down: the place is kept") << true;
    }
    void aCloseComesInAtTheTop() {
        QFETCH(bool, scrolledDown);
        for (int i = 0; i < 200; ++i)
            storeClosed(console->database, QString::number(i), 1, "2025-01-03T09:00:00.000",
                        "2025-01-03T09:01:00.000");
        const CagriPtr open = console->openCall("new", "Bahçe");
        const auto page = openPage();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTableView& table = *page->table();
        if (scrolledDown)
            table.scrollTo(page->dataSource()->index(150, 0), QAbstractItemView::PositionAtTop);
        const QString firstShown = table.indexAt({5, 5}).data().toString();
        QSignalSpy inserted(page->dataSource(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(page->dataSource(), &QAbstractItemModel::modelReset);

        console->calls.closeCall("new", "1000");

        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 0);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(page->dataSource()->index(0, 0).data().toString(), "new");
        QCOMPARE(table.indexAt({5, 5}).data().toString(), scrolledDown ? firstShown : "new");
    }
};

QTEST_MAIN(TestCallHistoryPage)
#include "test_call_history_page.moc"
