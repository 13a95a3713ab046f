// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/staff_rows.h"

#include <QAbstractTableModel>

#include <vector>

class StaffDirectory;
class Translator;

/**
 * The staff directory's live members and sections as tables, by name, read again whenever the
 * directory changes (an edit here or at another console) and in the language on screen. The
 * uid of each row is its Qt::UserRole data; a PIN shows only as "PIN set" or "No PIN".
 */
class StaffMembersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Role, Pin, ColumnCount };

    StaffMembersModel(StaffDirectory& staff, Translator& translator, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const StaffMember& memberAt(int row) const { return rows_.at(std::size_t(row)); }

private:
    void reload();

    StaffDirectory& staff_;
    Translator& translator_;
    std::vector<StaffMember> rows_;
    Subscription changes_;
    Subscription locale_;
};

class SectionsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Tables, Cover, Backup, ColumnCount };

    /** `tableName` names a button code as the button list does (the code when none). */
    SectionsModel(StaffDirectory& staff, Translator& translator,
                  std::function<QString(const QString&)> tableName, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Section& sectionAt(int row) const { return rows_.at(std::size_t(row)); }
    void reload();

private:
    QString namesOf(const QStringList& uids) const;

    StaffDirectory& staff_;
    Translator& translator_;
    std::function<QString(const QString&)> tableName_;
    std::vector<Section> rows_;
    Subscription changes_;
    Subscription locale_;
};
