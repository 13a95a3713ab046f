// SPDX-License-Identifier: MIT
#include "ui/table/table_page_layouts.h"

#include "i18n/translation_keys.h"
#include "ui/widgets/theme.h"

namespace {

TableColumn actions() {
    return {"actions", trKey("actions"), actionsColumnWidth, ColumnKind::DeleteButton};
}

} // namespace

const TablePageLayout& tablePageLayout(TablePage page) {
    // In the order of TablePage; the history's columns in CallHistoryModel::Column's.
    static const TablePageLayout layouts[] = {
        {{{"btncode", trKey("button_code")},
          {"btnadi", trKey("button_name")},
          {"button_a", trKey("button_a"), 0, ColumnKind::StoredMeaning},
          {"button_b", trKey("button_b"), 0, ColumnKind::StoredMeaning},
          {"button_c", trKey("button_c"), 0, ColumnKind::StoredMeaning},
          {"button_d", trKey("button_d"), 0, ColumnKind::StoredMeaning},
          {"last_heard", trKey("last_heard"), lastHeardColumnWidth, ColumnKind::PageText},
          {"edit", trKey("edit"), editColumnWidth, ColumnKind::EditButton},
          actions()},
         theme::greyRowsE6,
         trKey("no_buttons"),
         theme::deleteIcon},
        {{{"btnadi", trKey("button_name")},
          {"btncode", trKey("button_id")},
          {"tus_id", trKey("key_id"), 0, ColumnKind::KeyPattern},
          actions()},
         theme::greyRowsF0,
         trKey("no_buttons"),
         theme::deleteIconRed},
        {{{"tarih", trKey("date")},
          {"saat", trKey("time")},
          {"btnadi", trKey("button_info")},
          {"btncode", trKey("button_id")}},
         theme::greyRowsF0,
         trKey("no_call_history"),
         std::nullopt},
        {{{"butonkodu", trKey("button_code")},
          {"masaadi", trKey("button_name")},
          {"istek", trKey("history_request")},
          {"zaman", trKey("call_time")},
          {"sure", trKey("duration")},
          {"onaylayan", trKey("approval")},
          {"taken_by", trKey("taken_by")},
          {"taken_at", trKey("taken_at")},
          {"closed_by", trKey("closed_by")}},
         theme::greyRowsE6,
         trKey("no_call_history"),
         std::nullopt},
    };
    return layouts[static_cast<int>(page)];
}
