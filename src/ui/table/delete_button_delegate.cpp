// SPDX-License-Identifier: MIT
#include "ui/table/delete_button_delegate.h"

#include "i18n/translator.h"
#include "ui/table/table_model.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <optional>

namespace {
// Draws the delete and edit buttons of table rows and acts on them by mouse and keyboard. The
// column kind in TableModel decides whether a cell holds a button; other cells are left to
// TableRowDelegate. Clicks arrive through editorEvent() and keys through the event filter on the
// view, and both end in pressButton(), which edits at once or opens the delete question. Painting
// and hit testing share the cell's centre, so the icon sits in the middle of the area that reacts.
constexpr int buttonSize = 32;
constexpr int iconSize = 20;
constexpr char16_t deleteGlyph = 0xE74D;
constexpr char16_t editGlyph = 0xE70F;
} // namespace

DeleteButtonDelegate::DeleteButtonDelegate(QTableView& view, Translator& translator,
                                           QColor iconColour, Action onConfirmed, Action onEdit)
    : TableRowDelegate(view)
    , translator_(translator)
    , iconColour_(iconColour)
    , onConfirmed_(std::move(onConfirmed))
    , onEdit_(std::move(onEdit)) {
    // Keys and focus go to the view and not to its delegate, so the delegate has to watch the view
    // to see them.
    view.installEventFilter(this);
    // This one paints every cell now; the plain row delegate must stop following the pointer.
    QAbstractItemDelegate* plain = view.itemDelegate();
    // The old delegate is fetched before this call and deleted after it, so the view never holds a
    // pointer to a deleted one.
    view.setItemDelegate(this);
    if (plain != this)
        delete plain;
}

// Gives none for an invalid index and for a model that is not a TableModel itself, such as a proxy
// around one; such cells are painted as plain ones.
std::optional<ColumnKind> DeleteButtonDelegate::buttonKind(const QModelIndex& index) {
    const auto* model = qobject_cast<const TableModel*>(index.model());
    if (!model || !index.isValid())
        return std::nullopt;
    const ColumnKind kind = model->columns()[std::size_t(index.column())].kind;
    return isButtonColumn(kind) ? std::optional(kind) : std::nullopt;
}

bool DeleteButtonDelegate::isButton(const QModelIndex& index) const {
    return buttonKind(index).has_value();
}

void DeleteButtonDelegate::pressButton(const QModelIndex& index) {
    // Everything that is not an edit button goes on to the delete question, even a cell with no
    // button, so callers check isButton() first.
    if (buttonKind(index) == ColumnKind::EditButton) {
        // The edit action is optional, and calling an empty std::function throws.
        if (onEdit_)
            onEdit_(index.data(TableModel::RowIdRole).toLongLong());
        return;
    }
    requestDelete(index);
}

// The size is fixed whatever the cell's. In a cell of 100 by 40 at (0, 0) the centre is (49, 19)
// and the button starts at (34, 4), leaving 34 pixels at each side and 4 above and below.
QRect DeleteButtonDelegate::buttonRect(const QRect& cell) {
    QRect button(0, 0, buttonSize, buttonSize);
    button.moveCenter(cell.center());
    return button;
}

void DeleteButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The base paints the cell first; the icon must come after it or the background would cover
    // it.
    TableRowDelegate::paint(painter, option, index);
    const std::optional<ColumnKind> kind = buttonKind(index);
    if (!kind)
        return;
    // On a screen with a ratio of 1.5 the 20 pixel icon covers 30 device pixels, so the ratio is
    // handed to the renderer along with the size.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const bool edit = kind == ColumnKind::EditButton;
    const QPixmap icon =
        icons::render(edit ? editGlyph : deleteGlyph,
                      edit ? QStringLiteral("edit.svg") : QStringLiteral("delete.svg"), iconSize,
                      ratio, iconColour_);
    QRect target(0, 0, iconSize, iconSize);
    target.moveCenter(option.rect.center());
    painter->drawPixmap(target, icon);
    // The ring marks the button that Space or Enter would press, so it needs both the view's focus
    // and the current cell.
    if (view().hasFocus() && view().currentIndex() == index) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::tableHeader, 2));
        // The pen is 2 wide and centred on its path; moving the path in by 1 keeps the ring inside
        // the button's square.
        painter->drawRoundedRect(QRectF(buttonRect(option.rect)).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
    }
}

