// SPDX-License-Identifier: MIT
#include "ui/settings/transfer_progress_dialog.h"

#include <QCloseEvent>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>

namespace {

/** The window's page dimmed under the dialog, as under the console's questions. */
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* window)
        : QWidget(window) {
        setGeometry(window->rect());
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 0x66));
    }
};

} // namespace

TransferProgressDialog::TransferProgressDialog(QWidget* window, const QString& title,
                                               const QString& text)
    : QProgressDialog(window)
    , bar_(new QProgressBar(this))
    , backdrop_(window ? new Backdrop(window) : nullptr) {
    setObjectName(QStringLiteral("TransferProgress"));
    setWindowTitle(title);
    // The title inside too: a frameless console on a kiosk may run without a window manager
    // to draw a caption.
    setLabelText(
        QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
    setWindowModality(Qt::WindowModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(380);
    // Our own bar, moved directly: QProgressDialog::setValue would run the event loop inside
    // the copy's report.
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(text);
    setBar(bar_);
    setMinimumDuration(showAfterMs);
}

TransferProgressDialog::~TransferProgressDialog() {
    delete backdrop_.data();
}

void TransferProgressDialog::showEvent(QShowEvent* event) {
    if (backdrop_) {
        backdrop_->setGeometry(backdrop_->parentWidget()->rect());
        backdrop_->show();
        backdrop_->raise();
    }
    QProgressDialog::showEvent(event);
    // Centred on the window it blocks, whatever the window system does with a new dialog.
    if (QWidget* window = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(window->frameGeometry().center());
        move(frame.topLeft());
    }
}

void TransferProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore(); // only the end of the copy closes it
}

void TransferProgressDialog::report(qint64 done, qint64 total) {
    if (total <= 0) {
        bar_->setRange(0, 0);
        return;
    }
    bar_->setRange(0, 100);
    bar_->setValue(int(std::clamp<qint64>(done * 100 / total, 0, 100)));
}

int TransferProgressDialog::percent() const {
    return bar_->maximum() == 0 ? -1 : bar_->value();
}
