// SPDX-License-Identifier: MIT
// DatabaseHelper: the staff and the sections, each row whole.
#include "storage/database_helper.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Keeps staff and sections as one table row each and turns rows back into structs. Reads run a
// query, pass its result through rowsAs and build each struct by column name, sharing stampOf for
// the change marks; saves write the whole struct in one statement keyed by uid. A section's lists
// travel as compact JSON text, packed here and unpacked by listOf. Removed rows are returned too,
// so callers must look at the stamp.
QString jsonList(const QStringList& items) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

// A list that is not a JSON array of texts (a file another program wrote) reads as empty.
QStringList listOf(const QVariant& json) {
    // Text that fails to parse gives a null document, whose array is empty, so the loop never
    // runs. In a mixed array only the texts survive: ["a",3,"b"] reads as a and b.
    QStringList items;
    const QJsonDocument document = QJsonDocument::fromJson(json.toString().toUtf8());
    for (const QJsonValue& value : document.array())
        if (value.isString())
            items << value.toString();
    return items;
}

// A NULL in `removed` converts to 0 and so reads as not removed.
RowStamp stampOf(const Row& row) {
    return {row.value(QStringLiteral("changed_at")).toString(),
            row.value(QStringLiteral("changed_by")).toString(),
            row.value(QStringLiteral("removed")).toLongLong() != 0};
}

// readRole's result is dropped on purpose: a role word it cannot read does not fail the load, and
// the member is still listed.
StaffMember memberOf(const Row& row) {
    StaffMember member;
    member.uid = row.value(QStringLiteral("uid")).toString();
    member.name = row.value(QStringLiteral("name")).toString();
    (void)readRole(row.value(QStringLiteral("role")).toString(), member.role);
    member.pinSalt = row.value(QStringLiteral("pin_salt")).toString();
    member.pinHash = row.value(QStringLiteral("pin_hash")).toString();
    member.stamp = stampOf(row);
    return member;
}

Section sectionOf(const Row& row) {
    Section section;
    section.uid = row.value(QStringLiteral("uid")).toString();
    section.name = row.value(QStringLiteral("name")).toString();
    section.tables = listOf(row.value(QStringLiteral("tables_json")));
    section.cover = listOf(row.value(QStringLiteral("cover_json")));
    section.backupUid = row.value(QStringLiteral("backup_uid")).toString();
    section.stamp = stampOf(row);
    return section;
}

// T is deduced from the reader function passed in, so one template serves both tables. A failed
// query passes its error on; a query without rows is a success with an empty vector. Row order is
// kept.
template <typename T>
Result<std::vector<T>> rowsAs(const Result<Rows>& rows, T (*read)(const Row&)) {
    if (!rows.ok())
        return Result<std::vector<T>>::failure(rows.error());
    std::vector<T> values;
    values.reserve(rows->size());
    for (const Row& row : *rows)
        values.push_back(read(row));
    return values;
}

} // namespace

// Ordering by id keeps a member's place after an edit, because the upsert in saveStaffMember
// updates the existing row and leaves its id alone.
Result<std::vector<StaffMember>> DatabaseHelper::getStaff() {
    return rowsAs(db_.query(QStringLiteral("SELECT * FROM staff ORDER BY id")), memberOf);
}

Result<std::vector<Section>> DatabaseHelper::getSections() {
    return rowsAs(db_.query(QStringLiteral("SELECT * FROM sections ORDER BY id")), sectionOf);
}

// Inserts a new uid or overwrites the row that has it; the conflict clause needs a unique
// constraint on uid. The eight values are bound by position, so their order must follow the column
// list. Stamps are not compared: the last save wins, even with an older changed_at. Removing a
// member is a save with the flag set, not a DELETE.
Status DatabaseHelper::saveStaffMember(const StaffMember& member) {
    return db_.exec(
        QStringLiteral("INSERT INTO staff (uid, name, role, pin_salt, pin_hash, changed_at, "
                       "changed_by, removed) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uid) DO "
                       "UPDATE SET name = excluded.name, role = excluded.role, pin_salt = "
                       "excluded.pin_salt, pin_hash = excluded.pin_hash, changed_at = "
                       "excluded.changed_at, changed_by = excluded.changed_by, removed = "
                       "excluded.removed"),
        {member.uid, member.name, roleWord(member.role), member.pinSalt, member.pinHash,
         member.stamp.changedAt, member.stamp.changedBy, member.stamp.removed ? 1 : 0});
}

// Both lists are replaced whole, never merged with the stored ones, so the caller must pass the
// complete section.
Status DatabaseHelper::saveSection(const Section& section) {
    return db_.exec(
        QStringLiteral("INSERT INTO sections (uid, name, tables_json, cover_json, backup_uid, "
                       "changed_at, changed_by, removed) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON "
                       "CONFLICT(uid) DO UPDATE SET name = excluded.name, tables_json = "
                       "excluded.tables_json, cover_json = excluded.cover_json, backup_uid = "
                       "excluded.backup_uid, changed_at = excluded.changed_at, changed_by = "
                       "excluded.changed_by, removed = excluded.removed"),
        {section.uid, section.name, jsonList(section.tables), jsonList(section.cover),
         section.backupUid, section.stamp.changedAt, section.stamp.changedBy,
         section.stamp.removed ? 1 : 0});
}
