// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page_factory.h"

#include "calls/call_times.h"
#include "core/observable.h"
#include "records/cagri.h"
#include "ui/pages/call_card.h"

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
class Translator;
class VenueLink;
struct LinkFacts;
struct SharedCall;

/**
 * HomeContent: the monitoring screen. Shows every active call as a card, red once it has
 * waited past the delay setting, and under them the link state line (LinkLine): red while the
 * receiver or the venue link needs someone. A change
 * of the engine's list draws only the cards it names; the one-second timer refreshes every
 * card's time and colour (completion and reminders run on the engine's own timer).
 *
 * With other consoles in the venue it shows their open calls too, all in the order of their
 * first press; each card then names the console that holds it (and says when that console is
 * offline, which it says only while the venue link is up: with the link down each says when
 * it was last known), and closing another console's call asks that console to close it. A
 * screen that never reached the venue says so in place of "No active calls". Banners lie in
 * a strip above the cards, never over one.
 */
class HomeContent : public QWidget {
    Q_OBJECT
public:
    /** Off on a wall display: the cards only show. */
    enum class Closing { On, Off };

    explicit HomeContent(const PageContext& context, QWidget* parent = nullptr);

    const QTimer& refreshTimer() const { return refreshTimer_; }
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
    void showConfirmation(const Cagri& call, std::function<void()> close);
    void refreshCards();
    void followCalls(const ListChange& change);
    void showCards();
    CallCardModel ownCard(const Cagri& call, qint64 now, int delay);
    CallCardModel sharedCard(const SharedCall& shared, qint64 now) const;
    QString ownerText(const QString& console, bool offline) const;
    LinkFacts linkFacts() const;
    void updateStrip();
    void followConnection(bool connected);
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    PortManagerController& portManager_;
    SettingsController& settings_;
    VenueLink* venue_; // none where no link to other consoles runs (page tests)
    Closing closing_;
    QTimer refreshTimer_;
    QTimer othersChanged_; // a burst of the other consoles' news is drawn once
    CallTimes callTimes_;
    // The cards of the engine's open calls, one for each, in its order; a change of the list
    // builds only the cards it names.
    std::vector<CallCardModel> ownCards_;
    // The grid shows ownCards_ alone (no other console's calls): a change goes to it as it is.
    bool gridShowsOwn_ = false;
    QStackedWidget* stack_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QLabel* learnHint_ = nullptr;
    QPushButton* learnButton_ = nullptr;
    CallGrid* grid_ = nullptr;
    QLabel* strip_ = nullptr;
    QWidget* bannerStrip_ = nullptr;
    Subscription callsSubscription_;
    Subscription connectionSubscription_;
    Subscription portSubscription_;
    Subscription buttonsSubscription_;
    Subscription othersSubscription_;
    Subscription brokerSubscription_;
    Subscription localeSubscription_;
};
