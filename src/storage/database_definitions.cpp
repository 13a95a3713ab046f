// SPDX-License-Identifier: MIT
// DatabaseHelper: the call buttons and the bulk-cancel buttons.
#include "storage/database_helper.h"

namespace {

using Kind = InsertOutcome::Kind;

// Looks up, adds, changes and deletes rows of butonlar and toplu_iptal_butonlar through the shared
// connection. The two insert methods keep a code from standing in both tables: each looks in the
// other table before it writes. What they refuse comes back as its own outcome kind, while a
// failed statement becomes StorageError with its message.
InsertOutcome failed(const QString& error) {
    return {Kind::StorageError, error};
}

// Three results are possible: a failure with the query's error, a success holding nothing when no
// row matched, and a success holding the first row. Callers test ok() before has_value(),
// otherwise a failed query could pass for a free code.
Result<std::optional<Row>> firstRow(const Result<Rows>& rows) {
    if (!rows.ok())
        return Result<std::optional<Row>>::failure(rows.error());
    if (rows->isEmpty())
        return std::optional<Row>();
    return std::optional<Row>(rows->first());
}

} // namespace

Result<Rows> DatabaseHelper::getButtonList() {
    return db_.query(QStringLiteral("SELECT * FROM butonlar"));
}

Result<std::optional<Row>> DatabaseHelper::getButtonByCode(const QString& code) {
    return firstRow(db_.query(QStringLiteral("SELECT * FROM butonlar WHERE btncode = ?"), {code}));
}

// An id that is already gone matches no row and still succeeds, unlike in updateButton, which
// checks the number of changed rows.
Status DatabaseHelper::deleteButton(qint64 id) {
    return db_.exec(QStringLiteral("DELETE FROM butonlar WHERE id = ?"), {id});
}

Status DatabaseHelper::storeLastHeard(const std::vector<std::pair<QString, QString>>& heard) {
    return writeTogether([&] {
        for (const auto& [code, at] : heard) {
            // A code without a button matches no row and the loop goes on. An SQL error ends it:
            // later codes stay unwritten, while writeTogether still commits the earlier ones.
            if (Status stored =
                    db_.exec(QStringLiteral("UPDATE butonlar SET last_heard = ? WHERE btncode = ?"),
                             {at, code});
                !stored.ok())
                return stored;
        }
        return Status();
    });
}

InsertOutcome DatabaseHelper::insertButton(const QString& code, const QString& name,
                                           const QString& a, const QString& b, const QString& c,
                                           const QString& d) {
    // Trimming serves only this test: a code of spaces alone is refused, but an accepted code is
    // compared and stored exactly as passed.
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty())
        return {Kind::EmptyField};
    const Result<std::optional<Row>> sameCode = getButtonByCode(code);
    if (!sameCode.ok())
        return failed(sameCode.error());
    if (sameCode->has_value())
        return {Kind::CodeIsCallButton};
    // One bulk-cancel row with this code is enough to refuse it, whatever its tus_id, since the
    // lookup asks by code alone.
    const Result<bool> inBulkCancel = isCodeUsedInBulkCancel(code);
    if (!inBulkCancel.ok())
        return failed(inBulkCancel.error());
    if (*inBulkCancel)
        return {Kind::CodeIsBulkCancelButton};
    const Status inserted =
        db_.exec(QStringLiteral("INSERT INTO butonlar(btncode, btnadi, button_a, button_b, "
                                "button_c, button_d, butontip) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {code, name, a, b, c, d, QString()});
    if (!inserted.ok())
        return failed(inserted.error());
    return {Kind::Stored};
}

InsertOutcome DatabaseHelper::updateButton(qint64 id, const QString& name, const QString& a,
                                           const QString& b, const QString& c, const QString& d) {
    if (name.trimmed().isEmpty())
        return {Kind::EmptyField};
    const Status updated = db_.exec(QStringLiteral("UPDATE butonlar SET btnadi = ?, button_a = ?, "
                                                   "button_b = ?, button_c = ?, button_d = ? "
                                                   "WHERE id = ?"),
                                    {name, a, b, c, d, id});
    if (!updated.ok())
        return failed(updated.error());
    // An UPDATE that matches no row is no error to SQLite, so only the count reveals a button that
    // is gone. Matched rows count even when their values stay the same, so saving an unchanged
    // button still gives Stored.
    if (db_.changes() == 0)
        return failed(QStringLiteral("no button with id ") + QString::number(id));
    return {Kind::Stored};
}

Result<bool> DatabaseHelper::isCodeUsedInBulkCancel(const QString& code) {
    const Result<Rows> rows =
        db_.query(QStringLiteral("SELECT * FROM toplu_iptal_butonlar WHERE btncode = ?"), {code});
    if (!rows.ok())
        return Result<bool>::failure(rows.error());
    return !rows->isEmpty();
}

Result<Rows> DatabaseHelper::getBulkCancelButtonList() {
    return db_.query(QStringLiteral("SELECT * FROM toplu_iptal_butonlar"));
}

Result<std::optional<Row>> DatabaseHelper::getBulkCancelButtonByCode(const QString& code,
                                                                     const QString& tus) {
    return firstRow(db_.query(
        QStringLiteral("SELECT * FROM toplu_iptal_butonlar WHERE btncode = ? AND tus_id = ?"),
        {code, tus}));
}

Status DatabaseHelper::deleteBulkCancelButton(qint64 id) {
    return db_.exec(QStringLiteral("DELETE FROM toplu_iptal_butonlar WHERE id = ?"), {id});
}

InsertOutcome DatabaseHelper::insertBulkCancelButton(const QString& name, const QString& code,
                                                     const QString& tus) {
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty())
        return {Kind::EmptyField};
    const Result<std::optional<Row>> callButton = getButtonByCode(code);
    if (!callButton.ok())
        return failed(callButton.error());
    if (callButton->has_value())
        return {Kind::CodeIsCallButton};
    // The code may recur here with another tus: with code 17 and tus 1 stored, 17 with 2 goes in,
    // but a second 17 with 1 is PairTaken.
    const Result<std::optional<Row>> samePair = getBulkCancelButtonByCode(code, tus);
    if (!samePair.ok())
        return failed(samePair.error());
    if (samePair->has_value())
        return {Kind::PairTaken};
    // The values follow the column list, code before name, which is the reverse of this method's
    // parameters.
    const Status inserted =
        db_.exec(QStringLiteral(
                     "INSERT INTO toplu_iptal_butonlar(btncode, btnadi, tus_id) VALUES (?, ?, ?)"),
                 {code, name, tus});
    if (!inserted.ok())
        return failed(inserted.error());
    return {Kind::Stored};
}
