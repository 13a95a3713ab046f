// SPDX-License-Identifier: MIT
#include "ui/monitoring/monitoring_screen.h"

#include "calls/call_controller.h"
#include "calls/close_outcome_banner.h"
#include "calls/take_outcome_banner.h"
#include "calls/taker_names.h"
#include "i18n/meaning_text.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "ui/monitoring/call_card.h"
#include "ui/monitoring/call_grid.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/link_state_text.h"
#include "ui/widgets/sizing.h"
#include "venue/venue_link.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// Shows the board's calls as cards, either on a console, where a tap opens a dialog to close or
// take the call, or on a wall that only displays them. Row signals of the model become a
// ListChange, which followRows() applies first to `cards_` and then to the grid; the timer, a
// model reset and a change of the venue link rebuild all cards through refreshCards(). A tap comes
// back as a call key, is looked up on the board again, and its outcome goes to the page as a
// banner. Link changes reach the strip and the empty page's text through updateStrip().
MonitoringScreen::MonitoringScreen(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , callController_(context.services.calls)
    , portManager_(context.services.ports)
    , settings_(context.services.settings)
    , venue_(context.services.peer<VenueLink>())
    , takers_(context.services.takers)
    , page_(context.page)
    , closing_(context.wall ? Closing::Off : Closing::On)
    , model_(context.services.calls.board) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    stack_ = new QStackedWidget(this);
    // The order sets the page numbers: 0 is the empty page and 1 the grid, as followRows() and
    // showsEmptyText() expect.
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

    // Subscriptions start only after the widgets exist, because their handlers use the strip, the
    // stack and the grid.
    followModel();
    connectionSubscription_ =
        portManager_.isConnected.subscribe([this](bool connected) { followConnection(connected); });
    portSubscription_ =
        portManager_.selectedPort.subscribe([this](const QString&) { updateStrip(); });
    buttonsSubscription_ = callController_.buttonList.subscribe([this] { showLearnHint(); });
    // The cards of other consoles say when they were last known while the link is down.
    if (venue_)
        brokerSubscription_ = venue_->status.subscribe([this](const BrokerStatus&) {
            updateStrip();
            refreshCards();
        });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    // The build functions leave their labels without text, and the model's signals tell only of
    // later changes, so the first texts and cards are filled in here.
    retranslate();
    updateStrip();
    refreshCards();

    if (context.banners)
        context.banners->setStrip(bannerStrip_);
    // A refresh each second moves the elapsed times on even when no call changes.
    refreshTimer_.setInterval(1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &MonitoringScreen::refreshCards);
    refreshTimer_.start();
}

QWidget* MonitoringScreen::buildEmptyPage(const PageContext& context) {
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
    if (context.open && closing_ == Closing::On)
        connect(learnButton_, &QPushButton::clicked, this,
                [open = context.open] { open(AddButtonPosition); });
    else
        learnButton_->setEnabled(false);
    showLearnHint();
    return page;
}

void MonitoringScreen::showLearnHint() {
    const bool shown = learnButton_->isEnabled() && callController_.buttonList().empty();
    learnHint_->setVisible(shown);
    learnButton_->setVisible(shown);
}

bool MonitoringScreen::showsLearnHint() const {
    // isHidden() tells what was asked of the label itself; isVisible() would also be false
    // whenever the stack shows the grid or the screen is not on display.
    return !learnHint_->isHidden();
}

QWidget* MonitoringScreen::buildGrid() {
    // Made without a parent: the scroll area takes it over in setWidget(), or buildWallGrid()
    // gives it this screen as parent.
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
    // Must follow setWidget(), which turns the background filling of its widget on.
    grid_->setAutoFillBackground(false);
    connect(grid_, &CallGrid::cardTapped, this, &MonitoringScreen::openDialogFor);
    connect(grid_, &CallGrid::currentCardMoved, scroll, [scroll](const QRect& area) {
        // ensureVisible() takes a point and the margins around it, so the whole card is asked for
        // as its centre and half its size: 200 by 100 becomes margins of 100 and 50.
        scroll->ensureVisible(area.center().x(), area.center().y(), area.width() / 2,
                              area.height() / 2);
    });
    return scroll;
}

