// SPDX-License-Identifier: MIT
#include "ui/pages/home_content.h"

#include "calls/call_controller.h"
#include "i18n/meaning_text.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "ui/banner_host.h"
#include "ui/confirm_dialog.h"
#include "ui/pages/call_card.h"
#include "ui/pages/call_grid.h"
#include "ui/pages/link_state_text.h"
#include "ui/sizing.h"
#include "venue/venue_link.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

/** Where another console's card stands among the own ones: the time of its first press. */
struct ShownCall {
    // Shows the open calls as cards, with an empty page in their place when there are none and a
    // line below about the link. Own calls come from the call controller, and with a venue link
    // those of other consoles are mixed in. followCalls() keeps ownCards_ in step with the own
    // list, then either passes the change on to the grid or has showCards() rebuild it. A timer
    // runs a full refresh each second. A tapped card comes back as a key, which openDialogFor()
    // turns into a call and a question before a close is asked for.
    const QString* zaman;
    // Both pointers reach into the call lists and a local of showCards(), so a ShownCall must not
    // outlive that function or a change of the lists.
    const QString* owner;
    CallCardModel card;
};

QString sharedKey(const SharedCall& shared) {
    // Never equal to an own card's key, which has no '@'.
    return shared.owner + QLatin1Char('@') +
           callKeyOf(shared.call->butonkodu(), shared.call->tus());
}

} // namespace

HomeContent::HomeContent(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , callController_(context.services.calls)
    , portManager_(context.services.ports)
    , settings_(context.services.settings)
    , venue_(context.services.venue)
    , closing_(context.wall ? Closing::Off : Closing::On) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    stack_ = new QStackedWidget(this);
    // Page 0 is the empty text and page 1 the grid; showsEmptyText(), followCalls() and
    // showCards() rely on these indexes.
    stack_->addWidget(buildEmptyPage(context));
    stack_->addWidget(buildGrid());
    if (context.banners) {
        // Banners lie in a strip of their own above the cards, never over one.
        bannerStrip_ = new QWidget(this);
        bannerStrip_->setObjectName(QStringLiteral("BannerStrip"));
        bannerStrip_->setFixedHeight(BannerHost::stripHeight());
        column->addWidget(bannerStrip_);
    }
    column->addWidget(stack_, 1);
    column->addWidget(buildDisconnectStrip());

    callsSubscription_ = callController_.callList.subscribeChanges(
        [this](const ListChange& change) { followCalls(change); });
    connectionSubscription_ =
        portManager_.isConnected.subscribe([this](bool connected) { followConnection(connected); });
    portSubscription_ =
        portManager_.selectedPort.subscribe([this](const QString&) { updateStrip(); });
    buttonsSubscription_ = callController_.buttonList.subscribe([this] { showLearnHint(); });
    if (venue_) {
        // A single shot with no interval gathers the changes of one turn of the event loop into a
        // single refresh, however many the others report at once.
        othersChanged_.setSingleShot(true);
        othersChanged_.setInterval(0);
        connect(&othersChanged_, &QTimer::timeout, this, &HomeContent::refreshCards);
        othersSubscription_ =
            venue_->others().changed.subscribe([this] { othersChanged_.start(); });
        brokerSubscription_ = venue_->status.subscribe([this](const BrokerStatus&) {
            updateStrip();
            refreshCards();
        });
    }
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    // The first fill waits until both pages and the strip exist, since these three calls write to
    // their widgets.
    retranslate();
    updateStrip();
    refreshCards();

    if (context.banners)
        context.banners->setStrip(bannerStrip_);
    refreshTimer_.setInterval(1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &HomeContent::refreshCards);
    refreshTimer_.start();
}

