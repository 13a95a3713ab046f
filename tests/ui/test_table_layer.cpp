// SPDX-License-Identifier: MIT
// The table layer the table pages share: the model over an observable list, the view's
// conventions, the empty text and the delete button.
#include "i18n/translator.h"
#include "ui/table/delete_button_delegate.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Puts a table model over an observable list of rows, shows it in a pane with a delete button
// delegate, and checks both the signals the model sends and the pixels that are drawn. A change
// travels from the list to the model, which tells the view which rows moved, and the pane swaps to
// its empty text when no row is left. Each case starts from the same three buttons, with ids 11,
// 12 and 13. The columns name the row key to read and the translation key of the header, so the
// keys must match those of the rows made here.
const std::vector<TableColumn> columns{
    {"btncode", "button_code"},
    {"btnadi", "button_name"},
    {"actions", "actions", actionsColumnWidth, ColumnKind::DeleteButton},
};

// The id has no column of its own; the model gives it out through RowIdRole, and the delete button
// reports it.
Row button(qint64 id, const QString& code, const QString& name) {
    return {{"id", id}, {"btncode", code}, {"btnadi", name}};
}

using RowsChange = std::function<void(ObservableList<Row>&)>;

/**
 * What a model tells its views, as text: "inserted 0..1", "removed 1..1", "changed 1..1" (cells
 * changed), "restriped 2..3" (only their stripe colours), "reset".
 */
struct ModelSignals : QObject {
    // Hears only what happens after it is built, so a case creates it just before the change it
    // wants to follow.
    explicit ModelSignals(const QAbstractItemModel& model) {
        // Makes one slot for each label. The label is captured as a pointer, which holds because
        // the callers pass string literals.
        const auto rows = [this](const char* what) {
            return [this, what](const QModelIndex&, int first, int last) {
                seen << QStringLiteral("%1 %2..%3").arg(what).arg(first).arg(last);
            };
        };
        connect(&model, &QAbstractItemModel::rowsInserted, this, rows("inserted"));
        connect(&model, &QAbstractItemModel::rowsRemoved, this, rows("removed"));
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { seen << "reset"; });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    // Only a change that names the background role and nothing else counts as
                    // restriped; an empty list of roles or a longer one counts as changed cells.
                    const bool stripes = roles == QList<int>{Qt::BackgroundRole};
                    seen << QStringLiteral("%1 %2..%3")
                                .arg(stripes ? "restriped" : "changed")
                                .arg(from.row())
                                .arg(to.row());
                });
    }
    QStringList seen;
};

} // namespace

// Lets the test data carry a function as a column, so each row can bring its own change of the
// list. It stands outside the unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(RowsChange)

class TestTableLayer : public QObject {
    Q_OBJECT

    Translator translator;
    // Outlives the window and is filled again before each case.
    ObservableList<Row> list;
    // Parent of the model and the pane, so resetting it deletes both, and the plain pointers below
    // are valid only until then.
    std::unique_ptr<QWidget> window;
    RowListTableModel* model = nullptr;
    TablePane* pane = nullptr;
    // Ids the delegate asked to delete. The list itself is left alone, so a case can compare the
    // request by itself.
    QList<qint64> deleted;

    QTableView& view() { return *pane->view(); }
    // In the coordinates of the viewport, which is also where the mouse events are sent and the
    // pixels are read.
    QPoint cellCentre(int row, int column) {
        return view().visualRect(model->index(row, column)).center();
    }
    ConfirmDialog* openDialog() {
        const auto dialogs = window->findChildren<ConfirmDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }
    // Paints the viewport into an image and reads one point, so it answers with the colour really
    // drawn, style sheet included, and not with what the model says.
    QColor pixel(QPoint at) { return view().viewport()->grab().toImage().pixelColor(at); }

private slots:
    // Runs once, before any widget exists, so the windows are built with the English texts and the
    // style sheet in place.
    void initTestCase() {
        QVERIFY(translator.load(QStringLiteral("en-US")));
        qApp->setStyleSheet(theme::styleSheet());
    }

