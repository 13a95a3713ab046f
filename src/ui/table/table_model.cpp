// SPDX-License-Identifier: MIT
#include "ui/table/table_model.h"

#include "i18n/meaning_text.h"
#include "i18n/translator.h"

// Answers for headers, colours, alignment and flags, and leaves texts and row ids to the derived
// model. data() tries conventionData first, then handles delete-button columns, and calls cellData
// last, so a derived model's cellData cannot replace the stripe or the alignment. Header and
// button texts are translated at each request, so a locale change only needs retranslate to make
// views ask again.
TableModel::TableModel(Translator& translator, std::vector<TableColumn> columns, QColor evenRows,
                       QObject* parent)
    : QAbstractTableModel(parent)
    , translator_(translator)
    , columns_(std::move(columns))
    , evenRows_(evenRows) {
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
}

// A valid parent is a cell, and the cells of a flat table have no children.
int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return translator_.text(QString::fromLatin1(columns_[std::size_t(section)].headerKey));
    case Qt::TextAlignmentRole:
        // Wraps only where a header is not elided (a page that sets ElideNone on it).
        return int(Qt::AlignCenter | Qt::TextWordWrap);
    default:
        return {};
    }
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (const QVariant value = conventionData(index, role); value.isValid())
        return value;
    const TableColumn& column = columns_[std::size_t(index.column())];
    if (isButtonColumn(column.kind)) {
        const bool named = role == Qt::AccessibleTextRole || role == Qt::ToolTipRole;
        const QString name = column.kind == ColumnKind::EditButton
                                 ? QStringLiteral("edit_button")
                                 : QStringLiteral("delete_button");
        return named ? QVariant(translator_.text(name)) : QVariant();
    }
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        role = Qt::DisplayRole; // the whole text, also where the cell elides it
    const QVariant cell = cellData(index.row(), column, role);
    if (column.kind == ColumnKind::StoredMeaning && role == Qt::DisplayRole)
        return shownMeaning(translator_, cell.toString());
    return cell;
}

QVariant TableModel::conventionData(const QModelIndex& index, int role) const {
    switch (role) {
    case Qt::BackgroundRole:
        // The stripe position decides, not the view row: position 7 is white because 7 % 2 is 1.
        return stripePosition(index.row()) % 2 == 0 ? evenRows_ : QColor(Qt::white);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case RowIdRole:
        return rowId(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    // Cells stay enabled because a view does not make a disabled cell current, and the keyboard
    // reaches the delete buttons through the current cell.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void TableModel::restripeFrom(int row) {
    // After a change at the table's end, row equals rowCount() and no row is left to recolour.
    if (row < rowCount() && !columns_.empty())
        emit dataChanged(index(row, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

void TableModel::retranslate() {
    if (columns_.empty())
        return;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        // Every role: a cell may show a text of the language (a key's name).
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