QWidget* HomeContent::buildEmptyPage(const PageContext& context) {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    emptyText_ = new QLabel(page);
    emptyText_->setObjectName(QStringLiteral("QuietText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    column->addWidget(emptyText_);
    // A console that knows no transmitter yet shows how to learn one; a wall learns nothing.
    learnHint_ = new QLabel(page);
    learnHint_->setObjectName(QStringLiteral("SecondaryText"));
    learnHint_->setAlignment(Qt::AlignCenter);
    learnHint_->setWordWrap(true);
    column->addSpacing(8);
    column->addWidget(learnHint_);
    learnButton_ = new QPushButton(page);
    learnButton_->setObjectName(QStringLiteral("FilledButton"));
    column->addSpacing(8);
    column->addWidget(learnButton_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The button's enabled state is the lasting sign that this screen can lead to the learning
    // page. showLearnHint() reads it, so it must be settled before the call below.
    if (context.open && closing_ == Closing::On)
        connect(learnButton_, &QPushButton::clicked, this,
                [open = context.open] { open(AddButtonPosition); });
    else
        learnButton_->setEnabled(false);
    showLearnHint();
    return page;
}

void HomeContent::showLearnHint() {
    const bool shown = learnButton_->isEnabled() && callController_.buttonList().empty();
    learnHint_->setVisible(shown);
    learnButton_->setVisible(shown);
}

bool HomeContent::showsLearnHint() const {
    // Reads the label's own flag, which holds even while the window is not shown; it does not say
    // whether the empty page is in front.
    return !learnHint_->isHidden();
}

QWidget* HomeContent::buildGrid() {
    // Made without a parent: the scroll area takes ownership in setWidget(), and on a wall
    // buildWallGrid() sets the parent.
    grid_ = new CallGrid;
    if (closing_ == Closing::Off)
        return buildWallGrid();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CallScroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the cards take the focus, and the arrows move it
    scroll->setWidget(grid_);
    // The scroll area fills both with the palette's grey; the cards lie on the page's own.
    scroll->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    connect(grid_, &CallGrid::cardTapped, this, &HomeContent::openDialogFor);
    connect(grid_, &CallGrid::currentCardMoved, scroll, [scroll](const QRect& area) {
        // The margins are half the card, so all of it comes into view if it fits: a card of 200 by
        // 120 centred at (300, 500) brings in x 200 to 400 and y 440 to 560.
        scroll->ensureVisible(area.center().x(), area.center().y(), area.width() / 2,
                              area.height() / 2);
    });
    return scroll;
}

// Leaves cardTapped unconnected, so a tap on a wall opens no dialog.
QWidget* HomeContent::buildWallGrid() {
    // Nobody scrolls a wall or chooses a card on it: every call fits, and no focus ring.
    grid_->setParent(this);
    grid_->setCursor(Qt::ArrowCursor);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->fitToArea([this](int hidden) {
        return translator_.text(QStringLiteral("wall_more"),
                                {{QStringLiteral("count"), QString::number(hidden)}});
    });
    return grid_;
}

void HomeContent::openDialogFor(const QString& callKey) {
    // Searched by key at the time of the tap, so a call that has gone since its card was drawn
    // finds no match and nothing opens.
    for (const CagriPtr& call : callController_.callList.value()) {
        if (callKeyOf(call->butonkodu(), call->tus()) == callKey) {
            _showConfirmationDialog(call);
            return;
        }
    }
    if (!venue_)
        return;
    for (const SharedCall& shared : venue_->others().calls()) {
        if (sharedKey(shared) == callKey) {
            VenueLink& venue = *venue_;
            // The answer comes later, when the shared list may have changed, so owner and id are
            // copied; the link is held by reference and has to outlive the dialog.
            showConfirmation(*shared.call, [&venue, owner = shared.owner, id = shared.id] {
                venue.askClose(owner, id);
            });
            return;
        }
    }
}

QWidget* HomeContent::buildDisconnectStrip() {
    strip_ = new QLabel(this);
    strip_->setObjectName(QStringLiteral("DisconnectStrip"));
    strip_->setAlignment(Qt::AlignCenter);
    strip_->setWordWrap(true);
    return strip_;
}

bool HomeContent::showsEmptyText() const {
    return stack_->currentIndex() == 0;
}

bool HomeContent::showsDisconnectStrip() const {
    return !strip_->isHidden();
}

void HomeContent::refreshCards() {
    // A reset rebuilds the cards even when the list has not changed, because waiting times move
    // on.
    followCalls(ListChange{ListChange::Kind::Reset});
}

void HomeContent::followCalls(const ListChange& change) {
    const auto& calls = callController_.callList.value();
    const qint64 now = callController_.clock().now().toMSecsSinceEpoch();
    const int delay = delayThreshold(settings_.selectedGecikme.value());
    callTimes_.forgetOthers(calls);
    // Has to come before showCards(), which reads ownCards_[i] as the card of calls[i]: one card
    // per call, in the list's order.
    applyListChange(ownCards_, change, calls,
                    [&](const CagriPtr& call) { return ownCard(*call, now, delay); });
    const bool alone = !venue_ || venue_->others().calls().empty();
    // A change names positions in the own list, and these match the grid only if it holds nothing
    // else. When the last call of another console has just gone, the own list is alone but the
    // grid is still mixed; gridShowsOwn_ is false then and forces one rebuild.
    if (!alone || !gridShowsOwn_ || change.kind == ListChange::Kind::Reset)
        return showCards();
    stack_->setCurrentIndex(ownCards_.empty() ? 0 : 1);
    grid_->applyChange(change, ownCards_);
}

CallCardModel HomeContent::ownCard(const Cagri& call, qint64 now, int delay) {
    CallCardModel card =
        buildCallCard(translator_, call, callTimes_.epochMs(call.zaman()), now, delay);
    if (venue_ && venue_->showsOwners())
        card.owner = ownerText(venue_->consoleId(), false);
    return card;
}

void HomeContent::showCards() {
    const auto& calls = callController_.callList.value();
    const qint64 now = callController_.clock().now().toMSecsSinceEpoch();
    const std::vector<SharedCall> none;
    const auto& others = venue_ ? venue_->others().calls() : none;
    const QString me = venue_ ? venue_->consoleId() : QString();
    std::vector<ShownCall> shown;
    shown.reserve(calls.size() + others.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
        shown.push_back({&calls[i]->zaman(), &me, ownCards_[i]});
    for (const SharedCall& shared : others)
        shown.push_back({&shared.call->zaman(), &shared.owner, sharedCard(shared, now)});
    // Alone, the engine's order; with others, every console lists the venue's calls alike.
    if (!others.empty())
        std::stable_sort(shown.begin(), shown.end(), [](const ShownCall& a, const ShownCall& b) {
            // Times are compared as text, which follows the clock as long as they are written
            // alike; equal times go by owner, and the stable sort keeps the given order for the
            // rest. Calls of K2 and K1 pressed at one moment stand as K1, K2 on both consoles.
            return std::tie(*a.zaman, *a.owner) < std::tie(*b.zaman, *b.owner);
        });
    std::vector<CallCardModel> cards;
    cards.reserve(shown.size());
    for (ShownCall& call : shown)
        cards.push_back(std::move(call.card));
    gridShowsOwn_ = others.empty();
    // Asked before the move below, which gives the cards away.
    stack_->setCurrentIndex(cards.empty() ? 0 : 1);
    grid_->setCards(std::move(cards));
}

// The lateness limit comes with the shared call, not from this console's setting as for own cards.
// A time that does not parse is passed on as none.
CallCardModel HomeContent::sharedCard(const SharedCall& shared, qint64 now) const {
    const std::optional<QDateTime> at = parseIsoDateTime(shared.call->zaman());
    CallCardModel card = buildCallCard(translator_, *shared.call,
                                       at ? std::optional(at->toMSecsSinceEpoch()) : std::nullopt,
                                       now, shared.lateSeconds);
    card.callKey = sharedKey(shared);
    // With our own link down nothing is known of the owner now, least of all that it is gone:
    // the card says when it was last seen as it is.
    const BrokerStatus& link = venue_->status();
    card.owner = link.isDown() ? lastKnownOwnerText(translator_, shared.owner, link)
                               : ownerText(shared.owner, !venue_->others().isOnline(shared.owner));
    return card;
}

QString HomeContent::ownerText(const QString& console, bool offline) const {
    if (!offline)
        return console;
    return translator_.text(QStringLiteral("console_offline"), {{QStringLiteral("name"), console}});
}

void HomeContent::followConnection(bool) {
    updateStrip();
}

LinkFacts HomeContent::linkFacts() const {
    return {!portManager_.selectedPort().isEmpty(), portManager_.isConnected(),
            closing_ == Closing::Off, venue_ ? venue_->status() : BrokerStatus{}};
}

void HomeContent::updateStrip() {
    const LinkFacts facts = linkFacts();
    const LinkLine line = linkLineOf(translator_, facts);
    strip_->setText(line.text);
    // Indexed by the value of LinkLine::Look, so the order of these names has to follow that enum.
    static constexpr const char* looks[] = {"hidden", "good", "pending", "bad"};
    const char* look = looks[int(line.look)];
    // A style sheet rule on a property takes effect only after the widget is polished again. That
    // is done just when the look changes, as this method also runs for a new port, link state or
    // language.
    if (strip_->property("look").toString() != QLatin1String(look)) {
        strip_->setProperty("look", QLatin1String(look));
        strip_->style()->unpolish(strip_);
        strip_->style()->polish(strip_);
    }
    strip_->setVisible(line.look != LinkLine::Look::Hidden);
    // A screen that cannot know the venue's calls never says there are none.
    emptyText_->setText(noCallsText(translator_, facts));
}

void HomeContent::retranslate() {
    learnHint_->setText(translator_.text(QStringLiteral("learn_first_button")));
    learnButton_->setText(translator_.text(QStringLiteral("add_button")));
    grid_->setAccessibleName(translator_.text(QStringLiteral("monitoring")));
    grid_->retranslate();
    updateStrip();
}

void HomeContent::resizeEvent(QResizeEvent* event) {
    const Sizing sizing = sizingOf(this);
    grid_->setSizing(sizing);
    QFont quiet = emptyText_->font();
    // Never below 16 pixels: a scaled size of 12.4 rounds to 12 and is lifted to 16.
    quiet.setPixelSize(qMax(16, qRound(sizing.textSize(14))));
    emptyText_->setFont(quiet);
    QFont hint = learnHint_->font();
    // Seven tenths of the text above it, with a floor of its own: 30 gives 21, while 18 gives 13
    // and is lifted to 14.
    hint.setPixelSize(qMax(14, qRound(sizing.textSize(14) * 0.7)));
    learnHint_->setFont(hint);
    QFont warning = strip_->font();
    warning.setPixelSize(qMax(16, qRound(sizing.textSize(13))));
    warning.setWeight(QFont::DemiBold);
    strip_->setFont(warning);
    strip_->setMinimumHeight(QFontMetrics(warning).height() + 24);
    QWidget::resizeEvent(event);
}

void HomeContent::_showConfirmationDialog(const CagriPtr& call) {
    CallController& calls = callController_;
    // Copies the code and key rather than holding the call, and keeps the controller by reference,
    // because the answer comes after this method has returned.
    showConfirmation(*call, [&calls, code = call->butonkodu(), key = call->tus()] {
        calls.closeCall(code, key);
    });
}

void HomeContent::showConfirmation(const Cagri& call, std::function<void()> close) {
    // Named by its table and its request: two calls of one table differ only in the latter.
    const QString question =
        translator_.text(QStringLiteral("close_call_confirmation"),
                         {{QStringLiteral("table_name"), call.masaadi()},
                          {QStringLiteral("request"), shownMeaning(translator_, call.istek())}});
    auto* dialog = new ConfirmDialog(
        window(), translator_.text(QStringLiteral("close_call")), question,
        {DialogChoice::yes(translator_.text(QStringLiteral("yes")), std::move(close)),
         DialogChoice::no(translator_.text(QStringLiteral("no")))},
        true);
    // Returns at once, so the caller goes on while the question stands; the close action was
    // handed to the yes choice alone.
    dialog->open();
}
