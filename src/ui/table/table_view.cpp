// SPDX-License-Identifier: MIT
#include "ui/table/table_view.h"

#include "ui/table/table_model.h"
#include "ui/table/table_row_delegate.h"
#include "ui/widgets/theme.h"

#include <QHeaderView>
#include <QTableView>

namespace {

void setUpHeader(QHeaderView& header, const TableModel& model) {
    header.setFixedHeight(tableHeaderHeight);
    header.setDefaultAlignment(Qt::AlignCenter);
    header.setSectionsClickable(false);
    header.setSectionsMovable(false);
    header.setHighlightSections(false);
    header.setSortIndicatorShown(false);
    header.setStretchLastSection(false);
    header.setMinimumSectionSize(24);
    header.setTextElideMode(Qt::ElideRight); // a narrow window shortens labels, never clips
    QFont bold = header.font();
    bold.setBold(true);
    header.setFont(bold);
    for (int section = 0; section < int(model.columns().size()); ++section) {
        const int fixed = model.columns()[std::size_t(section)].fixedWidth;
        header.setSectionResizeMode(section, fixed > 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (fixed > 0)
            header.resizeSection(section, fixed);
    }
}

} // namespace

void setUpTableView(QTableView& view, TableModel& model) {
    view.setObjectName(QStringLiteral("ConventionTable"));
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSortingEnabled(false);
    view.setShowGrid(false);
    view.setWordWrap(false);
    view.setTextElideMode(Qt::ElideRight);
    view.setCornerButtonEnabled(false);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->hide();
    // The view does not take ownership of a delegate; this one lives as long as the view because
    // its constructor makes the view its parent.
    view.setItemDelegate(new TableRowDelegate(view));
    setUpHeader(*view.horizontalHeader(), model);
    // Columns come back with every reset only in their sizes, not their modes: keep both.
    QObject::connect(&model, &QAbstractItemModel::modelReset, &view,
                     [&view, &model] { setUpHeader(*view.horizontalHeader(), model); });
}
