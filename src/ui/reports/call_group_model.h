// SPDX-License-Identifier: MIT
#pragma once

#include "reports/call_report.h"
#include "ui/table/table_model.h"

#include <vector>

/**
 * A report's groups (tables, requests, hours, sections, staff) as a table: name, calls, median
 * and p90 wait, median and p90 time to take.
 */
class CallGroupModel : public TableModel {
    Q_OBJECT
public:
    /** `nameHeaderKey` heads the name column ("report_table", "report_request"); requests'
     *  names are `ColumnKind::StoredMeaning`; a group without a name shows `emptyNameKey`. */
    CallGroupModel(Translator& translator, const char* nameHeaderKey,
                   ColumnKind names = ColumnKind::Text, QObject* parent = nullptr,
                   const char* emptyNameKey = nullptr);

    void setGroups(std::vector<CallGroup> groups);

    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    QVariant cellData(int row, const TableColumn& column, int role) const override;
    QVariant rowId(int row) const override;

private:
    std::vector<CallGroup> groups_;
    const char* emptyNameKey_;
};

/** A waiting time, exact to the minute past an hour ("1h 5m"), or a dash when there is none. */
QString waitText(const Translator& translator, std::optional<double> ms);
