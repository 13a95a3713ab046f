// SPDX-License-Identifier: MIT
#include "ui/pages/call_group_model.h"

#include "i18n/translator.h"
#include "settings/settings_controller.h"

namespace {

// Presents a list of call groups as a flat, read-only table with a name, a number of calls and two
// waiting times per row. The groups are replaced as a whole, and cell texts are formed when a view
// asks for them. Headers are looked up in the translator on request, so a language change needs
// only a signal to make views ask again. The last enumerator is the number of columns and must
// stay last.
enum Column { NameColumn, CallsColumn, MedianColumn, P90Column, ColumnCount };

} // namespace

// No value shows as a dash, so it cannot be taken for a wait of zero; fractions of a millisecond
// are dropped.
QString waitText(std::optional<double> ms) {
    if (!ms)
        return QStringLiteral("–");
    return SettingsController::formatDuration(std::chrono::milliseconds(qint64(*ms)));
}

CallGroupModel::CallGroupModel(const Translator& translator, QString nameKey, QObject* parent)
    : QAbstractTableModel(parent)
    , translator_(translator)
    , nameKey_(std::move(nameKey)) {}

void CallGroupModel::setGroups(std::vector<CallGroup> groups) {
    // The swap must lie between the begin and end calls, so that views drop their old indexes
    // before rows change.
    beginResetModel();
    groups_ = std::move(groups);
    endResetModel();
}

void CallGroupModel::retranslate() {
    // The last section is inclusive, hence the - 1.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int CallGroupModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; without this a tree-aware view would
    // find the rows again under each one.
    return parent.isValid() ? 0 : int(groups_.size());
}

int CallGroupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CallGroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(groups_.size()))
        return {};
    // Names align left, numbers and times right.
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == NameColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const CallGroup& group = groups_[std::size_t(index.row())];
    switch (index.column()) {
    case NameColumn:
        return group.name;
    case CallsColumn:
        return group.calls;
    case MedianColumn:
        return waitText(group.wait.median);
    case P90Column:
        return waitText(group.wait.p90);
    }
    return {};
}

QVariant CallGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        // The first header's key comes from the constructor, so one class can serve tables grouped
        // by different things.
        return translator_.text(nameKey_);
    case CallsColumn:
        return translator_.text(QStringLiteral("report_calls"));
    case MedianColumn:
        return translator_.text(QStringLiteral("report_median"));
    case P90Column:
        return translator_.text(QStringLiteral("report_p90"));
    }
    return {};
}