bool DeleteButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    const bool click =
        event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
    if (!click || !isButton(index))
        return TableRowDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the left button within the square counts. A click beside it in the same cell is
    // reported as not handled and presses nothing.
    if (mouse->button() != Qt::LeftButton ||
        !buttonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // A double click is two presses of the button for the eye, but one question is enough.
    if (event->type() == QEvent::MouseButtonRelease)
        pressButton(index);
    return true;
}

void DeleteButtonDelegate::focusButtonColumn() {
    // The buttons are the only thing to reach by keyboard: the focus lands on one of them.
    const QModelIndex current = view().currentIndex();
    // A button that is already current keeps the focus, so coming back to the table does not move
    // the user.
    if (isButton(current) || !view().model())
        return;
    const auto* model = qobject_cast<const TableModel*>(view().model());
    for (int column = 0; model && column < model->columnCount(); ++column) {
        // With no current cell the row is -1, and qMax turns it into row 0; otherwise the search
        // stays in the current row and takes its first button from the left.
        const QModelIndex button = model->index(qMax(0, current.row()), column);
        if (isButton(button)) {
            view().setCurrentIndex(button);
            return;
        }
    }
}

bool DeleteButtonDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The focus event is not consumed: the current cell is moved first, then the event goes on as
    // usual.
    if (watched == &view() && event->type() == QEvent::FocusIn)
        focusButtonColumn();
    if (watched == &view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (press && isButton(view().currentIndex())) {
            pressButton(view().currentIndex());
            // Consuming the key keeps the view from acting on it as well, for instance by
            // activating the cell on Enter.
            return true;
        }
    }
    return TableRowDelegate::eventFilter(watched, event);
}

QString DeleteButtonDelegate::question(const QModelIndex& index) const {
    // The question names what it destroys: the row's button name and code, where the table
    // shows them.
    const auto* model = qobject_cast<const TableModel*>(index.model());
    // Finds a column by its key and reads that cell in the row of `index`. None means the table
    // has no such column, which differs from a cell with empty text.
    const auto cell = [&](const char* key) -> std::optional<QString> {
        for (std::size_t column = 0; model && column < model->columns().size(); ++column)
            if (qstrcmp(model->columns()[column].key, key) == 0)
                return model->index(index.row(), int(column)).data().toString();
        return std::nullopt;
    };
    const std::optional<QString> name = cell("btnadi");
    const std::optional<QString> code = cell("btncode");
    // The named question needs both values; a table that shows only one of them gets the general
    // question.
    if (!name || !code)
        return translator_.text(QStringLiteral("confirm_delete"));
    return translator_.text(QStringLiteral("confirm_delete_named"),
                            {{QStringLiteral("name"), *name}, {QStringLiteral("code"), *code}});
}

void DeleteButtonDelegate::requestDelete(const QModelIndex& index) {
    // The id and the action are copied now, because the answer comes later: by then the rows may
    // have moved and `index` may no longer point at this one.
    const qint64 id = index.data(TableModel::RowIdRole).toLongLong();
    const Action confirmed = onConfirmed_;
    // "No" holds the focus: a stray Enter must not delete.
    auto* dialog = new ConfirmDialog(
        view().window(), translator_.text(QStringLiteral("delete_button")), question(index),
        {DialogChoice::yes(translator_.text(QStringLiteral("yes")),
                           [confirmed, id] { confirmed(id); }),
         DialogChoice::no(translator_.text(QStringLiteral("no")), {}, true)});
    dialog->open();
}
