// SPDX-License-Identifier: MIT
#include "calls/taker_names.h"
#include "console_fixture.h"

#include "i18n/duration_text.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/navigation_pane.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {

/** What of `widget` was painted since this was made. */
struct PaintedRegion : QObject {
    // The filter sees the widget's events from here on; Qt drops it by itself when this object is
    // destroyed at the end of the test.
    explicit PaintedRegion(QWidget& widget) { widget.installEventFilter(this); }
    // Returns false for every event, so the widget still paints as usual and is only watched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // Grows by the region of each paint event until a test clears it, so several small repaints
    // add up.
    QRegion region;
};

} // namespace

/** The monitoring screen inside the real window, on the engine's clock. */
class TestMonitoringScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Declared after the fixture so that it is destroyed first, while the services it uses still
    // exist.
    std::unique_ptr<ConsoleApp> app;

    WindowShell& home() { return *app->window().shell(); }
    // Valid only while the monitoring page is shown, since the cast gives null for any other page.
    // It is looked up on every call because leaving the page and coming back builds a new screen.
    MonitoringScreen& screen() { return *qobject_cast<MonitoringScreen*>(home().currentPage()); }
    CallGrid& grid() { return *screen().grid(); }

    /** The colour painted in the middle of the top edge of card `index`. */
    QColor paintedColour(int index) {
        // The image's origin is the card's top-left corner. Seven pixels down lies below the edge,
        // which aCardTurnsRedOnlyPastTheDelay samples at two, so this is the card's own fill.
        // grab() paints at once, so no waiting is needed.
        const QRect card = grid().cardRect(index);
        return grid().grab(card).toImage().pixelColor(card.width() / 2, 7);
    }
    // The first visible dialog, or null when none is open; dialogs already answered may still
    // exist but are hidden.
    ConfirmDialog* openDialog() {
        for (ConfirmDialog* dialog : app->window().findChildren<ConfirmDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    void tap(int index) {
        QTest::mouseClick(&grid(), Qt::LeftButton, {}, grid().cardRect(index).center());
    }
    QScrollArea& scrollArea() {
        return *screen().findChild<QScrollArea*>(QStringLiteral("CallScroll"));
    }
    /** Whether card `index` lies wholly inside the part of the grid on screen. */
    bool onScreen(int index) {
        // The card is measured in the viewport's coordinates, which take the scroll position into
        // account. A card cut by the edge counts as off screen, because contains() asks for the
        // whole rectangle.
        const QWidget* viewport = scrollArea().viewport();
        const QRect card = grid().cardRect(index);
        return viewport->rect().contains(
            QRect(grid().mapTo(viewport, card.topLeft()), card.size()));
    }
    /** Answers Yes in the dialog on screen, which must name `table`. */
    bool confirmClosing(const QString& table) {
        // Stops at the first condition that fails: with no dialog, or with one about another
        // table, Yes is not pressed and the call stays open.
        ConfirmDialog* dialog = openDialog();
        return dialog && dialog->message().contains(table) && dialog->choose(QStringLiteral("Yes"));
    }
    // The names in the order of the engine's list, which need not be the order of the cards.
    QStringList openTables() {
        QStringList tables;
        for (const CagriPtr& call : console->calls.callList.value())
            tables << call->masaadi();
        return tables;
    }

private slots:
    // Each test and each data row gets its own fixture and window, so the numbers of calls below
    // start from zero.
    void init() { QVERIFY(showFreshWindow(console, app, {1200, 800})); }

    void cleanup() { closeWindow(console, app); }

    void withoutCallsItSaysSo() {
        QVERIFY(screen().showsEmptyText());
        auto* text = screen().findChild<QLabel*>(QStringLiteral("QuietText"));
        QCOMPARE(text->text(), QStringLiteral("No active calls"));
    }

    void aConsoleWithoutTransmittersSaysHowToLearnOne() {
        QVERIFY(screen().showsLearnHint());
        auto* hint = screen().findChild<QLabel*>(QStringLiteral("SecondaryText"));
        QVERIFY(hint->text().contains(QStringLiteral("Add Button")));
        QCOMPARE(screen().learnButton()->text(), QStringLiteral("Add Button"));
        // The button has to lead to the page where a transmitter is learned, and the pane has to
        // mark that entry although the pane itself was not clicked.
        QTest::mouseClick(screen().learnButton(), Qt::LeftButton);
        // The enum value is cast because QCOMPARE wants the same type on both sides.
        QTRY_COMPARE(home().selectedIndex(), int(AddButtonPosition));
        QCOMPARE(home().navigationPane()->selected(), int(AddButtonPosition));

        QVERIFY(DatabaseHelper::instance()
                    .insertButton("5", "Masa 5", "Servis", "-", "-", "-")
                    .stored());
        // The row was written straight to the database, so the list in memory has to be loaded
        // again before the screen can know of it.
        console->calls.loadButtonList();
        // Selecting the page builds a new screen, which must read the loaded list at its start.
        // Emptying the list further down tests the other way: a screen already shown must follow
        // the change.
        home().select(MonitoringPosition);
        QVERIFY(screen().showsEmptyText());
        QVERIFY(!screen().showsLearnHint()); // one is known: "No active calls" alone
        console->calls.buttonList.set({});
        QVERIFY(screen().showsLearnHint());
    }

    void cardsFollowTheListInOrderFourToARow() {
        for (int i = 1; i <= 5; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i));
        QVERIFY(!screen().showsEmptyText());
        QCOMPARE(grid().cards().size(), 5u);
        QCOMPARE(grid().cards()[4].name, QStringLiteral("Masa 5"));
        // Five cards at four a row: index 3 still stands in the first row, and index 4 begins the
        // second, below the first card and at the same x.
        QCOMPARE(grid().cardRect(3).y(), grid().cardRect(0).y());
        QVERIFY(grid().cardRect(3).x() > grid().cardRect(2).x());
        QVERIFY(grid().cardRect(4).y() > grid().cardRect(0).bottom());
        QCOMPARE(grid().cardRect(4).x(), grid().cardRect(0).x());
    }

    // A card drawn once is kept as an image by its place: when one leaves, the later cards
    // are drawn anew at their new places. The board lists the oldest first: the late one.
    void cardsAfterALeavingOneAreDrawnAtTheirNewPlaces() {
        // With a delay of 60 s the call opened 90 s ago is late and red, while the two new ones
        // are blue. The colour thus tells which card was drawn at a place.
        console->settings.updateSelectedGecikme(std::chrono::seconds(60));
        console->openCall(QStringLiteral("1003"), QStringLiteral("Masa 3"), 90);
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"));
        console->openCall(QStringLiteral("1002"), QStringLiteral("Masa 2"));
        // Both colours are read before the removal on purpose: painting fills the kept images, and
        // without them a stale one could not show up afterwards.
        QCOMPARE(paintedColour(0), theme::cardRed);
        QCOMPARE(paintedColour(1), theme::cardBlue);
        auto& list = console->calls.callList;
        // The list is edited in place here and announced by refresh(). The next test makes its
        // changes through removeAt() and append() instead.
        std::erase_if(list.items(), [](const CagriPtr& call) {
            return call->masaadi() == QStringLiteral("Masa 3");
        });
        list.refresh();
        // Place 0 was red a moment ago. An image kept for the place and not for the call would
        // still be red.
        QCOMPARE(paintedColour(0), theme::cardBlue);
        QCOMPARE(grid().cards().size(), 2u);
    }

    // Cards that only moved keep their images, and are drawn at their new places.
    void cardsMovedByARemovalOrAnInsertionAreDrawnAtTheirNewPlaces() {
        console->settings.updateSelectedGecikme(std::chrono::seconds(60));
        console->openCall(QStringLiteral("1003"), QStringLiteral("Masa 3"), 90);
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"));
        console->openCall(QStringLiteral("1002"), QStringLiteral("Masa 2"));
        QCOMPARE(paintedColour(0), theme::cardRed);
        auto& list = console->calls.callList;
        const auto& items = list.value();
        // The call is looked up by name because its index in the list need not be its place on the
        // board.
        list.removeAt(int(std::find_if(items.begin(), items.end(),
                                       [](const CagriPtr& call) {
                                           return call->masaadi() == QStringLiteral("Masa 1");
                                       }) -
                          items.begin()));
        // The late card keeps place 0, and "Masa 2" moves from place 2 to place 1 into the gap.
        QCOMPARE(paintedColour(0), theme::cardRed);
        QCOMPARE(paintedColour(1), theme::cardBlue);
        // Pressed before every other: first on the board wherever the engine put it.
        const Cagri older("1004", QStringLiteral("Masa 4"),
                          isoDateTimeText(console->clock.now().addSecs(-120)), Durum::Active,
                          QStringLiteral("1000"), QStringLiteral("Servis"), {}, {}, 3);
        // Appended at the end of the list, yet expected first on the board: pressed 120 s ago, it
        // is older than the call of 90 s. Its count of 3 is what the next line knows it by.
        list.append(std::make_shared<const Cagri>(older));
        QCOMPARE(grid().cards()[0].count, 3);
        // By age the board now holds 120 s, 90 s and a new call. With the delay at 60 s that is
        // red, red, blue.
        const QList<QColor> colours{paintedColour(0), paintedColour(1), paintedColour(2)};
        QCOMPARE(colours, (QList<QColor>{theme::cardRed, theme::cardRed, theme::cardBlue}));
    }

    // A press builds and draws only its own card, even when the others' times moved on since
    // the last tick (the tick brings them up to date).
    void aPressBuildsAndDrawsOnlyItsOwnCard_data() {
        // In the second row two calls of another console stand after this console's own, so the
        // new card goes in before them and not at the end.
        QTest::addColumn<bool>("others");
        QTest::newRow("this console alone") << false;
        QTest::newRow("with other consoles' calls on the board") << true;
    }

    void aPressBuildsAndDrawsOnlyItsOwnCard() {
        QFETCH(bool, others);
        for (int i = 1; i <= 6; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i));
        // As the venue link writes them: pressed later than any here, so listed after them.
        for (int i = 1; others && i <= 2; ++i)
            console->calls.board.putOther(
                QStringLiteral("upstairs"),
                std::make_shared<const Cagri>(
                    QString::number(2000 + i), QStringLiteral("Salon %1").arg(i),
                    isoDateTimeText(console->clock.now().addSecs(3600)), Durum::Active,
                    QStringLiteral("1000"), QStringLiteral("Servis"), QString(), QString(), 1),
                0);
        // Six calls opened above and one appended below make 7; the two of the other console make
        // 9. With others false the loop above does not run at all.
        const std::size_t shown = others ? 9 : 7;
        // With its signals blocked the timer may still run out, but no tick reaches the screen, so
        // anything redrawn is due to the list. The accessor gives a const timer, hence the cast.
        // The blocker lets go at the end of the test.
        const QSignalBlocker noTick(const_cast<QTimer*>(&screen().refreshTimer()));
        // What opening them left to draw is drawn first.
        PaintedRegion painted(grid());
        // Asks for a paint so that there is surely one to wait for. Once it has come the region is
        // cleared, and only what is painted after the change counts.
        grid().update();
        QTRY_VERIFY(!painted.region.isEmpty());
        painted.region = QRegion();
        // A copy, to be compared with the cards after the change.
        const std::vector<CallCardData> before = grid().cards();
        // Five seconds pass without a tick, so every elapsed time on the board is now behind. A
        // card built again would show the new time and differ from its copy.
        console->clock.advanceSecs(5);
        auto& list = console->calls.callList;
        // Calls are shared as const objects, so a renewal puts a changed copy in the place of the
        // old one.
        list.replace(2, std::make_shared<const Cagri>(list.value()[2]->copyWith({.count = 2})));
        const Cagri added(QStringLiteral("1007"), QStringLiteral("Masa 7"),
                          isoDateTimeText(console->clock.now()), Durum::Active,
                          QStringLiteral("1000"), QStringLiteral("Servis"), {}, {}, 1);
        // Pressed now, so it comes after the six earlier calls, at index 6, and before the other
        // console's calls, which are dated an hour ahead.
        list.append(std::make_shared<const Cagri>(added));
        QTRY_VERIFY(!painted.region.isEmpty());
        QCOMPARE(grid().cards().size(), shown);
        QCOMPARE(grid().cards()[2].count, 2);
        QCOMPARE(grid().cards()[6].name, QStringLiteral("Masa 7"));
        // The middle of a card stands for the card: it lies clear of the margins that a
        // neighbour's repaint may touch.
        for (int card : {2, 6})
            QVERIFY(painted.region.contains(grid().cardRect(card).center()));
        // The others are neither built nor drawn again (those after the new card moved).
        for (int card : {0, 1, 3, 4, 5}) {
            // Equal to the copy in every field, the elapsed time included, so the card was not
            // built again.
            QCOMPARE(grid().cards()[std::size_t(card)], before[std::size_t(card)]);
            QVERIFY2(!painted.region.contains(grid().cardRect(card).center()),
                     qPrintable(QStringLiteral("card %1 was drawn again").arg(card)));
        }
    }

    // With a busy evening's calls open a change repaints the cards it names and nothing else:
    // a row more (or less) below the screen leaves the cards on screen as they are.
    void aChangeAmongManyCallsRepaintsOnlyItsCards_data() {
        QTest::addColumn<QString>("change");
        // The expected places are those on the board after the change.
        QTest::addColumn<QList<int>>("repainted");
        QTest::newRow("a renewal on screen") << "renew 5" << QList<int>{5};
        // At four cards a row 200 calls fill 50 rows, so the 201st opens a new row far below the
        // screen. The grid grows, and still no card on screen may be painted.
        QTest::newRow("a new call below the screen, a row more") << "add" << QList<int>{};
        QTest::newRow("the last call closed, a row less") << "close last" << QList<int>{};
        QTest::newRow("the first call closed: every card moves up")
            << "close first" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    void aChangeAmongManyCallsRepaintsOnlyItsCards() {
        QFETCH(QString, change);
        QFETCH(QList<int>, repainted);
        // Ages run down from 3600 s to 3401 s. The first opened is the oldest, so the card at
        // index i is "Masa i".
        for (int i = 0; i < 200; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i),
                              3600 - i);
        QCOMPARE(grid().cards().size(), 200u);
        const QSignalBlocker noTick(const_cast<QTimer*>(&screen().refreshTimer()));
        // A fixed wait, since it is not known whether anything is left to draw. The region is made
        // only afterwards and so begins empty.
        QTest::qWait(100); // what opening them left to draw is drawn first
        PaintedRegion painted(grid());
        auto& list = console->calls.callList;
        if (change == "renew 5") {
            list.replace(5, std::make_shared<const Cagri>(list.value()[5]->copyWith({.count = 2})));
        } else if (change == "add") {
            list.append(std::make_shared<const Cagri>(
                QStringLiteral("1300"), QStringLiteral("Masa 300"),
                isoDateTimeText(console->clock.now()), Durum::Active, QStringLiteral("1000"),
                QStringLiteral("Servis"), QString(), QString(), 1));
        } else {
            // The same call serves both rows of the table: index 0 for the first call, and the
            // last index for the other.
            QVERIFY(console->calls.closeCall(
                list.value()[change == "close first" ? 0 : list.value().size() - 1]->butonkodu(),
                QStringLiteral("1000")));
        }
        // Two of the rows expect no paint at all, so there is no event to wait for; a fixed time
        // has to pass instead.
        QTest::qWait(100);
        // A card counts as drawn again when its middle was: the edges of its neighbours (a
        // badge's reach, a focus ring) are copies of their kept images.
        QList<int> cards;
        // Goes through all the cards, not just those on screen, so a repaint of any card that was
        // not named shows up in the result.
        for (int i = 0; i < int(grid().cards().size()); ++i)
            if (painted.region.contains(grid().cardRect(i).center()))
                cards << i;
        // How many rows fit depends on the window, so only the first eight places are compared. If
        // fewer were painted, the list stays shorter and the comparison fails.
        if (change == "close first") // all that is on screen, however many rows that is
            cards = cards.mid(0, repainted.size());
        QCOMPARE(cards, repainted);
    }

    void theCardsLieOnThePagesOwnBackground() {
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"));
        // A point 40 pixels below the only card, where the grid has nothing of its own to draw.
        const QPoint belowCards(grid().width() / 2, grid().cardRect(0).bottom() + 40);
        const QPoint inWindow = grid().mapTo(&app->window(), belowCards);
        // The whole window is grabbed, not the grid alone, so that the pixel shows the grid as it
        // lies on the page.
        const QImage image = app->window().grab().toImage();
        QCOMPARE(image.pixelColor(inWindow), theme::pageBackground);
    }

    void theCardShowsNameRequestClockAndElapsedTime() {
        // Pressed 65 s before the fixture's clock, which is one minute and five seconds. The clock
        // text shows the press, not the present time, and leaves out the seconds.
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 7"), 65);
        const CallCardData card = grid().cards().front();
        QCOMPARE(card.name, QStringLiteral("Masa 7"));
        QCOMPARE(card.request, QStringLiteral("Service"));
        QCOMPARE(card.clockText, QStringLiteral("11:58"));
        QCOMPARE(card.elapsedText, QStringLiteral("1m 5s"));
        QCOMPARE(card.count, 1);
    }

    // The last column is the state after one more second. The limit itself is not late: at a delay
    // of 60 s a call of 60 s is blue and one of 61 s is red.
    void aCardTurnsRedOnlyPastTheDelay_data() {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("lateAtFirstTick");
        QTest::newRow("delay 60, 60 s becomes 61 s: red") << "60" << 60 << true;
        QTest::newRow("delay 60, 59 s becomes 60 s: blue") << "60" << 59 << false;
        QTest::newRow("delay off: never red") << "0" << 7200 << false;
        QTest::newRow("delay not a number counts as off") << "soon" << 7200 << false;
    }
    void aCardTurnsRedOnlyPastTheDelay() {
        QFETCH(QString, delay);
        QFETCH(int, age);
        QFETCH(bool, lateAtFirstTick);
        // A text that gives no threshold becomes 0 here, and 0 means that no card turns red
        // however old it is. That is why even 7200 s stays blue in the last two rows.
        console->settings.updateSelectedGecikme(
            thresholdSeconds(delay).value_or(std::chrono::seconds(0)));
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"), age);
        // Before the tick every row must be blue, also the call of exactly 60 s.
        QVERIFY(!grid().cards().front().late);
        QCOMPARE(paintedColour(0), theme::cardBlue);

        // Moving the clock does not change the card by itself; the screen's own timer has to tick
        // first. It runs every 1000 ms, so 3000 ms leaves room for a slow machine.
        console->clock.advanceSecs(1);
        QTRY_COMPARE_WITH_TIMEOUT(
            grid().cards().front().elapsedText,
            shortDurationText(console->translator, std::chrono::seconds(age + 1)), 3000);
        // No further wait: once the new elapsed time is on the card, its lateness must be up to
        // date as well.
        QCOMPARE(grid().cards().front().late, lateAtFirstTick);
        QCOMPARE(paintedColour(0), lateAtFirstTick ? theme::cardRed : theme::cardBlue);
        // Late is told without colour too: a heavier edge, and "late" for screen readers.
        const QRect card = grid().cardRect(0);
        // Two pixels down is inside the edge, where paintedColour() reads the fill at seven.
        const QColor edge = grid().grab(card).toImage().pixelColor(card.width() / 2, 2);
        // Compares two truths, so a card that is not late is also checked for not having the heavy
        // edge.
        QCOMPARE(edge == theme::lateCardEdge, lateAtFirstTick);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&grid())->child(0);
        QCOMPARE(shown->text(QAccessible::Name).endsWith(", late"), lateAtFirstTick);
    }

    void aRenewalChangesOnlyTheBadge() {
        // The call is already late before the renewal, so the test also shows that a second press
        // does not make it fresh: age and colour stay.
        console->settings.updateSelectedGecikme(std::chrono::seconds(60));
        const CagriPtr call =
            console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"), 90);
        const CallCardData before = grid().cards().front();
        QVERIFY(before.late);
        QCOMPARE(before.count, 1);
        auto& list = console->calls.callList;
        list.items().front() = std::make_shared<const Cagri>(call->copyWith({.count = 2}));
        list.refresh();
        CallCardData after = grid().cards().front();
        QCOMPARE(after.count, 2);
        // With the count set back in this copy, comparing the whole card proves that no other
        // field changed.
        after.count = before.count;
        QCOMPARE(after, before);
        // The badge is drawn over the card's top-right corner and beyond it.
        const QRect card = grid().cardRect(0);
        // The whole grid is grabbed, because an image of the card's rectangle alone would cut off
        // the part of the badge that stands out.
        const QImage image = grid().grab().toImage();
        // Two pixels to the right of the card and two above it, so outside its rectangle.
        QCOMPARE(image.pixelColor(card.right() + 2, card.top() - 2), theme::badgeGrey);
    }

    void theStripFollowsTheConnection() {
        QVERIFY(screen().showsDisconnectStrip());
        auto* strip = screen().findChild<QLabel*>(QStringLiteral("DisconnectStrip"));
        // No port chosen yet: the first step, not the cable.
        QCOMPARE(strip->text(), QStringLiteral("Choose the receiver's port in Settings."));
        // Choosing a port changes the text and leaves the strip in place, since nothing is
        // connected yet.
        console->port.selectedPort.set(QStringLiteral("COM1"));
        QCOMPARE(strip->text(),
                 QStringLiteral("Receiver not connected. Check the receiver's connection."));
        console->port.updatePortStatus(true);
        QVERIFY(!screen().showsDisconnectStrip());
        // The strip must come back after a connection is lost, not just be there at the start.
        console->port.updatePortStatus(false);
        QVERIFY(screen().showsDisconnectStrip());
    }

    void tappingACardAsksAndOnlyYesCloses() {
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 3"));
        tap(0);
        // Taken without waiting: the dialog must be open when the tap returns.
        ConfirmDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Close Call"));
        QVERIFY(dialog->message().contains(QStringLiteral("Masa 3")));
        QVERIFY(dialog->choose(QStringLiteral("No")));
        QCOMPARE(console->calls.callList.value().size(), 1u);

        tap(0);
        dialog = openDialog();
        QVERIFY(dialog && dialog->choose(QStringLiteral("Yes")));
        // Waits, because the call may leave the list a little after the answer. The screen must
        // then be back to its text for no calls.
        QTRY_VERIFY(console->calls.callList.value().empty());
        QVERIFY(screen().showsEmptyText());
        QVERIFY(!openDialog());
    }

    // "Take" beside the close: the call stays open, its card says who took it and since when,
    // and a taken call offers no second take. Alone and without staff the console takes it.
    void takeAtTheConsoleKeepsTheCallOpenAndTheCardSaysWho() {
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 3"));
        tap(0);
        ConfirmDialog* dialog = openDialog();
        QVERIFY(dialog && dialog->choose(QStringLiteral("Take")));
        QCOMPARE(console->calls.callList.value().size(), 1u);
        QCOMPARE(console->calls.callList.value().front()->takenBy(), QStringLiteral("Console"));
        // The call was opened and taken at the same moment of the fixture's clock, so 65 s later
        // both times on the card read "1m 5s".
        console->clock.advanceSecs(65);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&grid());
        // Waits for the screen's tick, which brings the times on the card up to date.
        QTRY_COMPARE(list->child(0)->text(QAccessible::Name),
                     QStringLiteral("Masa 3, Service, 1m 5s, Console on it · 1m 5s"));
        tap(0);
        dialog = openDialog();
        // choose() returns false for an answer the dialog does not offer. The dialog stays open
        // after that, so Yes can still be given.
        QVERIFY(dialog && !dialog->choose(QStringLiteral("Take")));
        QVERIFY(dialog->choose(QStringLiteral("Yes")));
        QTRY_VERIFY(console->calls.callList.value().empty());
    }

    // With staff known, the one who goes is chosen; the choice is the taker.
    void withStaffTheTakeAsksWhoGoes() {
        // Two names, so there is a real choice to make; the second is picked below, which a
        // default of the first name would fail.
        struct Staff : TakerNames {
            QStringList takerNames() const override { return {"Ayşe", "Mehmet"}; }
        } staff;
        // The window from init() was built without staff. The services are handed over when the
        // app is built, so it is closed and a new one is made with the changed copy.
        closeWindow(console, app);
        console = std::make_unique<ConsoleFixture>();
        ConsoleServices services = console->services();
        services.takers = &staff;
        app = std::make_unique<ConsoleApp>(services);
        app->window().resize(1200, 800);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 3"));
        tap(0);
        QVERIFY(openDialog()->choose(QStringLiteral("Take")));
        // The answer "Take" leads to a second question, which must name the table again and offer
        // each name as an answer.
        QTRY_VERIFY(openDialog());
        QVERIFY(openDialog()->message().contains(QStringLiteral("Masa 3")));
        QVERIFY(openDialog()->choose(QStringLiteral("Mehmet")));
        QCOMPARE(console->calls.callList.value().front()->takenBy(), QStringLiteral("Mehmet"));
    }

    // At a busy venue more calls are open than fit: every one must be reachable and closable.
    void theLastOfManyCallsIsReachedAndClosed_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("scroll bar") << "bar";
        QTest::newRow("mouse wheel") << "wheel";
        QTest::newRow("keyboard: End, then Enter") << "keys";
    }
    void theLastOfManyCallsIsReachedAndClosed() {
        QFETCH(QString, how);
        // A large window, so that the list is too long even for a big screen.
        app->window().resize(1920, 1040);
        for (int i = 1; i <= 40; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i));
        // The scroll range appears only once the layout has taken in the new cards.
        QTRY_VERIFY(scrollArea().verticalScrollBar()->maximum() > 0);
        // The last card has to start out of sight, or the rest would prove nothing.
        QVERIFY(!onScreen(39));
        if (how == "bar") {
            scrollArea().verticalScrollBar()->setValue(scrollArea().verticalScrollBar()->maximum());
        } else if (how == "wheel") {
            // One notch downwards per turn, as far as the card needs. The limit of 50 turns makes
            // a wheel that does nothing end in a failed check and not in an endless loop.
            for (int turn = 0; turn < 50 && !onScreen(39); ++turn) {
                QWidget* viewport = scrollArea().viewport();
                const QPointF at(viewport->width() / 2, viewport->height() / 2);
                QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
        } else {
            // The grid needs the focus to get keys. End makes the last card the current one, and
            // the view has to follow it.
            grid().setFocus();
            QTest::keyClick(&grid(), Qt::Key_End);
        }
        QVERIFY(onScreen(39));
        // Return acts on the current card, so this row also shows that End really chose the last
        // one; the other two rows tap it.
        if (how == "keys")
            QTest::keyClick(&grid(), Qt::Key_Return);
        else
            tap(39);
        QVERIFY(confirmClosing(QStringLiteral("Masa 40")));
        QTRY_COMPARE(console->calls.callList.value().size(), std::size_t(39));
        QVERIFY(!openTables().contains(QStringLiteral("Masa 40")));
    }

    void aTapClosesThePressedCallEvenWhenTheListChangedMeanwhile() {
        for (int i = 1; i <= 3; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i));
        // Kept as a point, because the cards change places before the button is let go.
        const QPoint secondCard = grid().cardRect(1).center();
        QTest::mousePress(&grid(), Qt::LeftButton, {}, secondCard);
        // Completed by the engine between press and release: "Masa 3" now lies under the finger.
        console->calls.closeCall(QStringLiteral("1001"), QStringLiteral("1000"));
        // The release must land on the changed board, so it waits until the grid has dropped the
        // closed call.
        QTRY_COMPARE(grid().cards().size(), std::size_t(2));
        QTest::mouseRelease(&grid(), Qt::LeftButton, {}, secondCard);
        // The question is about the card that was pressed, "Masa 2", and not about the one lying
        // under the point at release. After Yes only "Masa 3" is left.
        QVERIFY(confirmClosing(QStringLiteral("Masa 2")));
        QTRY_COMPARE(openTables(), QStringList{QStringLiteral("Masa 3")});
    }

    void theArrowsMoveBetweenCardsAndSpaceAsksToClose() {
        for (int i = 1; i <= 6; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i));
        grid().setFocus();
        QCOMPARE(grid().currentIndex(), 0);
        // Six cards at four a row: places 0 to 3 above, 4 and 5 below. Down from 1 gives 1 + 4 =
        // 5, and Up from 5 gives 1 again. A move with no card to go to, such as Right from 5, Up
        // from 1 or Left from 0, leaves the place as it is.
        const std::pair<Qt::Key, int> moves[] = {
            {Qt::Key_Right, 1}, {Qt::Key_Down, 5}, {Qt::Key_Down, 5}, {Qt::Key_Right, 5},
            {Qt::Key_Up, 1},    {Qt::Key_Up, 1},   {Qt::Key_Left, 0}, {Qt::Key_Left, 0},
            {Qt::Key_Right, 1}, {Qt::Key_Right, 2}};
        for (const auto& [key, expected] : moves) {
            QTest::keyClick(&grid(), key);
            QCOMPARE(grid().currentIndex(), expected);
        }
        QTest::keyClick(&grid(), Qt::Key_Space);
        QVERIFY(confirmClosing(QStringLiteral("Masa 3")));
        QTRY_COMPARE(grid().cards().size(), std::size_t(5));
        // The current place stays at 2 when its card is closed, so it now holds the card that
        // moved up, and the keyboard goes on from there.
        QCOMPARE(grid().cards()[std::size_t(grid().currentIndex())].name, QStringLiteral("Masa 4"));
    }

    void accessibilityToolsSeeEveryCard() {
        // The older call is opened first and comes first on the board, so child 1 is "Masa 2".
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"), 65);
        console->openCall(QStringLiteral("1002"), QStringLiteral("Masa 2"), 5);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&grid());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface* card = list->child(1);
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Masa 2, Service, 5s"));
        // Going from the index to the card and back must give the same number.
        QCOMPARE(list->indexOfChild(card), 1);
        // Accessible rectangles are in screen coordinates, so the card's centre has to be mapped
        // before the two can be compared.
        QCOMPARE(card->rect().center(), grid().mapToGlobal(grid().cardRect(1).center()));
        // The press action must ask the same question as a tap and not close the call by itself.
        card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(confirmClosing(QStringLiteral("Masa 2")));
        QTRY_COMPARE(list->childCount(), 1);
    }

    // The engine's timer, not the screen's, completes and reminds: the settings page on screen
    // stops neither.
    void expiryAndRemindersRunWhileAnotherPageIsShown() {
        // The thresholds are 300 s and 60 s. The call of 400 s is past both and is completed; the
        // one of 120 s is past the second only, so it stays open and is reminded of.
        console->settings.updateSelectedOtomatik(std::chrono::seconds(300));
        console->settings.updateSelectedHatirlatma(std::chrono::seconds(60));
        // Leaving the page destroys the monitoring screen and its timer, so nothing on that screen
        // can do the work below.
        home().select(SettingsPosition);
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1"), 120);
        console->openCall(QStringLiteral("1002"), QStringLiteral("Masa 2"), 400);
        // Waits for the engine's timer to come round; no test step drives it.
        QTRY_COMPARE(console->calls.callList.value().size(), 1u);
        QCOMPARE(console->calls.callList.value().front()->masaadi(), QStringLiteral("Masa 1"));
        QTRY_VERIFY(!console->sounds->isEmpty()); // the reminder's sound
        QStringList titles;
        // The titles are collected first so that a failed check can print the banners that were
        // shown.
        for (const BannerWidget* banner : app->window().banners().shownBanners())
            titles << banner->title();
        QVERIFY2(titles.contains(QStringLiteral("Completed Automatically")),
                 qPrintable(titles.join('|')));
        QVERIFY2(titles.contains(QStringLiteral("Calls Are Waiting!")),
                 qPrintable(titles.join('|')));
    }
};

// Creates the QApplication and runs the slots in the order they are declared, with init() and
// cleanup() round each one.
QTEST_MAIN(TestMonitoringScreen)
#include "test_monitoring_screen.moc"
