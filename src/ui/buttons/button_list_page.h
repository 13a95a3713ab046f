// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "core/banner.h"
#include "core/observable.h"
#include "records/row.h"
#include "ui/buttons/list_page.h"

#include <QWidget>

class ButtonEditDialog;
class Clock;
class CallController;
class DatabaseHelper;
class QLabel;
class Translator;

/**
 * ButtonListPage: the defined call buttons with the meaning stored for each key, as a table of
 * the call engine's `buttonList`; each row can be edited in place (its name and meanings, in a
 * ButtonEditDialog) and deleted after a confirmation. Its table never reads the database: a
 * change goes through the engine or the edit form, whose reload redraws the table.
 */
class ButtonListPage : public QWidget {
    Q_OBJECT
public:
    explicit ButtonListPage(const PageContext& context, QWidget* parent = nullptr);

    TablePane* pane() const { return table_.pane; }
    RowListTableModel* model() const { return table_.model; }
    /** Opens the row `id` for editing (as its pencil does); none for a row that is gone. */
    ButtonEditDialog* edit(qint64 id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    /** The last-heard cell of `button`: its text, and red for a silent transmitter. */
    QVariant lastHeardCell(const Row& button, int role) const;

    Translator& translator_;
    CallController& callController;
    DatabaseHelper& database_;
    PageRef page_;
    QLabel* title_;
    ListTable table_;
    const Clock& clock_;
    Observable<qint64>& silentDays_;
    Subscription localeSubscription_;
    Subscription silenceSubscription_;
};