QWidget* MonitoringScreen::buildWallGrid() {
    // Nobody scrolls a wall or chooses a card on it: every call fits, and no focus ring.
    grid_->setParent(this);
    grid_->setCursor(Qt::ArrowCursor);
    grid_->setFocusPolicy(Qt::NoFocus);
    // The text is looked up on each call, so grid_->retranslate() gets it in the new language.
    grid_->fitToArea([this](int hidden) {
        return translator_.text(QStringLiteral("wall_more"),
                                {{QStringLiteral("count"), QString::number(hidden)}});
    });
    return grid_;
}

void MonitoringScreen::openDialogFor(const QString& callKey) {
    const BoardCall* row = model_.board().find(callKey);
    // The call may have left the board before the tap is handled; then no dialog opens.
    if (!row)
        return;
    CallBoard& board = model_.board();
    const CagriPtr call = row->call;
    std::function<void()> take;
    // For a call already taken `take` stays empty, and showConfirmation() then leaves its button
    // out.
    if (!call->isTaken())
        take = [self = QPointer<MonitoringScreen>(this), callKey, call] {
            if (self) // the screen may have gone while the dialog was open
                self->takeAtConsole(callKey, *call);
        };
    // The close callback holds the key and a copy of the owner, not `row`, which points into the
    // board and may be gone by the time of the answer. It uses nothing of this screen, but it
    // refers to the board, which must outlive the dialog.
    showConfirmation(
        *call,
        [&board, page = page_, callKey, owner = row->owner] {
            // The dialog may outlive this screen: the outcome goes to the page that asked.
            if (const std::optional<Banner> banner =
                    closeOutcomeBanner(board.close(callKey), owner))
                page.show(*banner);
        },
        std::move(take));
}

QString MonitoringScreen::consoleTaker() const {
    const QString& name = model_.board().ownName();
    return name.isEmpty() ? translator_.text(QStringLiteral("console_taker")) : name;
}

void MonitoringScreen::takeAtConsole(const QString& callKey, const Cagri& call) {
    CallBoard& board = model_.board();
    const BoardCall* row = board.find(callKey);
    // The row is looked up anew because time has passed since the dialog opened. If it is gone the
    // owner stays empty, and the board is still asked to take the key, so that its answer chooses
    // the banner.
    const QString owner = row ? row->owner : QString();
    // Captures no `this`, so a name can still be chosen in the second dialog after the screen has
    // gone.
    const auto takeFor = [&board, page = page_, callKey, owner](const QString& taker) {
        if (const std::optional<Banner> banner =
                takeOutcomeBanner(board.take(callKey, taker), owner))
            page.show(*banner);
    };
    const QStringList names = takers_ ? takers_->takerNames() : QStringList();
    // With no list of takers, or an empty one, there is nothing to choose: the call is taken at
    // once in the console's name.
    if (names.isEmpty())
        return takeFor(consoleTaker());
    // The staff, one answer each: whoever goes to the table is the one who took it.
    std::vector<DialogChoice> choices;
    for (const QString& name : names)
        choices.push_back(DialogChoice::yes(name, [takeFor, name] { takeFor(name); }));
    // The empty action means that cancelling leaves the call untaken.
    choices.push_back(DialogChoice::no(translator_.text(QStringLiteral("cancel")), {}, true));
    // The window is the parent, not this screen, so the dialog can outlive the screen. open() does
    // not wait for the answer; the choices run after this method has returned.
    auto* dialog =
        new ConfirmDialog(window(), translator_.text(QStringLiteral("take_call")),
                          translator_.text(QStringLiteral("take_call_who"),
                                           {{QStringLiteral("table_name"), call.masaadi()}}),
                          std::move(choices), true);
    dialog->open();
}

QWidget* MonitoringScreen::buildDisconnectStrip() {
    strip_ = new QLabel(this);
    strip_->setObjectName(QStringLiteral("DisconnectStrip"));
    strip_->setAlignment(Qt::AlignCenter);
    strip_->setWordWrap(true);
    return strip_;
}

bool MonitoringScreen::showsEmptyText() const {
    return stack_->currentIndex() == 0;
}

