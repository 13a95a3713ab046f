// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_times.h"
#include "core/observable.h"
#include "records/cagri.h"

#include <QTimer>
#include <QWidget>

class CallController;
class CallGrid;
class PortManagerController;
class QLabel;
class QStackedWidget;
class SettingsController;
class Translator;

/**
 * HomeContent: the monitoring screen. Shows every active call as a card, red once it has
 * waited past the delay setting, and a red strip while the receiver is not connected. Its
 * one-second timer refreshes the cards and drives automatic completion and reminders, so
 * those run only while this screen exists.
 */
class HomeContent : public QWidget {
    Q_OBJECT
public:
    explicit HomeContent(Translator& translator, QWidget* parent = nullptr);

    const QTimer& refreshTimer() const { return refreshTimer_; }
    CallGrid* grid() const { return grid_; }
    bool showsEmptyText() const;
    bool showsDisconnectStrip() const;

    /** Asks before closing `call`; the call is kept as it was when its card was tapped. */
    void _showConfirmationDialog(const CagriPtr& call);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildDisconnectStrip();
    QWidget* buildGrid();
    void openDialogFor(const QString& callKey);
    void refreshCards();
    void tick();
    void followConnection(bool connected);
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    PortManagerController& portManager_;
    SettingsController& settings_;
    QTimer refreshTimer_;
    CallTimes callTimes_;
    QStackedWidget* stack_ = nullptr;
    QLabel* emptyText_ = nullptr;
    CallGrid* grid_ = nullptr;
    QLabel* strip_ = nullptr;
    Subscription callsSubscription_;
    Subscription connectionSubscription_;
    Subscription localeSubscription_;
};
