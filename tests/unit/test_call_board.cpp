// SPDX-License-Identifier: MIT
// The venue's call board: one order for own and others' calls that a renewal and a restart
// keep, its item model's row signals, and every outcome of a close.
#include "calls/call_board.h"
#include "calls/call_board_model.h"
#include "storage/database_helper.h"
#include "support/engine_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Press times are offsets from this instant, so callOf("Yeni", 206) is a call first pressed at
// 12:03:26. The case that waits on an owner starts its manual clock here too.
const QDateTime base(QDate(2025, 3, 5), QTime(12, 0));

// Building a call again from the same table and second gives the same callId, and the cases rely
// on that to name a row without keeping the call. The count is no part of the id: a key made from
// callOf("Salon", 20) still finds the row after "upstairs Salon 20 2" has renewed it.
CagriPtr callOf(const QString& table, int second, int count = 1) {
    // The table's name is its button code too: one pair per table.
    return std::make_shared<const Cagri>(table, table, isoDateTimeText(base.addSecs(second)),
                                         Durum::Active, QStringLiteral("1000"),
                                         QStringLiteral("Servis"), QString(), QString(), count);
}

/**
 * A board fed as the engine and the venue link feed it. Each step is "<console> <table>
 * <second> [count]": "bar" is this console, any other name another console's call; the
 * second is when it was first pressed; a count above 1 renews it.
 */
struct FedBoard {
    // The order of these members matters: they are destroyed in reverse, so feed goes first, while
    // the board and the list its callback uses still exist.
    CallBoard board;
    ObservableList<CagriPtr> own;
    // This is the only way own calls get to the board: a case changes `own`, and the board follows
    // each change with the whole list beside it. The callback holds `this`, so a FedBoard has to
    // stay where it was built.
    Subscription feed =
        own.subscribeChanges([this](const ListChange& change) { board.followOwn(change, own()); });

    // The name must match the "bar" that apply() looks for, since own rows are shown with it as
    // their owner, as in "Bahçe@bar".
    FedBoard() { board.setOwnName(QStringLiteral("bar")); }

    // Routes a step by its console: another console's call is put on the board directly, while an
    // own call goes into the list and gets to the board through the subscription.
    void apply(const QString& step) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // "bar Bahçe 10" has three parts and counts 1; "bar Bahçe 10 3" has four and counts 3.
        const int count = parts.size() > 3 ? parts[3].toInt() : 1;
        const CagriPtr call = callOf(parts[1], parts[2].toInt(), count);
        if (parts[0] != QStringLiteral("bar"))
            return board.putOther(parts[0], call, 60);
        const auto& items = own();
        // The table's name alone decides whether an own call is known, so a second step for a
        // table renews its entry instead of adding another.
        const auto at = std::find_if(items.begin(), items.end(), [&](const CagriPtr& known) {
            return known->masaadi() == call->masaadi();
        });
        // The two branches make different list changes. After "bar Bahçe 10", the step "bar Bahçe
        // 10 3" replaces item 0, which the board has to follow as a renewal and not as a new call.
        if (at == items.end())
            own.append(call);
        else
            own.replace(int(at - items.begin()), call);
    }
    // Lists the rows in the board's own order, so one comparison checks place, owner and count
    // together. A count shows only above 1: "Bahçe@bar x3", but "Bar@bar".
    QStringList shown() const {
        QStringList tables;
        for (const BoardCall& row : board.calls())
            tables << row.call->masaadi() + QLatin1Char('@') + row.owner +
                          (row.call->count() > 1 ? QStringLiteral(" x%1").arg(row.call->count())
                                                 : QString());
        return tables;
    }
};

// The data rows hold outcomes as text, so a failed comparison prints words instead of enum
// numbers.
QString outcomeName(CloseOutcome outcome) {
    switch (outcome) {
    case CloseOutcome::ClosedHere:
        return QStringLiteral("closed here");
    case CloseOutcome::SentToOwner:
        return QStringLiteral("sent to its owner");
    case CloseOutcome::AlreadyClosed:
        return QStringLiteral("already closed");
    case CloseOutcome::Refused:
        return QStringLiteral("refused");
    case CloseOutcome::OwnerAway:
        return QStringLiteral("owner away");
    case CloseOutcome::Failed:
        return QStringLiteral("failed");
    }
    // The switch has no default, so a compiler that checks enum switches can point at an outcome
    // added without a name here.
    return {};
}

