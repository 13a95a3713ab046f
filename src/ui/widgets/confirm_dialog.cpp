// SPDX-License-Identifier: MIT
#include "ui/widgets/confirm_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds and runs a question laid over its whole window: a dimmed background, a centred card with
// title and message, and a footer with one button per answer. The constructor builds everything
// hidden and open() shows it and picks the starting focus. A click and choose() both end in
// answer(), which lets one answer through, closes the dialog and then runs the action; Escape sets
// the same flag but runs nothing. choices_ and buttons_ share their indices, while the order on
// screen is left to the button box.
QFont pixelFont(int pixelSize, int weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

DialogChoice DialogChoice::yes(QString text, std::function<void()> action, bool safe) {
    return {std::move(text), true, std::move(action), safe, QDialogButtonBox::YesRole};
}

DialogChoice DialogChoice::no(QString text, std::function<void()> action, bool safe) {
    return {std::move(text), false, std::move(action), safe, QDialogButtonBox::NoRole};
}

// A role set by the caller wins over the accent, so an accented button can still be placed as
// something other than the yes.
QDialogButtonBox::ButtonRole DialogChoice::effectiveRole() const {
    if (role != QDialogButtonBox::InvalidRole)
        return role;
    return accent ? QDialogButtonBox::YesRole : QDialogButtonBox::NoRole;
}

ConfirmDialog::ConfirmDialog(QWidget* window, const QString& title, const QString& message,
                             std::vector<DialogChoice> choices, bool centredTitle)
    : QWidget(window)
    , choices_(std::move(choices)) {
    // close() therefore also deletes the dialog, once control is back in the event loop; whoever
    // opened it must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buildCard(title, message, centredTitle));
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    // The dialog is a plain child widget that no layout resizes, so it watches the window to keep
    // covering it.
    window->installEventFilter(this);
    setGeometry(window->rect());
    hide();
}

QWidget* ConfirmDialog::buildCard(const QString& title, const QString& message, bool centredTitle) {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("DialogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMaximumWidth(maxCardWidth);
    card->setMinimumWidth(qMin(maxCardWidth, 320));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(12);
    title_ = new QLabel(title, card);
    title_->setObjectName(QStringLiteral("DialogTitle"));
    title_->setFont(pixelFont(20, QFont::Bold));
    title_->setWordWrap(true);
    title_->setAlignment(centredTitle ? Qt::AlignHCenter : Qt::AlignLeft);
    message_ = new QLabel(message, card);
    message_->setObjectName(QStringLiteral("DialogMessage"));
    message_->setFont(pixelFont(15));
    message_->setWordWrap(true);
    body->addWidget(title_);
    body->addWidget(message_);
    layout->addLayout(body);
    layout->addWidget(buildFooter());
    return card;
}

QWidget* ConfirmDialog::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("DialogFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 20, 24, 20);
    buttonBox_ = new QDialogButtonBox(footer);
    row->addWidget(buttonBox_);
    for (const DialogChoice& choice : choices_) {
        auto* button = new QPushButton(choice.text, footer);
        button->setObjectName(choice.accent ? QStringLiteral("DialogAccentButton")
                                            : QStringLiteral("DialogButton"));
        button->setFont(pixelFont(15));
        button->setMinimumHeight(36);
        button->setCursor(Qt::PointingHandCursor);
        // The lambda keeps a reference to the element inside choices_, so that vector must not
        // grow, shrink or be reordered once the buttons exist.
        connect(button, &QPushButton::clicked, this, [this, &choice] { answer(choice); });
        buttonBox_->addButton(button, choice.effectiveRole());
        buttons_.push_back(button);
    }
    return footer;
}

void ConfirmDialog::open() {
    setGeometry(parentWidget()->rect());
    show();
    raise();
    const auto startsAt = [this](auto wanted) {
        const auto found = std::find_if(choices_.begin(), choices_.end(), wanted);
        if (found == choices_.end())
            return false;
        // The position in choices_ is also the button's position in buttons_, as buildFooter()
        // fills it in the same order.
        buttons_[std::size_t(found - choices_.begin())]->setFocus();
        return true;
    };
    // With neither a safe nor an accented answer the dialog itself takes the focus, so the
    // keyboard still leaves the window beneath and Escape works.
    if (!startsAt([](const DialogChoice& c) { return c.safe; }) &&
        !startsAt([](const DialogChoice& c) { return c.accent; }))
        setFocus();
}

QString ConfirmDialog::title() const {
    return title_->text();
}

QString ConfirmDialog::message() const {
    return message_->text();
}

// Takes the first exact match and goes through answer() like a click. The result says only that
// the text was found, so it is true even if the dialog had been answered before.
bool ConfirmDialog::choose(const QString& text) {
    for (const DialogChoice& choice : choices_)
        if (choice.text == text) {
            answer(choice);
            return true;
        }
    return false;
}

void ConfirmDialog::answer(const DialogChoice& choice) {
    // A double click must not run an answer twice, nor two different answers.
    if (answered_)
        return;
    answered_ = true;
    // Copied because `choice` lives in the dialog, which close() marks for deletion; an action
    // that runs its own event loop could outlive it. Nothing of the dialog is used after close().
    const auto action = choice.action;
    close();
    if (action)
        action();
}

bool ConfirmDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed; the event still goes on to the window.
    return QWidget::eventFilter(watched, event);
}

std::vector<QPushButton*> ConfirmDialog::shownButtons() const {
    // Sorts a copy, as open() relies on buttons_ staying in the order of choices_.
    std::vector<QPushButton*> shown = buttons_;
    buttonBox_->layout()->activate(); // placed by the desktop's order even before it is shown
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    return shown;
}

bool ConfirmDialog::focusNextPrevChild(bool next) {
    // The window beneath must not take the keyboard while the question is open.
    const std::vector<QPushButton*> shown = shownButtons();
    if (shown.empty())
        return true;
    const auto count = std::ptrdiff_t(shown.size());
    const auto at = std::find(shown.begin(), shown.end(), QApplication::focusWidget());
    // With no answer focused, Tab starts before the first and Backtab wraps to the last. Among
    // three buttons, Tab from 2 gives (2 + 1) % 3 = 0 and Backtab from 0 gives (0 + 2) % 3 = 2.
    // Adding count - 1 instead of subtracting 1 keeps the number from going negative.
    const std::ptrdiff_t from = at == shown.end() ? (next ? -1 : 0) : at - shown.begin();
    shown[std::size_t((from + (next ? 1 : count - 1)) % count)]->setFocus(
        next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (!answered_) {
            // Set before closing, so that a click still arriving cannot run an action after
            // Escape.
            answered_ = true;
            close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConfirmDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black at 0x66 of 0xFF, which is 40 % opaque, so the window stays visible behind the card.
    painter.fillRect(rect(), QColor(0, 0, 0, 0x66));
}
