// SPDX-License-Identifier: MIT
#include "console_fixture.h"

#include "storage/schema_steps.h"
#include "storage/sqlite_db.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/page/nav_items.h"
#include "ui/shell/caption_bar.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/navigation_pane.h"
#include "ui/shell/window_buttons.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/read_only_notice.h"
#include "ui/widgets/wheel_safe_combo_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QWheelEvent>

/** The window as start-up builds it: navigation, page lifecycle, caption and closing. */
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Declared after the fixture, so it is destroyed before it: members go in reverse order, and
    // the app is built on the fixture's services.
    std::unique_ptr<ConsoleApp> app;

    MainWindow& window() { return app->window(); }
    WindowShell& home() { return *window().shell(); }
    NavigationPane& pane() { return *home().navigationPane(); }
    /** The header of the page on screen, whichever page it is. */
    QString shownPageTitle() {
        // Looked up by object name under the current page alone, so a header elsewhere in the
        // window cannot answer for it. A page without one gives an empty string, which fails the
        // comparison with any real title.
        auto* header = home().currentPage()->findChild<QLabel*>(QStringLiteral("PageTitle"));
        return header ? header->text() : QString();
    }
    // An answered dialog may stay a child of the window for a while, so only visible ones count.
    // The order is that of findChildren, and aSecondRequestOpensASecondDialogAndYesCloses takes
    // the last as the top one.
    QList<ConfirmDialog*> openDialogs() {
        QList<ConfirmDialog*> open;
        for (ConfirmDialog* dialog : window().findChildren<ConfirmDialog*>())
            if (dialog->isVisible())
                open.append(dialog);
        return open;
    }

    // A newer console's file, as another program would leave it, opened again by this one.
    void reopenAtVersion(int version) {
        DatabaseHelper& database = DatabaseHelper::instance();
        // The path is read first, while the helper still has the file open; the second connection
        // and the reopening both need it.
        const QString path = database.databasePath();
        database.close();
        SqliteDb other;
        // A failed QVERIFY leaves this helper only: the failure is recorded, but the calling test
        // goes on to its next line.
        QVERIFY(other.open(path).ok());
        QVERIFY(other.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)).ok());
        other.close();
        QVERIFY(database.openDatabaseAt(path).ok());
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so no test
    // sees a page, a dialog or a language left by another.
    void init() { QVERIFY(showFreshWindow(console, app, {1200, 800})); }

    void cleanup() { closeWindow(console, app); }

    void opensFramelessOnTheMonitoringScreen() {
        QVERIFY(window().windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window().minimumSize(), QSize(500, 600));
        QCOMPARE(home().selectedIndex(), 0);
        QVERIFY(qobject_cast<MonitoringScreen*>(home().currentPage()));
        QVERIFY(pane().button(0)->isChecked());
        QCOMPARE(home().captionBar()->height(), 50);
        QCOMPARE(home().captionBar()->title(), QStringLiteral("Call Console"));
        QCOMPARE(home().captionBar()->windowButtons()->size(), QSize(138, 50));
    }

    // Position 0 has no row: it is on screen from the start, so a click on it replaces nothing.
    // choosingTheShownEntryAgainKeepsItsPage covers that case.
    void choosingAnEntryReplacesThePage_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::newRow("add button") << 1 << "Add Button";
        QTest::newRow("button list") << 2 << "Button List";
        QTest::newRow("call history") << 3 << "Call History";
        QTest::newRow("bulk cancel") << 4 << "Bulk Cancel";
        QTest::newRow("bulk cancel log") << 5 << "Bulk Cancel Log";
        QTest::newRow("settings, in the footer") << 6 << "Settings";
    }
    void choosingAnEntryReplacesThePage() {
        QFETCH(int, position);
        QFETCH(QString, title);
        // A QPointer turns null when its widget is destroyed. The isNull() check below thus tells
        // a deleted page from one that is merely hidden, and it does not wait, so the page must be
        // gone when the click returns.
        QPointer<QWidget> monitoring = home().currentPage();
        QTest::mouseClick(pane().button(position), Qt::LeftButton);
        QCOMPARE(home().selectedIndex(), position);
        QVERIFY(pane().button(position)->isChecked());
        QVERIFY(!pane().button(0)->isChecked());
        QVERIFY(monitoring.isNull());
        QCOMPARE(shownPageTitle(), title);
    }

    void choosingTheShownEntryAgainKeepsItsPage() {
        QPointer<QWidget> monitoring = home().currentPage();
        QTest::mouseClick(pane().button(0), Qt::LeftButton);
        // Had the page been deleted and built anew, the QPointer would be null and the comparison
        // would fail.
        QCOMPARE(home().currentPage(), monitoring.data());
        QVERIFY(pane().button(0)->isChecked());
    }

    void theSettingsEntryStandsInTheFooterBelowTheOthers() {
        for (int position = 0; position < 6; ++position)
            QVERIFY(pane().button(position)->y() < pane().button(6)->y());
        // The last entry must end within 60 pixels of the pane's lower edge: in a pane 800 high
        // its bottom must lie below 740. Standing under the other entries alone would not prove
        // that it is in the footer.
        QVERIFY(pane().button(6)->geometry().bottom() > pane().height() - 60);
    }

    void comingBackStartsANewMonitoringScreenWithAFreshTimer() {
        QPointer<MonitoringScreen> first = qobject_cast<MonitoringScreen*>(home().currentPage());
        QVERIFY(first->refreshTimer().isActive());
        home().select(6);
        QVERIFY(first.isNull()); // its timer went with it
        home().select(0);
        auto* second = qobject_cast<MonitoringScreen*>(home().currentPage());
        QVERIFY(second);
        QVERIFY(second->refreshTimer().isActive());
        QCOMPARE(second->refreshTimer().interval(), 1000);
        // A timer carried over from the first screen could be anywhere in its second. More than
        // 900 of 1000 ms left means that it started with this page; the lines since select(0) must
        // therefore take less than 100 ms.
        QVERIFY(second->refreshTimer().remainingTime() > 900);
    }

    // Three ways to the same question; the body turns each word into its own kind of event.
    void everyCloseRequestAsksFirst_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("caption close button") << "button";
        QTest::newRow("Alt+F4") << "alt-f4";
        QTest::newRow("window system") << "system";
    }
    void everyCloseRequestAsksFirst() {
        QFETCH(QString, request);
        // The button gets a real click and Alt+F4 a key event, while close() sends the window a
        // close event directly. All three must end in one dialog, not in a closed window.
        if (request == "button")
            QTest::mouseClick(home().captionBar()->windowButtons()->closeButton(), Qt::LeftButton);
        else if (request == "alt-f4")
            QTest::keyClick(&window(), Qt::Key_F4, Qt::AltModifier);
        else
            window().close();
        QTRY_COMPARE(openDialogs().size(), 1);
        ConfirmDialog* dialog = openDialogs().first();
        QCOMPARE(dialog->title(), QStringLiteral("Close Console"));
        QCOMPARE(dialog->message(), QStringLiteral("Are you sure you want to close the console?"));
        // The request must have been refused for the time being: the window stays up while the
        // question is open.
        QVERIFY(window().isVisible());

        QVERIFY(dialog->choose(QStringLiteral("No")));
        // Waits, because the dialog may disappear only in a later turn of the event loop.
        QTRY_VERIFY(openDialogs().isEmpty());
        QVERIFY(window().isVisible());
    }

    void anOpenDialogKeepsTheKeyboardToItself() {
        window().close();
        // Taken without waiting, so the dialog must already be visible when close() returns;
        // first() on an empty list is not allowed.
        ConfirmDialog* dialog = openDialogs().first();
        QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        // Each Tab goes to whichever widget has the focus by then. Four presses go round a pair of
        // buttons twice, so the step from the last control back to the first is tested too.
        for (int press = 0; press < 4; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        }
    }

    void aSecondRequestOpensASecondDialogAndYesCloses() {
        window().close();
        window().close();
        QCOMPARE(openDialogs().size(), 2);
        ConfirmDialog* top = openDialogs().last();
        // The dialog is a child laid over the whole window: its geometry is in the window's
        // coordinates, which is why it can equal rect(), starting at 0, 0.
        QVERIFY(top->geometry() == window().rect());
        // One Yes is enough, although the first dialog is still open underneath.
        QVERIFY(top->choose(QStringLiteral("Yes")));
        QTRY_VERIFY(!window().isVisible());
    }

    void captionButtonsMaximiseRestoreAndMinimise() {
        WindowButtons* buttons = home().captionBar()->windowButtons();
        // The accessible name tells what a press will do next, so it must change together with the
        // glyph.
        QCOMPARE(buttons->maximiseButton()->accessibleName(), QStringLiteral("Maximize"));
        QTest::mouseClick(buttons->maximiseButton(), Qt::LeftButton);
        QTRY_VERIFY(window().isMaximized());
        QCOMPARE(buttons->maximiseButton()->glyph(), CaptionButton::Glyph::Restore);
        QCOMPARE(buttons->maximiseButton()->accessibleName(), QStringLiteral("Restore Down"));
        QTest::mouseClick(buttons->maximiseButton(), Qt::LeftButton);
        QTRY_VERIFY(!window().isMaximized());
        QCOMPARE(buttons->maximiseButton()->glyph(), CaptionButton::Glyph::Maximise);

        // The point lies at half the caption's height of 50. A double click on the bar itself must
        // toggle the state just as the button does, in both directions.
        QTest::mouseDClick(home().captionBar(), Qt::LeftButton, {}, QPoint(100, 25));
        QTRY_VERIFY(window().isMaximized());
        QTest::mouseDClick(home().captionBar(), Qt::LeftButton, {}, QPoint(100, 25));
        QTRY_VERIFY(!window().isMaximized());

        // Minimising comes last because the steps before it need the window on screen.
        QTest::mouseClick(buttons->minimiseButton(), Qt::LeftButton);
        QTRY_VERIFY(window().isMinimized());
    }

    // What a screen reader announces: every control on every page has a name of its own.
    void everyControlHasAnAccessibleName() {
        console->openCall(QStringLiteral("1001"), QStringLiteral("Masa 1")); // the cards show
        for (const NavItem& item : navItems) {
            // The search below covers the whole window, so the caption and the pane are looked at
            // again with every page.
            home().select(item.position);
            QStringList unnamed;
            for (QWidget* widget : window().findChildren<QWidget*>()) {
                // Buttons count whatever their focus policy. Other widgets count when Tab can
                // reach them: the test is on the Tab bit, which StrongFocus includes and
                // ClickFocus does not.
                const bool control = qobject_cast<QAbstractButton*>(widget) ||
                                     (widget->focusPolicy() & Qt::TabFocus);
                QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(widget);
                // Widgets hidden on this page are passed over. A control without any accessible
                // interface counts as unnamed, and so does a name made of spaces.
                if (control && widget->isVisibleTo(&window()) &&
                    (!seen || seen->text(QAccessible::Name).trimmed().isEmpty()))
                    unnamed << QString::fromLatin1(widget->metaObject()->className()) + " " +
                                   widget->objectName();
            }
            // Checked once per page, after the whole search, so a failure lists every unnamed
            // control of that page by class and object name.
            QVERIFY2(unnamed.isEmpty(), qPrintable(QString::number(item.position) + ": " +
                                                   unnamed.join(QStringLiteral(", "))));
        }
    }

    void noClosedListOfAnyPageTakesAPassingWheel() {
        for (const NavItem& item : navItems) {
            home().select(item.position);
            for (QComboBox* list : window().findChildren<QComboBox*>()) {
                const QString name = QString::number(item.position) + " " +
                                     list->metaObject()->className() + " " + list->objectName();
                // The type is checked as well as the behaviour, so a plain combo box added to any
                // page fails here by name.
                QVERIFY2(qobject_cast<WheelSafeComboBox*>(list), qPrintable(name));
                // With fewer than two entries the index could not move and the check would pass
                // for nothing. The index is read after this, since the first item added to an
                // empty list becomes the current one.
                if (list->count() < 2)
                    list->addItem(QStringLiteral("another")); // somewhere for the wheel to go
                const int before = list->currentIndex();
                // A delta of -120 is one notch downwards, which moves a plain combo box on to its
                // next entry.
                QWheelEvent wheel(QPointF(list->rect().center()),
                                  list->mapToGlobal(list->rect().center()), QPoint(),
                                  QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                  false);
                // sendEvent delivers the event before it returns, so the index can be compared at
                // once.
                QApplication::sendEvent(list, &wheel);
                QVERIFY2(list->currentIndex() == before, qPrintable(name));
            }
        }
    }

    void thePaneIsCompactOnNarrowWindows() {
        QVERIFY(!pane().isCompact());
        // The wide state is checked first, at the 1200 pixels given by init(), so that the narrow
        // state below is a real change.
        QCOMPARE(pane().width(), NavigationPane::openWidth);
        window().resize(500, 600);
        QTRY_VERIFY(pane().isCompact());
        QCOMPARE(pane().width(), NavigationPane::compactWidth);
        // The page must take all the width the pane leaves. It waits because the layout may settle
        // after the pane has changed.
        QTRY_COMPARE(home().currentPage()->width(), 500 - NavigationPane::compactWidth);
    }

    void theWholeWindowFollowsAChangeOfLanguage() {
        // The settings page is on screen before the language changes, so its header has to be
        // translated in place and not by building the page anew.
        home().select(6);
        console->translator.changeLocale(QStringLiteral("tr-TR"));
        QCOMPARE(home().captionBar()->title(), QStringLiteral("Çağrı Konsolu"));
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Çağrı Konsolu"));
        QCOMPARE(pane().button(0)->text(), QStringLiteral("İzleme"));
        QCOMPARE(shownPageTitle(), QStringLiteral("Ayarlar"));
        // This dialog is made after the change, so it must pick up the new language when it is
        // built.
        window().close();
        QCOMPARE(openDialogs().first()->title(), QStringLiteral("Konsolu Kapat"));
    }

    void aNewerConsolesFileIsToldAboveEveryPage() {
        auto* notice = home().findChild<ReadOnlyNotice*>();
        // The notice exists from the start and is only hidden; the same object is then followed
        // through all the steps below.
        QVERIFY(notice && !notice->isVisible());
        // One above the version this program knows is the smallest number that counts as newer.
        reopenAtVersion(schemaVersion() + 1);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().startsWith(
            "This database was saved by a newer version of Call Console. It is open read-only"));
        QCOMPARE(notice->accessibleName(), notice->text());
        home().select(SettingsPosition);
        QVERIFY(notice->isVisible());
        // The page's origin is carried into the shell's coordinates, so the comparison says that
        // the notice ends above the page and does not cover it.
        QVERIFY(notice->geometry().bottom() < home().currentPage()->mapTo(&home(), QPoint()).y());
        console->translator.changeLocale(QStringLiteral("tr-TR"));
        QVERIFY(notice->text().startsWith(
            "Bu veritabanı Çağrı Konsolu'nun daha yeni bir sürümüyle kaydedilmiş."));
        // Opening a file of the known version must take the notice away again without a restart.
        reopenAtVersion(schemaVersion());
        QVERIFY(!notice->isVisible());
    }

    void engineBannersReachOnlyThePageOnScreen() {
        // A reference to the page shown now. It is kept after that page has gone, to play a caller
        // that still holds an old page.
        const std::optional<PageRef> monitoring = console->graph.navigator.context();
        QVERIFY(monitoring.has_value());
        const Banner banner{{"new_call"}, {"banner_reminder"}, BannerKind::Info};
        monitoring->show(banner);
        QCOMPARE(window().banners().shownBanners().size(), 1u);
        home().select(1);
        // The reference is out of date by now, so nothing is added: the count stays at 1, which is
        // the banner shown before the page changed.
        monitoring->show(banner);
        QCOMPARE(window().banners().shownBanners().size(), 1u);
        // A context asked for anew names the page on screen, so the same banner is accepted and
        // the count becomes 2.
        console->graph.navigator.context()->show(banner);
        QCOMPARE(window().banners().shownBanners().size(), 2u);
        BannerWidget* shown = window().banners().shownBanners()[1];
        QVERIFY(shown->isVisible());
        // Screen readers meet it as an alert, in the language on screen.
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(alert);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("New Call"));
        QCOMPARE(alert->text(QAccessible::Description),
                 QStringLiteral("Some calls have not been seen to yet."));
    }
};

// Creates the QApplication and runs every private slot. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
