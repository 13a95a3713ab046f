// SPDX-License-Identifier: MIT
#pragma once

#include "reports/call_report.h"

#include <QAbstractTableModel>

#include <vector>

class Translator;

/** A report's groups (tables or requests) as a table: name, calls, median and p90 wait. */
class CallGroupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CallGroupModel(const Translator& translator, QString nameKey, QObject* parent = nullptr);

    void setGroups(std::vector<CallGroup> groups);
    /** Headers follow the language. */
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const Translator& translator_;
    QString nameKey_;
    std::vector<CallGroup> groups_;
};

/** A waiting time as the history shows it ("1dk 15sn"), or a dash when there is none. */
QString waitText(std::optional<double> ms);