    void init() {
        // Filled before the model is made, so the model starts with three rows and no signal of
        // this step reaches a case.
        list.set({button(11, "5", "Masa 5"), button(12, "6", "Masa 6"), button(13, "7", "Bar")});
        window = std::make_unique<QWidget>();
        window->resize(700, 400);
        model = new RowListTableModel(list, translator, columns, theme::greyRowsE6, window.get());
        // A child of the model, so it checks every signal for as long as the model lives and goes
        // with it.
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model);
        pane = new TablePane(translator, "no_buttons", *model, window.get());
        pane->setGeometry(window->rect());
        deleted.clear();
        new DeleteButtonDelegate(view(), translator, theme::deleteIconRed,
                                 [this](qint64 id) { deleted << id; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() {
        // The window goes first, so the return to English has no table left to retitle.
        window.reset();
        // Undoes the switch to Turkish, since the translator is shared by the cases.
        QVERIFY(translator.load(QStringLiteral("en-US")));
    }

    void cellsHeadersAndRowColours() {
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("Masa 6"));
        QCOMPARE(model->index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(model->index(2, 2).data(TableModel::RowIdRole).toLongLong(), 13);
        QCOMPARE(model->index(0, 2).data(Qt::AccessibleTextRole).toString(), "Delete Button");
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Button Code");
        // The stripe follows the position of the row: 0 and 2 are grey, 1 is white, and the button
        // column is coloured like the others.
        const QList<QColor> backgrounds{
            model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
            model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
            model->index(2, 2).data(Qt::BackgroundRole).value<QColor>()};
        QCOMPARE(backgrounds, (QList<QColor>{theme::greyRowsE6, Qt::white, theme::greyRowsE6}));
        // Enabled and nothing more, so a cell can be neither selected nor edited.
        QCOMPARE(model->flags(model->index(0, 0)), Qt::ItemIsEnabled);
    }

    void aChangeOfTheListRebuildsTheTable() {
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        // Writing through items() tells nobody, so the model goes on answering three rows until
        // refresh() sends its single reset.
        list.items().push_back(button(14, "8", "Teras"));
        QCOMPARE(model->rowCount(), 3); // changed in place: seen at the refresh only
        list.refresh();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model->rowCount(), 4);
        list.set({});
        QVERIFY(pane->showsEmptyText());
        QCOMPARE(pane->emptyText(), QStringLiteral("No buttons defined"));
        list.set({button(1, "9", "Kasa")});
        QVERIFY(!pane->showsEmptyText());
    }

    // A change the list names moves only its rows: the view keeps its place and current cell.
    void eachChangeOfTheListMovesOnlyItsRows_data() {
        QTest::addColumn<RowsChange>("change");
        QTest::addColumn<QStringList>("told");
        // Passes the change as a RowsChange, so that each lambda is stored under the type QFETCH
        // asks for.
        const auto row = [](const char* name, RowsChange change, QStringList told) {
            QTest::newRow(name) << change << told;
        };
        using L = ObservableList<Row>;
        // Nothing above the new row moves, so no stripe changes.
        row("a row added at the end", [](L& l) { l.append(button(14, "8", "Teras")); },
            {"inserted 3..3"});
        // The three old rows go from 0..2 to 1..3, and a shift by one turns grey into white and
        // back.
        row("a row put first: those below swap stripes",
            [](L& l) { l.insert(0, {button(14, "8", "Teras")}); },
            {"inserted 0..0", "restriped 1..3"});
        // Row 2 becomes row 1 and changes its stripe; row 0 stays as it was. assign() compares the
        // lists, so only the missing row is reported.
        row("read again without the middle row",
            [](L& l) {
                l.assign({button(11, "5", "Masa 5"), button(13, "7", "Bar")});
            },
            {"removed 1..1", "restriped 1..1"});
        // The id 12 is still there with another name, so its row is changed in place instead of
        // being removed and inserted.
        row("read again with a row renamed",
            [](L& l) {
                l.assign(
                    {button(11, "5", "Masa 5"), button(12, "6", "Salon"), button(13, "7", "Bar")});
            },
            {"changed 1..1"});
        // The row left over moves from 2 to 0. A shift by two keeps its stripe, so no restriping
        // is expected.
        row("two rows removed", [](L& l) { l.removeRange(0, 2); }, {"removed 0..1"});
        // Even with nothing left, assign() reports a removal, which sets it apart from set() in
        // the next row.
        row("read again empty", [](L& l) { l.assign({}); }, {"removed 0..2"});
        row("a new list", [](L& l) { l.set({button(1, "9", "Kasa")}); }, {"reset"});
    }
    void eachChangeOfTheListMovesOnlyItsRows() {
        QFETCH(RowsChange, change);
        QFETCH(QStringList, told);
        ModelSignals heard(*model);
        change(list);
        QCOMPARE(heard.seen, told);
        QCOMPARE(model->rowCount(), int(list.value().size()));
        // After the signals, the content is checked too: each row must show the name the list now
        // holds, with the stripe of its new position.
        for (int row = 0; row < model->rowCount(); ++row) {
            QCOMPARE(model->index(row, 1).data().toString(),
                     list.value()[std::size_t(row)].value("btnadi").toString());
            QCOMPARE(model->index(row, 0).data(Qt::BackgroundRole).value<QColor>(),
                     row % 2 == 0 ? theme::greyRowsE6 : QColor(Qt::white));
        }
        QCOMPARE(pane->showsEmptyText(), list.value().empty());
    }

    void theCurrentCellStaysOnItsRowWhenARowAboveGoes() {
        // Row 2 holds id 13. When the row above goes, the view must follow it to row 1, which a
        // reset of the model would not allow, because it clears the current cell.
        view().setCurrentIndex(model->index(2, 2));
        list.assign({button(11, "5", "Masa 5"), button(13, "7", "Bar")});
        QCOMPARE(view().currentIndex().data(TableModel::RowIdRole).toLongLong(), 13);
        QCOMPARE(view().currentIndex().column(), 2);
    }

    void aChangeOfLanguageRetitlesTheHeaders() {
        QSignalSpy headers(model, &QAbstractItemModel::headerDataChanged);
        QVERIFY(translator.load(QStringLiteral("tr-TR")));
        // One signal covers all the headers.
        QCOMPARE(headers.size(), 1);
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Buton Adı");
        list.set({});
        QCOMPARE(pane->emptyText(), QStringLiteral("Tanımlı buton yok"));
    }

    void theViewFollowsTheConventions() {
        QHeaderView& header = *view().horizontalHeader();
        QCOMPARE(header.height(), 50);
        // Near the corner, away from the title, so the background is read and not a letter.
        QCOMPARE(header.grab().toImage().pixelColor(3, 3), theme::tableHeader);
        QVERIFY(header.font().bold());
        QVERIFY(!header.sectionsClickable());
        QVERIFY(!header.sectionsMovable());
        QVERIFY(!view().verticalHeader()->isVisible());
        QCOMPARE(view().selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(view().editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!view().isSortingEnabled());
        QVERIFY(!view().showGrid());
        QCOMPARE(header.sectionSize(2), 100);
        QCOMPARE(header.sectionResizeMode(2), QHeaderView::Fixed);
        // The two text columns share what the fixed column leaves. An odd remainder, such as 601,
        // splits into 300 and 301, hence the one pixel allowed.
        QVERIFY(qAbs(header.sectionSize(0) - header.sectionSize(1)) <= 1);
        QCOMPARE(header.sectionSize(0) + header.sectionSize(1) + 100, view().viewport()->width());
        // Rows are drawn with their grey, and a click on a header changes nothing.
        QCOMPARE(pixel(cellCentre(0, 0) + QPoint(30, 0)), theme::greyRowsE6);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Masa 5"));
        QVERIFY(!view().selectionModel()->hasSelection());
    }

    void theRowUnderThePointerIsHighlightedWhole() {
        // The pointer is over column 0 and the colour is read in column 1, so highlighting the
        // single cell would not pass.
        QTest::mouseMove(view().viewport(), cellCentre(1, 0));
        QTRY_COMPARE(pixel(cellCentre(1, 1) + QPoint(40, 0)), theme::tableRowHover);
        QCOMPARE(pixel(cellCentre(0, 1) + QPoint(40, 0)), theme::greyRowsE6);
    }

    void theDeleteButtonAsksFirst_data() {
        // how picks the gesture; an empty answer means that no question may appear at all.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<qint64>>("deletedIds");
        QTest::newRow("click, yes") << "click"
                                    << "Yes" << QList<qint64>{12};
        QTest::newRow("click, no") << "click"
                                   << "No" << QList<qint64>{};
        QTest::newRow("Space on the cell, yes") << "space"
                                                << "Yes" << QList<qint64>{12};
        QTest::newRow("Enter on the cell, yes") << "enter"
                                                << "Yes" << QList<qint64>{12};
        QTest::newRow("a click beside the button asks nothing") << "beside"
                                                                << "" << QList<qint64>{};
        QTest::newRow("a double click asks once") << "double"
                                                  << "Yes" << QList<qint64>{12};
    }
    void theDeleteButtonAsksFirst() {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        // Row 1 is Masa 6, with id 12 and code 6, so an index or a code reported in place of the
        // id would show.
        const QPoint button = cellCentre(1, 2);
        if (how == "click") {
            QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, button);
        } else if (how == "beside") {
            // The cell is 100 pixels wide, so 40 from the centre is still inside it but off the
            // button.
            QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, button + QPoint(40, 0));
        } else if (how == "double") {
            // The first click already opens the question; the double click that follows must not
            // open a second one.
            QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, button);
            QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, button);
        } else {
            // The keyboard acts on the current cell, so the button's cell is made current and the
            // view gets the focus.
            view().setCurrentIndex(model->index(1, 2));
            view().setFocus();
            QTest::keyClick(&view(), how == "space" ? Qt::Key_Space : Qt::Key_Return);
        }
        const auto dialogs = window->findChildren<ConfirmDialog*>();
        // Counts the dialogs there are, visible or not, so a second question cannot hide behind
        // the first.
        QCOMPARE(dialogs.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QCOMPARE(dialogs[0]->title(), QStringLiteral("Delete Button"));
            QCOMPARE(dialogs[0]->message(), QStringLiteral("Delete button \"Masa 6\" (code 6)?"));
            QVERIFY(dialogs[0]->choose(answer));
        }
        // Compares with the deletedIds column of the current data row.
        QTEST(deleted, "deletedIds");
    }
};

QTEST_MAIN(TestTableLayer)
#include "test_table_layer.moc"
