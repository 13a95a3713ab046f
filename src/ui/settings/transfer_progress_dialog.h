// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QProgressDialog>

class QProgressBar;

/**
 * TransferProgressDialog: the progress of a database export or import, a modal dialog with a
 * title, centred on the window, over the window's page dimmed. It stays hidden for the first
 * half second, so a quick copy shows nothing, then blocks the window until its owner deletes
 * it at the end of the copy; the operator cannot close it meanwhile.
 */
class TransferProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    static constexpr int showAfterMs = 500;

    TransferProgressDialog(QWidget* window, const QString& title, const QString& text);
    ~TransferProgressDialog() override;

    /** Bytes done of the total; a total of 0 shows a busy bar (the copy is being checked). */
    void report(qint64 done, qint64 total);
    int percent() const;
    /** The dimmed layer over the window while the dialog is shown. */
    QWidget* backdrop() const { return backdrop_; }

public slots:
    void reject() override {} // the copy cannot be stopped halfway

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_;
    QPointer<QWidget> backdrop_;
};