bool MonitoringScreen::showsDisconnectStrip() const {
    return !strip_->isHidden();
}

void MonitoringScreen::followModel() {
    // The model gives the last row inclusively, while ListChange takes a count: rows 2 to 4 make
    // 3.
    const auto span = [](int first, int last) { return last - first + 1; };
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this, span](const QModelIndex&, int first, int last) {
                followRows({ListChange::Kind::Inserted, first, span(first, last)});
            });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this,
            [this, span](const QModelIndex&, int first, int last) {
                followRows({ListChange::Kind::Removed, first, span(first, last)});
            });
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this, span](const QModelIndex& from, const QModelIndex& to) {
                followRows({ListChange::Kind::Replaced, from.row(), span(from.row(), to.row())});
            });
    // A reset names no rows, so it takes the path that rebuilds every card.
    connect(&model_, &QAbstractItemModel::modelReset, this, &MonitoringScreen::refreshCards);
}

void MonitoringScreen::refreshCards() {
    std::vector<CagriPtr> shown;
    shown.reserve(model_.rows().size());
    for (const BoardCall& row : model_.rows())
        shown.push_back(row.call);
    // Told which calls are still on the board before cardOf() asks for their times. Row changes do
    // not come through here, so a removed call is dealt with at the next refresh.
    callTimes_.forgetOthers(shown);
    followRows(ListChange{ListChange::Kind::Reset});
}

void MonitoringScreen::followRows(const ListChange& change) {
    // One reading of the clock serves all cards of a change, so their elapsed times agree with
    // each other.
    const qint64 now = callController_.clock().now().toMSecsSinceEpoch();
    // Brings `cards_` in line with the model's rows, using cardOf() to build cards. It must come
    // before the grid is told, since the grid takes the new cards from this list.
    applyListChange(cards_, change, model_.rows(),
                    [&](const BoardCall& row) { return cardOf(row, now); });
    stack_->setCurrentIndex(cards_.empty() ? 0 : 1);
    grid_->applyChange(change, cards_);
}

CallCardData MonitoringScreen::cardOf(const BoardCall& row, qint64 now) {
    CallCardData card = buildCallCard(translator_, *row.call, callTimes_.epochMs(row.call->zaman()),
                                      now, row.lateSeconds);
    card.callKey = row.key();
    // A call of another console names its owner in any case; one of our own does so only when the
    // model asks for owners.
    if (model_.namesOwners() || !row.own)
        card.owner = ownerText(row);
    if (!takenOnBoard(row)) // once someone is on it, how far it went untaken is history
        card.alert = alertText(translator_, row.alert);
    return card;
}

// The order of the tests decides which text wins. A close under way comes before everything; a
// broken link comes before the states that rest on word from the owner. So another console's call
// in state OwnerAway reads as last known while our link is down, and as offline only while it is
// up.
QString MonitoringScreen::ownerText(const BoardCall& row) const {
    const QHash<QString, QString> name{{QStringLiteral("name"), row.owner}};
    if (row.closePending || row.state == BoardState::ClosingAsked)
        return translator_.text(QStringLiteral("close_waiting_for"), name);
    // With our own link down nothing is known of the owner now, least of all that it is gone:
    // the card says when it was last seen as it is.
    if (!row.own && venue_ && venue_->status().isDown())
        return lastKnownOwnerText(translator_, row.owner, venue_->status());
    // Asked, and it never cleared the call: the card says so, and a tap asks again.
    if (row.state == BoardState::NotConfirmed)
        return translator_.text(QStringLiteral("close_not_confirmed_by"), name);
    if (row.state == BoardState::OwnerAway)
        return translator_.text(QStringLiteral("console_offline"), name);
    return row.owner;
}

void MonitoringScreen::followConnection(bool) {
    // The value passed in is not needed, as linkFacts() reads the present state itself.
    updateStrip();
}

LinkFacts MonitoringScreen::linkFacts() const {
    // The facts are read afresh at each call, and a screen without a venue link passes a default
    // BrokerStatus. The strip and the empty page's text are both made from one such set, so they
    // cannot contradict each other.
    return {!portManager_.selectedPort().isEmpty(), portManager_.isConnected(),
            closing_ == Closing::Off, venue_ ? venue_->status() : BrokerStatus{}};
}

