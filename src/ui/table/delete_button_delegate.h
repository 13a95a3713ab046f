// SPDX-License-Identifier: MIT
#pragma once

#include "ui/table/table_column.h"
#include "ui/table/table_row_delegate.h"

#include <QColor>

#include <functional>
#include <optional>

class Translator;

/**
 * DeleteButtonDelegate: the buttons of a table's rows, an icon in `iconColour` centred in its
 * cell: a waste bin in DeleteButton columns, a pencil in EditButton columns. A click on one, or
 * Space or Enter while its cell is the current one, presses it. The bin asks "delete_button"
 * with a question naming the row's button, "yes" and "no" in the desktop's order ("no" holds
 * the focus); "yes" hands the row's id (as it was when the button was pressed) to
 * `onConfirmed`. The pencil hands the row's id to `onEdit` at once. It replaces the view's
 * TableRowDelegate and paints every other cell as that one does.
 */
class DeleteButtonDelegate : public TableRowDelegate {
    Q_OBJECT
public:
    using Action = std::function<void(qint64 id)>;

    DeleteButtonDelegate(QTableView& view, Translator& translator, QColor iconColour,
                         Action onConfirmed, Action onEdit = {});

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /** Where the button of a cell lies. */
    static QRect buttonRect(const QRect& cell);
    /** Opens the confirmation for the row of `index` (as a click on its button does). */
    void requestDelete(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::optional<ColumnKind> buttonKind(const QModelIndex& index);
    bool isButton(const QModelIndex& index) const;
    void pressButton(const QModelIndex& index);
    QString question(const QModelIndex& index) const;
    void focusButtonColumn();

    Translator& translator_;
    QColor iconColour_;
    Action onConfirmed_;
    Action onEdit_;
};
