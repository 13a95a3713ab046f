// SPDX-License-Identifier: MIT
#include "ui/reports/call_group_model.h"

#include "i18n/duration_text.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/widgets/theme.h"

namespace {

// Turns a report's groups into rows of a table: setGroups() swaps the whole list inside a model
// reset, and cellData() formats a cell from the stored group when it is asked for. The Column
// values are positions in groupColumns(), so both lists must keep the same order.
enum Column { NameColumn, CallsColumn, MedianColumn, P90Column, MedianTakeColumn, P90TakeColumn };

std::vector<TableColumn> groupColumns(const char* nameHeaderKey, ColumnKind names) {
    return {{"name", nameHeaderKey, 0, names},
            {"calls", trKey("report_calls")},
            {"median", trKey("report_median")},
            {"p90", trKey("report_p90")},
            {"median_take", trKey("report_median_take_short")},
            {"p90_take", trKey("report_p90_take_short")}};
}

} // namespace

QString waitText(const Translator& translator, std::optional<double> ms) {
    // A missing time becomes a dash, so it cannot be read as a wait of zero.
    if (!ms)
        return QStringLiteral("–");
    return exactDurationText(translator, std::chrono::milliseconds(qint64(*ms)));
}

CallGroupModel::CallGroupModel(Translator& translator, const char* nameHeaderKey, ColumnKind names,
                               QObject* parent, const char* emptyNameKey)
    : TableModel(translator, groupColumns(nameHeaderKey, names), theme::greyRowsE6, parent)
    , emptyNameKey_(emptyNameKey) {}

void CallGroupModel::setGroups(std::vector<CallGroup> groups) {
    beginResetModel();
    groups_ = std::move(groups);
    endResetModel();
}

int CallGroupModel::rowCount(const QModelIndex& parent) const {
    // The rows are flat: under a valid parent Qt expects 0 children.
    return parent.isValid() ? 0 : int(groups_.size());
}

QVariant CallGroupModel::cellData(int row, const TableColumn& column, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    const CallGroup& group = groups_[std::size_t(row)];
    // The distance from the first column is the index, so the third entry gives 2, MedianColumn.
    // It holds only while `column` refers into the vector that columns() returns; a copy would
    // give a meaningless index.
    switch (Column(&column - columns().data())) {
    case NameColumn:
        // Without an emptyNameKey_ a nameless group keeps its blank cell.
        if (group.name.isEmpty() && emptyNameKey_)
            return translator().text(QString::fromLatin1(emptyNameKey_));
        return group.name;
    case CallsColumn:
        return QString::number(group.calls);
    case MedianColumn:
        return waitText(translator(), group.wait.median);
    case P90Column:
        return waitText(translator(), group.wait.p90);
    case MedianTakeColumn:
        return waitText(translator(), group.take.median);
    case P90TakeColumn:
        return waitText(translator(), group.take.p90);
    }
    return {};
}

QVariant CallGroupModel::rowId(int) const {
    return {}; // groups are not stored rows: nothing to delete
}
