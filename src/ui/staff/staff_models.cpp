// SPDX-License-Identifier: MIT
#include "ui/staff/staff_models.h"

#include "i18n/translator.h"
#include "staff/staff_directory.h"

namespace {

// Feeds two table views from copies of the staff directory's rows, one model for members and one
// for sections. Each model copies its rows when built and again in reload(), which runs on a
// directory change other than a sign-in and on a change of language. Texts are translated when a
// cell is asked for, so a model reset is enough to bring the new language on screen. A section row
// holds only uids and table codes; their names are looked up as the cell is read.
QString roleText(const Translator& translator, StaffRole role) {
    return translator.text(role == StaffRole::Manager ? QStringLiteral("staff_manager")
                                                      : QStringLiteral("staff_waiter"));
}

} // namespace

StaffMembersModel::StaffMembersModel(StaffDirectory& staff, Translator& translator, QObject* parent)
    : QAbstractTableModel(parent)
    , staff_(staff)
    , translator_(translator)
    , rows_(staff.members()) {
    // A sign-in alters none of the columns shown here, and a reset would cost the view its
    // selection, so that kind is passed over.
    changes_ = staff_.changes.subscribe([this](const StaffChange& change) {
        if (change.kind != StaffChange::Kind::SignIn)
            reload();
    });
    // The rows stay the same in another language, but the role, PIN and heading texts do not; the
    // reset makes the view ask for them again.
    locale_ = translator_.locale.subscribe([this](const QString&) { reload(); });
}

// The rows are swapped between the begin and end calls, so the view drops its old indexes before
// it reads the new rows. The count may change freely.
void StaffMembersModel::reload() {
    beginResetModel();
    rows_ = staff_.members();
    endResetModel();
}

int StaffMembersModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children; only the root has
    // rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int StaffMembersModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StaffMembersModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const StaffMember& member = rows_[std::size_t(index.row())];
    // The uid is given for any column, ahead of the test on display roles, so a selection can be
    // traced to its member from whichever cell it holds.
    if (role == Qt::UserRole)
        return member.uid;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return member.name;
    case Role:
        return roleText(translator_, member.role);
    case Pin:
        return translator_.text(member.hasPin() ? QStringLiteral("staff_pin_set")
                                                : QStringLiteral("staff_pin_none"));
    default:
        return {};
    }
}

QVariant StaffMembersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The keys stand in the order of Column: section 2 is Pin and gives "staff_pin". A new column
    // needs its key here, since the bound is ColumnCount and not the array's length.
    static const char* const keys[] = {"staff_name", "staff_role", "staff_pin"};
    return section >= 0 && section < ColumnCount ? translator_.text(QLatin1String(keys[section]))
                                                 : QVariant();
}

SectionsModel::SectionsModel(StaffDirectory& staff, Translator& translator,
                             std::function<QString(const QString&)> tableName, QObject* parent)
    : QAbstractTableModel(parent)
    , staff_(staff)
    , translator_(translator)
    , tableName_(std::move(tableName))
    , rows_(staff.sections()) {
    // Changes to members count here too, because the Cover and Backup cells show members' names.
    changes_ = staff_.changes.subscribe([this](const StaffChange& change) {
        if (change.kind != StaffChange::Kind::SignIn)
            reload();
    });
    locale_ = translator_.locale.subscribe([this](const QString&) { reload(); });
}

// StaffPage also calls this when the button list changes: table names come through tableName_, and
// the directory does not announce their changes.
void SectionsModel::reload() {
    beginResetModel();
    rows_ = staff_.sections();
    endResetModel();
}

int SectionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int SectionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Keeps the order of the uids and leaves out those the directory does not find. With two uids of
// which one is found, the cell shows that one name; with none found it shows the "staff_nobody"
// text.
QString SectionsModel::namesOf(const QStringList& uids) const {
    QStringList names;
    for (const QString& uid : uids)
        if (const std::optional<StaffMember> member = staff_.member(uid))
            names << member->name;
    return names.isEmpty() ? translator_.text(QStringLiteral("staff_nobody"))
                           : names.join(QStringLiteral(", "));
}

QVariant SectionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Section& section = rows_[std::size_t(index.row())];
    if (role == Qt::UserRole)
        return section.uid;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return section.name;
    case Tables: {
        QStringList names;
        for (const QString& code : section.tables)
            names << tableName_(code);
        return names.join(QStringLiteral(", "));
    }
    case Cover:
        return namesOf(section.cover);
    case Backup:
        // An empty uid and one the directory does not find read alike, as no backup; the name is
        // taken only after the lookup has succeeded.
        return section.backupUid.isEmpty() || !staff_.member(section.backupUid)
                   ? translator_.text(QStringLiteral("staff_no_backup"))
                   : staff_.member(section.backupUid)->name;
    default:
        return {};
    }
}

QVariant SectionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // As with the members, the order must match Column, with one key for each column before
    // ColumnCount.
    static const char* const keys[] = {"staff_name", "staff_tables", "staff_cover", "staff_backup"};
    return section >= 0 && section < ColumnCount ? translator_.text(QLatin1String(keys[section]))
                                                 : QVariant();
}
