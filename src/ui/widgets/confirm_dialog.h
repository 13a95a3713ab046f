// SPDX-License-Identifier: MIT
#pragma once

#include <QDialogButtonBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

/**
 * One answer of a ConfirmDialog; every answer closes the dialog after its action. The focus
 * starts on the first `safe` answer, else on the first accent. The answers stand in the
 * desktop's order for their roles (QDialogButtonBox's), whatever order they are given in.
 */
struct DialogChoice {
    QString text;
    bool accent = false;
    std::function<void()> action = {};
    bool safe = false;
    /** Unset: an accent answer is the dialog's yes, any other its no. */
    QDialogButtonBox::ButtonRole role = QDialogButtonBox::InvalidRole;

    /** The answer that goes ahead (accented). */
    static DialogChoice yes(QString text, std::function<void()> action, bool safe = false);
    /** The answer that leaves things as they are. */
    static DialogChoice no(QString text, std::function<void()> action = {}, bool safe = false);
    QDialogButtonBox::ButtonRole effectiveRole() const;
};

/**
 * ConfirmDialog: a modal question drawn over the whole window on a dimmed barrier, the way the
 * console asks before anything is closed. Its answers sit in a QDialogButtonBox, so every
 * question of the console puts yes and no where the desktop puts them. A click on the barrier
 * does nothing, Tab moves only among the answers, in the order they are shown; Escape answers
 * nothing and only closes. Several can be open at once; the
 * newest is on top. It deletes itself when it closes.
 */
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxCardWidth = 368;

    ConfirmDialog(QWidget* window, const QString& title, const QString& message,
                  std::vector<DialogChoice> choices, bool centredTitle = false);

    /** Shows the dialog on top of everything in its window and focuses its first answer to
     *  start on (see DialogChoice). */
    void open();

    QString title() const;
    QString message() const;
    /** Presses the answer whose text is `text`; false when there is none (for tests). */
    bool choose(const QString& text);
    /** The answers' buttons, as shown from left to right. */
    std::vector<QPushButton*> shownButtons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildCard(const QString& title, const QString& message, bool centredTitle);
    QWidget* buildFooter();
    void answer(const DialogChoice& choice);

    std::vector<DialogChoice> choices_;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    std::vector<QPushButton*> buttons_; // in the order of choices_
    QDialogButtonBox* buttonBox_ = nullptr;
    bool answered_ = false;
};
