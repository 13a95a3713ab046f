// SPDX-License-Identifier: MIT
#include "ui/pages/transfer_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

// Shows a copy's progress in a window-modal card that a single-shot timer reveals after
// showAfterMs. The timer is a member, so deleting the dialog sooner stops it and nothing appears.
// report() works on the hidden bar as well, so the card opens with the progress reached by then.
TransferProgressDialog::TransferProgressDialog(QWidget* parent, const QString& text)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , text_(new QLabel(text, this))
    , bar_(new QProgressBar(this)) {
    // Drawn as a card, like the console's other dialogs, in its frameless window.
    setObjectName(QStringLiteral("TransferProgress"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text);
    setMinimumWidth(360);
    text_->setWordWrap(true);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(text);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(text_);
    column->addWidget(bar_);
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(showAfterMs);
    connect(&showTimer_, &QTimer::timeout, this, &QDialog::show);
    showTimer_.start();
}

void TransferProgressDialog::report(qint64 done, qint64 total) {
    // Without a usable total the range 0 to 0 makes Qt draw a busy bar, and the division below is
    // not reached.
    if (total <= 0) {
        bar_->setRange(0, 0);
        return;
    }
    bar_->setRange(0, 100);
    // 250 of 1000 bytes gives 25; the clamp holds a count beyond the total at 100.
    bar_->setValue(int(std::clamp<qint64>(done * 100 / total, 0, 100)));
}

int TransferProgressDialog::percent() const {
    // -1 stands for the busy bar, which has no percentage.
    return bar_->maximum() == 0 ? -1 : bar_->value();
}
