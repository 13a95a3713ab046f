// SPDX-License-Identifier: MIT
// DatabaseHelper: the call buttons and the bulk-cancel buttons.
#include "storage/database_helper.h"

#include "i18n/translation_keys.h"

namespace {

Banner insertBanner(const QString& title, const QString& message, BannerKind kind) {
    return Banner{{title}, {message}, kind, BannerPlace::TopRight, false};
}

const QString additionTitle = trKey("banner_addition");
const QString conflictTitle = trKey("banner_conflict");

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

Status DatabaseHelper::deleteButton(qint64 id) {
    return db_.exec(QStringLiteral("DELETE FROM butonlar WHERE id = ?"), {id});
}

Status DatabaseHelper::insertButton(const QString& code, const QString& name, const QString& a,
                                    const QString& b, const QString& c, const QString& d,
                                    PageRef page) {
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty()) {
        page.show(
            insertBanner(additionTitle, trKey("banner_code_and_name_empty"), BannerKind::Error));
        return {};
    }
    const Result<std::optional<Row>> sameCode = getButtonByCode(code);
    if (!sameCode.ok())
        return Status::failure(sameCode.error());
    if (sameCode->has_value()) {
        page.show(insertBanner(additionTitle, trKey("banner_button_exists"), BannerKind::Error));
        return {};
    }
    const Result<bool> inBulkCancel = isCodeUsedInBulkCancel(code);
    if (!inBulkCancel.ok())
        return Status::failure(inBulkCancel.error());
    if (*inBulkCancel) {
        page.show(
            insertBanner(conflictTitle, trKey("banner_code_is_bulk_cancel"), BannerKind::Error));
        return {};
    }
    const Status inserted =
        db_.exec(QStringLiteral("INSERT INTO butonlar(btncode, btnadi, button_a, button_b, "
                                "button_c, button_d, butontip) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {code, name, a, b, c, d, QString()});
    if (!inserted.ok())
        return inserted;
    page.show(insertBanner(additionTitle, trKey("banner_button_added"), BannerKind::Success));
    return {};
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

Status DatabaseHelper::insertBulkCancelButton(const QString& name, const QString& code,
                                              PageRef page, const QString& tus) {
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty()) {
        page.show(
            insertBanner(additionTitle, trKey("banner_id_and_name_empty"), BannerKind::Error));
        return {};
    }
    const Result<std::optional<Row>> callButton = getButtonByCode(code);
    if (!callButton.ok())
        return Status::failure(callButton.error());
    if (callButton->has_value()) {
        page.show(
            insertBanner(conflictTitle, trKey("banner_code_is_call_button"), BannerKind::Error));
        return {};
    }
    const Result<std::optional<Row>> samePair = getBulkCancelButtonByCode(code, tus);
    if (!samePair.ok())
        return Status::failure(samePair.error());
    if (samePair->has_value()) {
        page.show(
            insertBanner(additionTitle, trKey("banner_bulk_cancel_exists"), BannerKind::Error));
        return {};
    }
    const Status inserted =
        db_.exec(QStringLiteral(
                     "INSERT INTO toplu_iptal_butonlar(btncode, btnadi, tus_id) VALUES (?, ?, ?)"),
                 {code, name, tus});
    if (!inserted.ok())
        return inserted;
    page.show(insertBanner(additionTitle, trKey("banner_bulk_cancel_added"), BannerKind::Success));
    return {};
}