// "Salon@upstairs open", "... closing asked", "... away, close kept".
QString stateOf(const CallBoard& board, const QString& key) {
    // The key is looked up afresh on each call, and a null row means that the call has left the
    // board.
    const BoardCall* row = board.find(key);
    if (!row)
        return QStringLiteral("gone");
    // The last arm takes whatever state is not named before it, so a new BoardState would read as
    // "away" until it gets an arm of its own.
    QString text = row->state == BoardState::Open           ? QStringLiteral("open")
                   : row->state == BoardState::ClosingAsked ? QStringLiteral("closing asked")
                   : row->state == BoardState::NotConfirmed ? QStringLiteral("not confirmed")
                                                            : QStringLiteral("away");
    // A kept close is a flag beside the state, not a state: with the link down and the owner not
    // marked away, the row reads "open, close kept".
    if (row->closePending)
        text += QStringLiteral(", close kept");
    return text;
}

// Only an already taken call adds answer.by to its text, so "already taken by Mehmet" checks both
// the outcome and the name handed back.
QString takeName(const TakeAnswer& answer) {
    switch (answer.outcome) {
    case TakeOutcome::TakenHere:
        return QStringLiteral("taken here");
    case TakeOutcome::SentToOwner:
        return QStringLiteral("sent to its owner");
    case TakeOutcome::AlreadyTaken:
        return QStringLiteral("already taken by ") + answer.by;
    case TakeOutcome::AlreadyClosed:
        return QStringLiteral("already closed");
    case TakeOutcome::Refused:
        return QStringLiteral("refused");
    case TakeOutcome::OwnerAway:
        return QStringLiteral("owner away");
    case TakeOutcome::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a case and feeds it the rows of the slot with the same name
// and "_data". Most cases drive a bare CallBoard through FedBoard, with lambdas for the engine's
// storage and the venue link; the last two run a real engine and read the result back from
// DatabaseHelper.
class TestCallBoard : public QObject {
    Q_OBJECT

private slots:
    // `steps` is the order of arrival and `order` the list expected from it. Each row is also
    // replayed backwards, so its order may not depend on which call came first.
    void ownAndOthersCallsInOneOrder_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("order");
        // The presses arrive at 30, 10, 50 and 20 s and are listed as 10, 20, 30, 50, with own and
        // others' calls mixed.
        QTest::newRow("own and others' calls by their first press")
            << QStringList{"bar Bahçe 30", "upstairs Salon 10", "terrace Teras 50", "bar Bar 20"}
            << QStringList{"Salon@upstairs", "Bar@bar", "Bahçe@bar", "Teras@terrace"};
        // All three were pressed at second 10, so alpha, bar, upstairs decides. Ordering by table
        // would put Bahçe before Giriş and fail.
        QTest::newRow("the same first press: by the owner's name")
            << QStringList{"upstairs Salon 10", "bar Bahçe 10", "alpha Giriş 10"}
            << QStringList{"Giriş@alpha", "Bahçe@bar", "Salon@upstairs"};
        // The renewing steps repeat the first press, 10 and 20, and raise only the count, so both
        // calls stay ahead of Bar at 30.
        QTest::newRow("a renewal keeps its place, here and elsewhere")
            << QStringList{"bar Bahçe 10", "upstairs Salon 20", "bar Bar 30", "bar Bahçe 10 3",
                           "upstairs Salon 20 2"}
            << QStringList{"Bahçe@bar x3", "Salon@upstairs x2", "Bar@bar"};
        // Seen 300 s after base, Yeni has waited 300 - 206 = 94 s, Orta 299 s and Eski the full 5
        // min. The longest wait comes first.
        QTest::newRow("a call of 1 min 34 s stays behind those of 5 min")
            << QStringList{"bar Yeni 206", "upstairs Eski 0", "bar Orta 1"}
            << QStringList{"Eski@upstairs", "Orta@bar", "Yeni@bar"};
    }

    // The order holds whatever order the calls arrive in: a restart (the engine reads its
    // calls back, the broker's retained ones come in any order) gives the same list.
    void ownAndOthersCallsInOneOrder() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, order);
        FedBoard live;
        for (const QString& step : steps)
            live.apply(step);
        QCOMPARE(live.shown(), order);

        FedBoard restarted;
        // Read backwards, the first step met for a table is its latest state. In the renewal row
        // that is Salon with count 2, Bahçe with 3, then Bar; the two older steps are skipped.
        QStringList latest = steps;
        std::reverse(latest.begin(), latest.end());
        QStringList seen;
        // Own calls are held back until the loop is over, so others' calls are on the board before
        // them.
        std::vector<CagriPtr> stored;
        for (const QString& step : latest) {
            const QStringList parts = step.split(QLatin1Char(' '));
            if (seen.contains(parts[1]))
                continue; // only the last state of each call is stored or retained
            seen << parts[1];
            if (parts[0] == QStringLiteral("bar"))
                stored.push_back(
                    callOf(parts[1], parts[2].toInt(), parts.size() > 3 ? parts[3].toInt() : 1));
            else
                restarted.apply(step);
        }
        // The whole own list arrives as one change and may be out of order: the renewal row stores
        // Bar at 30 before Bahçe at 10. The board has to place each of them among the calls it
        // already shows.
        restarted.own.set(stored);
        QCOMPARE(restarted.shown(), order);
    }

    // A view redraws only what a change names: a renewal is one changed row in its place, a
    // new call one inserted row where it belongs, a close one removed row.
    void theModelNamesTheRowsEachChangeTouches() {
        FedBoard fed;
        CallBoardModel model(fed.board);
        // Checks the model's own consistency on each signal it sends and reports a breach as a
        // failure of this case.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // These two calls come before the spies, so the counts below start at zero with Bahçe in
        // row 0 and Salon in row 1.
        fed.apply("bar Bahçe 10");
        fed.apply("upstairs Salon 30");
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        fed.apply("alpha Giriş 20");
        QCOMPARE(inserted.size(), 1);
        // Argument 1 of rowsInserted is the first new row. Giriş at 20 falls between Bahçe at 10
        // and Salon at 30, so that is row 1.
        QCOMPARE(inserted.front().at(1).toInt(), 1);
        // Only the count differs from the call already shown. Both corners of dataChanged must be
        // row 0: a wider range would redraw rows that did not change.
        fed.apply("bar Bahçe 10 2");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.front().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.front().at(1).toModelIndex().row(), 0);
        // The call is built again only to get its id; removeOther answers true when there was such
        // a row to remove.
        QVERIFY(fed.board.removeOther(QStringLiteral("alpha"), callId(*callOf("Giriş", 20))));
        // Index 0 here is a place in the own list, where Bahçe is the only call. It is board row 0
        // as well, which the second removal checks.
        fed.own.removeAt(0);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(removed.at(1).at(1).toInt(), 0);
        // A reset would make a view rebuild everything, so none may stand in for the row signals.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("Salon"));
        QCOMPARE(model.data(model.index(0), CallBoardModel::OwnerRole).toString(),
                 QStringLiteral("upstairs"));
    }

    // Bahçe is this console's call and Salon is upstairs's; a row closes one of them, or a key
    // that names neither. The row's state is expected twice: right after the close, and again once
    // the link and the owner are back.
    void everyCloseOutcome_data() {
        QTest::addColumn<QString>("call");      // the key closed
        QTest::addColumn<bool>("wall");         // the board is read-only
        QTest::addColumn<bool>("storageWorks"); // the engine's close succeeds
        QTest::addColumn<bool>("linkUp");       // the venue link can ask the owner
        QTest::addColumn<bool>("ownerAway");    // the owner said it is offline
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");       // the row's state after the close
        QTest::addColumn<QString>("afterReturn"); // after the owner (or the link) is back
        QTest::addColumn<QStringList>("asked");   // the closes sent to owners, in the end
        const QString own = callId(*callOf("Bahçe", 10));
        // Another console's row has its owner and a slash before the call's id, while an own row's
        // key is the bare id.
        const QString other = QStringLiteral("upstairs/") + callId(*callOf("Salon", 20));
        QTest::newRow("this console's call is closed here")
            << own << false << true << true << false << "closed here"
            << "gone"
            << "gone" << QStringList{};
        // The closer answers false and leaves the list alone, so the row stays open and no close
        // is kept for later.
        QTest::newRow("this console's call whose storage fails stays open")
            << own << false << false << true << false << "failed"
            << "open"
            << "open" << QStringList{};
        QTest::newRow("another console's call is sent to its owner and stays until it lands")
            << other << false << true << true << false << "sent to its owner"
            << "closing asked"
            << "closing asked" << QStringList{other};
        // No call with this key is put on the board, so it reads "gone" both before and after the
        // link returns.
        QTest::newRow("a call no longer on the board was closed already")
            << QStringLiteral("upstairs/7-1000-1") << false << true << true << false
            << "already closed"
            << "gone"
            << "gone" << QStringList{};
        QTest::newRow("a wall display refuses every close")
            << own << true << true << true << false << "refused"
            << "open"
            << "open" << QStringList{};
        // The link is up here, so only the owner's absence holds the close back. It goes out once,
        // when the owner returns.
        QTest::newRow("an offline owner: the close is kept and sent when it returns")
            << other << false << true << true << true << "owner away"
            << "away, close kept"
            << "closing asked" << QStringList{other};
        // The owner was never marked away, so the row stays "open" and only the flag tells that a
        // close is waiting.
        QTest::newRow("the broker is away: the close is kept and sent when it is back")
            << other << false << true << false << false << "owner away"
            << "open, close kept"
            << "closing asked" << QStringList{other};
    }

    void everyCloseOutcome() {
        QFETCH(QString, call);
        QFETCH(bool, wall);
        QFETCH(bool, storageWorks);
        QFETCH(bool, linkUp);
        QFETCH(bool, ownerAway);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        QFETCH(QString, afterReturn);
        QFETCH(QStringList, asked);
        FedBoard fed;
        fed.apply("bar Bahçe 10");
        fed.apply("upstairs Salon 20");
        fed.board.setReadOnly(wall);
        fed.board.setOwnerAway(QStringLiteral("upstairs"), ownerAway);
        // Plays the engine's part: removing the call from the own list is what clears the row,
        // through FedBoard's subscription, before close() returns. Answering false makes the
        // outcome "failed".
        fed.board.setOwnCloser([&](const Cagri& closing, const QString&) {
            if (!storageWorks)
                return false;
            // Matches by value, because the closer is handed a Cagri and the list holds shared
            // pointers.
            fed.own.removeIf([&](const CagriPtr& open) { return *open == closing; });
            return true;
        });
        QStringList sent;
        // A copy of linkUp that the asker reads by reference, so the link can come back halfway
        // through the case.
        bool reachable = linkUp;
        // Answering false tells the board that the request did not go out. Only requests that did
        // are noted in `sent`.
        fed.board.setOwnerAsker([&](const QString& owner, const QString& id, const QString&) {
            if (reachable)
                sent << owner + QLatin1Char('/') + id;
            return reachable;
        });

        QCOMPARE(outcomeName(fed.board.close(call)), outcome);
        QCOMPARE(stateOf(fed.board, call), after);
        // The link has to be up before the kept closes are sent, or the asker would turn them down
        // again. Both the owner's return and resendKept() run here, yet `sent` must hold a kept
        // close once, not twice.
        reachable = true;
        fed.board.setOwnerAway(QStringLiteral("upstairs"), false);
        fed.board.resendKept();
        QCOMPARE(stateOf(fed.board, call), afterReturn);
        QCOMPARE(sent, asked);
        // The owner's clearing of the call lands: the card goes, whatever was asked.
        fed.board.removeOther(QStringLiteral("upstairs"), callId(*callOf("Salon", 20)));
        // Holds for the rows that closed Bahçe or nothing too, since Salon is on the board in all
        // of them until this clearing.
        QVERIFY(!fed.board.find(QStringLiteral("upstairs/") + callId(*callOf("Salon", 20))));
    }

    // A close sent to its owner waits for it a while, then says it was not confirmed and keeps
    // the call; an owner that goes away meanwhile gets the close again when it is back.
    void aCloseTheOwnerNeverConfirms_data() {
        // A step is "wait <seconds>" or one named event, and `states` has one entry per step.
        // `asked` counts requests to the owner, including the close made before the first step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("asked");
        QTest::newRow("confirmed in time: it goes")
            << QStringList{"wait 9", "cleared"} << QStringList{"closing asked", "gone"} << 1;
        // 9 s is still in time, and 9 + 1 = 10 reaches the limit. The second close starts a new
        // wait, so 9 s after it the row is again only asked.
        QTest::newRow("silent for 10 s: not confirmed, kept; a tap asks again")
            << QStringList{"wait 9", "wait 1", "close", "wait 9"}
            << QStringList{"closing asked", "not confirmed", "closing asked", "closing asked"} << 2;
        // 6 + 4 = 10 s since the close. Had the renewal started the wait anew, only 4 s would
        // count and the row would still read "closing asked".
        QTest::newRow("a renewal meanwhile keeps the wait's start")
            << QStringList{"wait 6", "renewed", "wait 4"}
            << QStringList{"closing asked", "closing asked", "not confirmed"} << 1;
        // The first request has already run out when the owner leaves, yet the close is kept and
        // sent a second time on its return.
        QTest::newRow("the owner goes away: kept, and sent when it returns")
            << QStringList{"wait 10", "away", "back"}
            << QStringList{"not confirmed", "away, close kept", "closing asked"} << 2;
    }
    void aCloseTheOwnerNeverConfirms() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);
        QFETCH(int, asked);
        // Declared before the board that reads it, so it is destroyed after it. Time moves only
        // when a step says so.
        ManualClock clock(base);
        FedBoard fed;
        fed.board.setClock(clock);
        fed.apply("upstairs Salon 20");
        int sent = 0;
        fed.board.setOwnerAsker(
            [&](const QString&, const QString&, const QString&) { return ++sent > 0; });
        const QString key = QStringLiteral("upstairs/") + callId(*callOf("Salon", 20));
        QCOMPARE(fed.board.close(key), CloseOutcome::SentToOwner);
        QStringList seen;
        for (const QString& step : steps) {
            // mid(5) skips "wait ", so "wait 9" moves the clock by 9 s.
            if (step.startsWith("wait"))
                clock.advanceSecs(step.mid(5).toInt());
            else if (step == "cleared")
                fed.board.removeOther(QStringLiteral("upstairs"), callId(*callOf("Salon", 20)));
            else if (step == "close")
                QCOMPARE(fed.board.close(key), CloseOutcome::SentToOwner);
            else if (step == "renewed")
                fed.apply("upstairs Salon 20 2");
            else
                fed.board.setOwnerAway(QStringLiteral("upstairs"), step == "away");
            // Run after every step, so each recorded state has had the limit checked against the
            // clock's present time.
            fed.board.checkAsks();
            seen << stateOf(fed.board, key);
        }
        QCOMPARE(seen, states);
        QCOMPARE(sent, asked);
    }

    // Bahçe and Salon are untaken, Giriş (own) and Teras (upstairs) are already Mehmet's. Each row
    // has Ayşe take one key, and `takenBy` is who the board then shows.
    void everyTakeOutcome_data() {
        QTest::addColumn<QString>("call");      // the key taken
        QTest::addColumn<bool>("wall");         // the board is read-only
        QTest::addColumn<bool>("storageWorks"); // the engine stores the take
        QTest::addColumn<bool>("linkUp");       // the venue link can ask the owner
        QTest::addColumn<bool>("ownerAway");    // the owner said it is offline
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("takenBy");   // the row's taker after the take
        QTest::addColumn<QStringList>("asked"); // the takes sent to owners
        const QString own = callId(*callOf("Bahçe", 10));
        const QString ownTaken = callId(*callOf("Giriş", 5));
        const QString other = QStringLiteral("upstairs/") + callId(*callOf("Salon", 20));
        const QString otherTaken = QStringLiteral("upstairs/") + callId(*callOf("Teras", 30));
        QTest::newRow("this console's call is taken here")
            << own << false << true << true << false << "taken here"
            << "Ayşe" << QStringList{};
        QTest::newRow("this console's call whose storage fails stays untaken")
            << own << false << false << true << false << "failed"
            << "" << QStringList{};
        // The row still shows no taker after the request: the board waits for the owner's word and
        // does not note Ayşe itself.
        QTest::newRow("another console's call is sent to its owner, which notes the taker")
            << other << false << true << true << false << "sent to its owner"
            << "" << QStringList{other + QStringLiteral(" Ayşe")};
        QTest::newRow("a call taken here already keeps its first taker")
            << ownTaken << false << true << true << false << "already taken by Mehmet"
            << "Mehmet" << QStringList{};
        QTest::newRow("another console's taken call keeps its first taker")
            << otherTaken << false << true << true << false << "already taken by Mehmet"
            << "Mehmet" << QStringList{};
        // With no row left there is no taker to compare, and the case reads that as an empty name.
        QTest::newRow("a call no longer on the board was closed already")
            << QStringLiteral("upstairs/7-1000-1") << false << true << true << false
            << "already closed"
            << "" << QStringList{};
        QTest::newRow("a wall display refuses every take")
            << own << true << true << true << false << "refused"
            << "" << QStringList{};
        QTest::newRow("an offline owner: nothing is sent, nor kept")
            << other << false << true << true << true << "owner away"
            << "" << QStringList{};
        QTest::newRow("the broker is away: nothing is sent, nor kept")
            << other << false << true << false << false << "owner away"
            << "" << QStringList{};
    }

    // A take reaches the call's owner once, or says at once why it did not.
    void everyTakeOutcome() {
        QFETCH(QString, call);
        QFETCH(bool, wall);
        QFETCH(bool, storageWorks);
        QFETCH(bool, linkUp);
        QFETCH(bool, ownerAway);
        QFETCH(QString, outcome);
        QFETCH(QString, takenBy);
        QFETCH(QStringList, asked);
        FedBoard fed;
        // Makes a call that was taken 3 s after its press, so Giriş at 5 was taken at 12:00:08.
        // Being taken does not change the id, so keys made from callOf() still find it.
        const auto takenCall = [](const QString& table, int second) {
            Cagri::Changes taken;
            taken.takenBy = QStringLiteral("Mehmet");
            taken.takenAt = isoDateTimeText(base.addSecs(second + 3));
            return std::make_shared<const Cagri>(callOf(table, second)->copyWith(taken));
        };
        fed.apply("bar Bahçe 10");
        // Goes past apply(), which can only build untaken calls. The subscription still brings it
        // to the board.
        fed.own.append(takenCall(QStringLiteral("Giriş"), 5));
        fed.apply("upstairs Salon 20");
        fed.board.putOther(QStringLiteral("upstairs"), takenCall(QStringLiteral("Teras"), 30), 60);
        fed.board.setReadOnly(wall);
        fed.board.setOwnerAway(QStringLiteral("upstairs"), ownerAway);
        // Plays the engine's part: it puts a copy with the taker's name and time in the call's
        // place, and the board shows the new taker because its feed follows that change.
        fed.board.setOwnTaker([&](const Cagri& taking, const QString& taker) {
            if (!storageWorks)
                return TakeOutcome::Failed;
            Cagri::Changes taken;
            taken.takenBy = taker;
            taken.takenAt = isoDateTimeText(base.addSecs(60));
            const auto& items = fed.own();
            // The board hands over the call itself, so its place in the list is found by value.
            const auto at = std::find_if(items.begin(), items.end(),
                                         [&](const CagriPtr& open) { return *open == taking; });
            fed.own.replace(int(at - items.begin()),
                            std::make_shared<const Cagri>(taking.copyWith(taken)));
            return TakeOutcome::TakenHere;
        });
        QStringList sent;
        // The taker's name travels with the request, and `sent` notes it so that the row can check
        // who was named.
        fed.board.setTakeAsker([&](const QString& owner, const QString& id, const QString& who) {
            if (linkUp)
                sent << owner + QLatin1Char('/') + id + QLatin1Char(' ') + who;
            return linkUp;
        });

        QCOMPARE(takeName(fed.board.take(call, QStringLiteral("Ayşe"))), outcome);
        const BoardCall* row = fed.board.find(call);
        QCOMPARE(row ? row->call->takenBy() : QString(), takenBy);
        QVERIFY(!row || row->call->isActive()); // a taken call stays open until closed
        QCOMPARE(sent, asked);
    }

    // The engine writes its own calls into its board; a close through the board is the staff's
    // close, stored.
    void theEnginesCallsReachTheBoardAndCloseThroughIt() {
        auto fixture = std::make_unique<EngineFixture>();
        fixture->addButton(QStringLiteral("21"), QStringLiteral("Bahçe"), QStringLiteral("Servis"));
        fixture->addButton(QStringLiteral("22"), QStringLiteral("Salon"), QStringLiteral("Servis"));
        fixture->start();
        // Salon is pressed at 0 and 10 s and Bahçe at 5 s. Salon must stay first with count 2,
        // since its first press decides.
        fixture->press(22, QStringLiteral("1000"));
        fixture->clock.advanceSecs(5);
        fixture->press(21, QStringLiteral("1000"));
        fixture->clock.advanceSecs(5);
        fixture->press(22, QStringLiteral("1000")); // a renewal keeps its place
        const CallBoard& board = fixture->engine().board;
        QCOMPARE(board.calls().size(), 2u);
        QCOMPARE(board.calls()[0].call->masaadi(), QStringLiteral("Salon"));
        QCOMPARE(board.calls()[0].call->count(), 2);
        // The key is copied out now because the row it comes from is gone after the first close.
        const QString bahce = board.calls()[1].key();
        QCOMPARE(fixture->engine().board.close(bahce), CloseOutcome::ClosedHere);
        QCOMPARE(fixture->engine().board.close(bahce), CloseOutcome::AlreadyClosed);
        // Read from storage and not from the board, so a close that only cleared the row would be
        // caught here.
        const Result<std::vector<Cagri>> open = DatabaseHelper::instance().getCallList();
        QVERIFY(open.ok());
        QCOMPARE(open->size(), 1u);
        QCOMPARE(open->front().masaadi(), QStringLiteral("Salon"));
    }

    // A take is stored with its time and keeps the first taker; the taken call stays open,
    // anyone closes it, and the closer who signed in is the one kept.
    void aTakeIsStoredAndTheCallStaysOpenUntilClosed() {
        auto fixture = std::make_unique<EngineFixture>();
        fixture->addButton(QStringLiteral("22"), QStringLiteral("Salon"), QStringLiteral("Servis"));
        fixture->start();
        fixture->press(22, QStringLiteral("1000"));
        // Moves the clock off the press, so a take stored with the call's creation time would not
        // match.
        fixture->clock.advanceSecs(7);
        CallBoard& board = fixture->engine().board;
        const QString salon = board.calls()[0].key();
        // Noted before the take and with no step of the clock between them. The next take comes 5
        // s later, so a changed time would show that it had replaced the first.
        const QString takenAt = isoDateTimeText(fixture->clock.now());
        QCOMPARE(board.take(salon, QStringLiteral("Ayşe")).outcome, TakeOutcome::TakenHere);
        fixture->clock.advanceSecs(5);
        const TakeAnswer second = board.take(salon, QStringLiteral("Mehmet"));
        QCOMPARE(second.outcome, TakeOutcome::AlreadyTaken);
        QCOMPARE(second.by, QStringLiteral("Ayşe"));
        // A renewal keeps the taker.
        fixture->press(22, QStringLiteral("1000"));
        const Result<std::vector<Cagri>> open = DatabaseHelper::instance().getCallList();
        QVERIFY(open.ok());
        QCOMPARE(open->size(), 1u);
        QCOMPARE(open->front().takenBy(), QStringLiteral("Ayşe"));
        QCOMPARE(open->front().takenAt(), takenAt);
        QCOMPARE(open->front().count(), 2);
        QCOMPARE(board.find(salon)->call->takenBy(), QStringLiteral("Ayşe"));

        // The closer is not the taker, so the history shows whether the two names are kept apart.
        QCOMPARE(board.close(salon, QStringLiteral("Mehmet")), CloseOutcome::ClosedHere);
        const Result<std::vector<Cagri>> history = DatabaseHelper::instance().getCallHistory();
        QVERIFY(history.ok());
        QCOMPARE(history->size(), 1u);
        QCOMPARE(history->front().onaylayan(), QStringLiteral("Mehmet"));
        QCOMPARE(history->front().takenBy(), QStringLiteral("Ayşe"));
        QCOMPARE(history->front().takenAt(), takenAt);
        // The history still names Ayşe as taker, but a closed call answers that it is closed, not
        // that it is taken.
        QCOMPARE(board.take(salon, QStringLiteral("Ayşe")).outcome, TakeOutcome::AlreadyClosed);
    }
};

QTEST_GUILESS_MAIN(TestCallBoard)
#include "test_call_board.moc"
