// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "calls/call_board_model.h"
#include "calls/call_times.h"
#include "core/observable.h"
#include "records/cagri.h"
#include "ui/monitoring/call_card.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class CallController;
class CallGrid;
class PortManagerController;
class QLabel;
class QPushButton;
class QStackedWidget;
class SettingsController;
class TakerNames;
class Translator;
class VenueLink;

struct LinkFacts;

/**
 * MonitoringScreen: the monitoring screen, on a console and on a wall. Shows every call of the
 * venue's call board as a card, in the board's order, red once it has waited past its owner's
 * delay setting. It reads the board
 * through a CallBoardModel: a row signal draws only the cards it names; the one-second timer
 * refreshes every card's time and colour (completion and reminders run on the engine's own
 * timer).
 *
 * With other consoles in the venue each card names the console that holds it (and says when
 * that console is offline, or that a close waits for it). A close goes through the board and
 * every outcome shows: the engine's banner, "waiting for <console>" on the card, or a banner
 * of its own. Banners lie in a strip above the cards, never over one.
 *
 * Under the cards the link state line (LinkLine): red while the receiver or the venue link needs
 * someone; while the venue link is down other consoles' cards say when they were last known. A
 * screen that never reached the venue says so in place of "No active calls".
 */
class MonitoringScreen : public QWidget {
    Q_OBJECT
public:
    /** Off on a wall display: the cards only show. */
    enum class Closing { On, Off };

    explicit MonitoringScreen(const PageContext& context, QWidget* parent = nullptr);

    const QTimer& refreshTimer() const { return refreshTimer_; }
    const CallBoardModel& model() const { return model_; }
    CallGrid* grid() const { return grid_; }
    /** Where the window's banners lie on this screen, kept free of cards; none in tests. */
    QWidget* bannerStrip() const { return bannerStrip_; }
    bool showsEmptyText() const;
    bool showsDisconnectStrip() const;
    /** Whether the empty screen says how to learn a transmitter (none is defined yet). */
    bool showsLearnHint() const;
    /** The link state line under the calls, and the text shown while there are none. */
    QLabel* stripLabel() const { return strip_; }
    QLabel* emptyLabel() const { return emptyText_; }
    QPushButton* learnButton() const { return learnButton_; }

    /** Asks before closing `call`; the call is kept as it was when its card was tapped. */
    void _showConfirmationDialog(const CagriPtr& call);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildEmptyPage(const PageContext& context);
    void showLearnHint();
    QWidget* buildDisconnectStrip();
    QWidget* buildGrid();
    QWidget* buildWallGrid();
    void openDialogFor(const QString& callKey);
    void showConfirmation(const Cagri& call, std::function<void()> close,
                          std::function<void()> take);
    /** Takes the call `callKey` names for whoever the console's user chooses. */
    void takeAtConsole(const QString& callKey, const Cagri& call);
    QString consoleTaker() const;
    void followModel();
    void refreshCards();
    void followRows(const ListChange& change);
    CallCardData cardOf(const BoardCall& row, qint64 now);
    QString ownerText(const BoardCall& row) const;
    LinkFacts linkFacts() const;
    void updateStrip();
    void followConnection(bool connected);
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    PortManagerController& portManager_;
    SettingsController& settings_;
    VenueLink* venue_; // none where no link to other consoles runs (page tests)
    TakerNames* takers_;
    PageRef page_;
    Closing closing_;
    CallBoardModel model_;
    QTimer refreshTimer_;
    CallTimes callTimes_;
    // The cards of the board's calls, one for each model row; a row signal builds only the
    // cards it names.
    std::vector<CallCardData> cards_;
    QStackedWidget* stack_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QLabel* learnHint_ = nullptr;
    QPushButton* learnButton_ = nullptr;
    CallGrid* grid_ = nullptr;
    QLabel* strip_ = nullptr;
    QWidget* bannerStrip_ = nullptr;
    Subscription connectionSubscription_;
    Subscription portSubscription_;
    Subscription buttonsSubscription_;
    Subscription brokerSubscription_;
    Subscription localeSubscription_;
};
