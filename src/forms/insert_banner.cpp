// SPDX-License-Identifier: MIT
#include "forms/insert_banner.h"

#include "core/console_log.h"
#include "i18n/translation_keys.h"

#include <algorithm>

namespace {
using Kind = InsertOutcome::Kind;
} // namespace

// Tables pair each outcome with a title and a message key, one table per kind of form.
// insertBanner() finds the row for an outcome and builds the banner; tellInsertOutcome() shows it
// and logs storage errors. The last row doubles as the fallback, so a table must not be empty and
// its StorageError row must stay at the end.
const InsertTexts buttonInsertTexts{
    "Buton eklenemedi: ",
    {
        {Kind::Stored, trKey("banner_addition"), trKey("banner_button_added")},
        {Kind::EmptyField, trKey("banner_addition"), trKey("banner_code_and_name_empty")},
        {Kind::CodeIsCallButton, trKey("banner_addition"), trKey("banner_button_exists")},
        {Kind::CodeIsBulkCancelButton, trKey("banner_conflict"),
         trKey("banner_code_is_bulk_cancel")},
        {Kind::StorageError, trKey("banner_addition"), trKey("banner_button_not_added")},
    },
};

// CodeIsCallButton is titled as a conflict here, while buttonInsertTexts titles it as an ordinary
// addition.
const InsertTexts bulkCancelInsertTexts{
    "Toplu iptal butonu eklenemedi: ",
    {
        {Kind::Stored, trKey("banner_addition"), trKey("banner_bulk_cancel_added")},
        {Kind::EmptyField, trKey("banner_addition"), trKey("banner_id_and_name_empty")},
        {Kind::CodeIsCallButton, trKey("banner_conflict"), trKey("banner_code_is_call_button")},
        {Kind::PairTaken, trKey("banner_addition"), trKey("banner_bulk_cancel_exists")},
        {Kind::StorageError, trKey("banner_addition"), trKey("banner_bulk_cancel_not_added")},
    },
};

// No row covers a code clash, so CodeIsCallButton, for example, would be told with the last row,
// "banner_button_not_saved".
const InsertTexts buttonEditTexts{
    "Buton kaydedilemedi: ",
    {
        {Kind::Stored, trKey("banner_editing"), trKey("banner_button_saved")},
        {Kind::EmptyField, trKey("banner_editing"), trKey("banner_code_and_name_empty")},
        {Kind::StorageError, trKey("banner_editing"), trKey("banner_button_not_saved")},
    },
};

Banner insertBanner(const InsertTexts& texts, const InsertOutcome& outcome) {
    const auto& rows = texts.banners;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const InsertBannerText& row) {
        return row.outcome == outcome.kind;
    });
    // An outcome this form's insert never gives is told as a failure.
    const InsertBannerText& row = found != rows.end() ? *found : rows.back();
    // The banner carries translation keys and arguments, not finished text; the keys are plain
    // ASCII, so fromLatin1() is enough.
    BannerText message{QString::fromLatin1(row.messageKey)};
    // The argument depends on the outcome's kind, not on the row found.
    if (outcome.kind == Kind::StorageError)
        message.args.insert(QStringLiteral("reason"), outcome.error);
    return Banner{{QString::fromLatin1(row.titleKey)},
                  message,
                  outcome.stored() ? BannerKind::Success : BannerKind::Error,
                  BannerPlace::TopRight,
                  false};
}

void tellInsertOutcome(const InsertTexts& texts, const InsertOutcome& outcome, PageRef page) {
    // The database's error text follows the table's prefix, as in "Buton eklenemedi: " plus the
    // error. Other outcomes get the banner without a console line.
    if (outcome.kind == Kind::StorageError)
        consolelog::line(QString::fromUtf8(texts.failedLine) + outcome.error);
    page.show(insertBanner(texts, outcome));
}