void MonitoringScreen::updateStrip() {
    const LinkFacts facts = linkFacts();
    const LinkLine line = linkLineOf(translator_, facts);
    strip_->setText(line.text);
    // Indexed by the value of LinkLine::Look, so the names must stay in the order of that enum,
    // and a new look needs an entry here.
    static constexpr const char* looks[] = {"hidden", "good", "pending", "bad"};
    const char* look = looks[int(line.look)];
    // A style sheet does not notice a changed property by itself; unpolish and polish make it
    // apply the rules again. That is work, and this method also runs when only the text differs,
    // so an unchanged look skips it.
    if (strip_->property("look").toString() != QLatin1String(look)) {
        strip_->setProperty("look", QLatin1String(look));
        strip_->style()->unpolish(strip_);
        strip_->style()->polish(strip_);
    }
    strip_->setVisible(line.look != LinkLine::Look::Hidden);
    // A screen that cannot know the venue's calls never says there are none.
    emptyText_->setText(noCallsText(translator_, facts));
}

// Sets the fixed texts and has the grid ask for its tile's text again. The cards are not rebuilt
// here; they take the new language when cardOf() next builds them, at the latest with the timer's
// refresh.
void MonitoringScreen::retranslate() {
    learnHint_->setText(translator_.text(QStringLiteral("learn_first_button")));
    learnButton_->setText(translator_.text(QStringLiteral("add_button")));
    grid_->setAccessibleName(translator_.text(QStringLiteral("monitoring")));
    grid_->retranslate();
    updateStrip();
}

void MonitoringScreen::resizeEvent(QResizeEvent* event) {
    const Sizing sizing = sizingOf(this);
    grid_->setSizing(sizing);
    QFont quiet = emptyText_->font();
    quiet.setPixelSize(qMax(16, qRound(sizing.textSize(14))));
    emptyText_->setFont(quiet);
    QFont hint = learnHint_->font();
    // The hint is seven tenths of the quiet text but at least 14 pixels: a text size of 30 gives
    // 21, and any below 20 stays at 14.
    hint.setPixelSize(qMax(14, qRound(sizing.textSize(14) * 0.7)));
    learnHint_->setFont(hint);
    QFont warning = strip_->font();
    warning.setPixelSize(qMax(16, qRound(sizing.textSize(13))));
    warning.setWeight(QFont::DemiBold);
    strip_->setFont(warning);
    // The centred line keeps about 12 pixels free above and below; as a minimum, it still lets the
    // strip grow when the text wraps.
    strip_->setMinimumHeight(QFontMetrics(warning).height() + 24);
    QWidget::resizeEvent(event);
}

void MonitoringScreen::_showConfirmationDialog(const CagriPtr& call) {
    // Goes by the key, so a call that is no longer on the board opens no dialog.
    openDialogFor(callId(*call));
}

// Builds the dialog with yes and no, and a third button if `take` is set. Both callbacks are moved
// into the choices and run after this method has returned, so they must not refer to the caller's
// local variables.
void MonitoringScreen::showConfirmation(const Cagri& call, std::function<void()> close,
                                        std::function<void()> take) {
    // Named by its table and its request: two calls of one table differ only in the latter.
    const QString question =
        translator_.text(QStringLiteral("close_call_confirmation"),
                         {{QStringLiteral("table_name"), call.masaadi()},
                          {QStringLiteral("request"), shownMeaning(translator_, call.istek())}});
    std::vector<DialogChoice> choices{
        DialogChoice::yes(translator_.text(QStringLiteral("yes")), std::move(close)),
        DialogChoice::no(translator_.text(QStringLiteral("no")))};
    // Beside the close, while nobody is on the call: someone goes to the table, it stays open.
    if (take) {
        DialogChoice taking{translator_.text(QStringLiteral("take_call")), false, std::move(take)};
        taking.role = QDialogButtonBox::ActionRole;
        choices.push_back(std::move(taking));
    }
    auto* dialog = new ConfirmDialog(window(), translator_.text(QStringLiteral("close_call")),
                                     question, std::move(choices), true);
    dialog->open();
}
