// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

/**
 * TransferProgressDialog: the progress of a database export or import. It stays hidden for
 * the first half second, so a quick copy shows nothing, then blocks the window until its owner
 * deletes it at the end of the copy; the operator cannot close it meanwhile.
 */
class TransferProgressDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int showAfterMs = 500;

    TransferProgressDialog(QWidget* parent, const QString& text);

    /** Bytes done of the total; a total of 0 shows a busy bar (the copy is being checked). */
    void report(qint64 done, qint64 total);
    int percent() const;

public slots:
    void reject() override {} // the copy cannot be stopped halfway

private:
    QLabel* text_;
    QProgressBar* bar_;
    QTimer showTimer_;
};
