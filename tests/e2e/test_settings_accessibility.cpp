// SPDX-License-Identifier: MIT
// The settings page's closed lists, and the staff page, as a screen reader on Linux meets them:
// the real console on a virtual X server, read over AT-SPI's bus as Orca reads it, in English
// and in Turkish. Each list is named by the text it shows, its section's title is its label by
// relation, and its items are the texts of the language; the staff page's tables and buttons
// are named, and its member dialog's fields too.
#include "atspi_desktop.h"
#include "console_process.h"

#include "i18n/translator.h"
#include "ui/settings/settings_choices.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

// Each test builds its own AtspiDesktop and ConsoleProcess as locals, the console declared last so
// that it is destroyed first, while the desktop it is shown on still exists. The path is the same
// in both: start the desktop, export its environment, set the language, start the console, find it
// on the bus by its pid, open a page through openPage, then poll until the expected objects have
// appeared.
class TestSettingsAccessibility : public QObject {
    Q_OBJECT

private slots:
    // The tags are in the form Translator loads; the test itself turns them into the system's
    // form.
    void theClosedListsReachAScreenReader_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en-US";
        QTest::newRow("Turkish") << "tr-TR";
    }
    void theClosedListsReachAScreenReader() {
        QFETCH(QString, locale);
        Translator texts;
        QVERIFY(texts.load(locale));
        // Expected texts come from the same keys as the translation, so a reworded text needs no
        // change here, while a console in the wrong language fails.
        const auto text = [&](const char* key) { return texts.text(QString::fromLatin1(key)); };

        AtspiDesktop desktop;
        const QString failed = desktop.start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        desktop.exportEnvironment();
        // Nothing stored yet: the console starts in the system's language.
        const QByteArray system = QString(locale).replace('-', '_').toLatin1() + ".UTF-8";
        // "en-US" has become "en_US.UTF-8" here. LC_ALL outranks LANG and the other LC_ variables,
        // so the machine's own settings can't win. Both must be set before the console starts, and
        // they stay set in this process, so each test sets them again.
        qputenv("LC_ALL", system);
        qputenv("LANG", system);
        ConsoleProcess console;
        const QString started = console.start(QStringLiteral("xcb"));
        QVERIFY2(started.isEmpty(), qPrintable(started));

        const std::optional<AtspiObject> app = desktop.application(console.pid(), 20000);
        QVERIFY2(app, qPrintable("the console never reached the accessibility bus: " +
                                 console.errors()));
        QVERIFY2(openPage(desktop, *app, text("settings")), "no button named as the settings page");

        std::vector<AtspiObject> lists;
        const QDeadlineTimer deadline(10000);
        // The page's objects may reach the bus a little after the click, so the search is repeated
        // every 100 ms for up to 10 s. A tenth list also ends the loop, and then fails the exact
        // count below.
        while (lists.size() < 9 && !deadline.hasExpired()) {
            QThread::msleep(100);
            lists = desktop.findAll(*app, QStringLiteral("combo box"));
        }
        // In page order: port, delay, reminder, auto-completion, sound, the two escalations,
        // silence, language.
        QCOMPARE(lists.size(), std::size_t(9));
        // Each pair is the key of the section's title and the text the list shows, matched to the
        // lists by position. A list added to the page or moved on it needs the same change here,
        // and a new one also in both counts of nine. The language list shows each language's own
        // name, so that one is not looked up.
        const std::pair<const char*, QString> expected[] = {
            {"tarno_port", text("port_not_selected")},
            {"delay_time", text("no_delay")},
            {"call_reminder_time", text("no_reminder")},
            {"auto_call_completion", text("no_auto_completion")},
            {"notification_sounds", text("sound_1")},
            {"escalate_all_title", text("escalate_60")},
            {"escalate_managers_title", text("escalate_180")},
            {"silent_days", text("silent_14_days")},
            {"select_language", locale == "tr-TR" ? QStringLiteral("Türkçe") : "English"}};
        // The count checked above keeps expected[i] within its nine entries.
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto& [title, shown] = expected[i];
            QCOMPARE(desktop.name(lists[i]), shown);
            const std::vector<AtspiObject> labels =
                desktop.related(lists[i], AtspiDesktop::labelledBy);
            // Exactly one label: none would leave the list without its title, and the check also
            // guards labels[0].
            QCOMPARE(labels.size(), std::size_t(1));
            QCOMPARE(desktop.name(labels[0]), text(title));
        }

        QStringList items;
        // Index 1 is the delay list, so it is compared with the labels made for
        // TimeSetting::Delay. Comparing whole lists checks number, order and wording together.
        for (const AtspiObject& item : desktop.findAll(lists[1], QStringLiteral("list item")))
            items << desktop.name(item);
        QStringList offered;
        for (const QString& value : timeValues())
            offered << timeLabel(texts, TimeSetting::Delay, value);
        QCOMPARE(items, offered);
    }

    void theStaffPageReachesAScreenReader() {
        Translator texts;
        QVERIFY(texts.load(QStringLiteral("tr-TR")));
        const auto text = [&](const char* key) { return texts.text(QString::fromLatin1(key)); };
        AtspiDesktop desktop;
        const QString failed = desktop.start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        desktop.exportEnvironment();
        qputenv("LC_ALL", "tr_TR.UTF-8");
        qputenv("LANG", "tr_TR.UTF-8");
        ConsoleProcess console;
        // Seeded before the start, so the member is there when the page opens. No PIN is given,
        // which is why a cell with the "staff_pin_none" text is expected below.
        QCOMPARE(console.seed({QStringLiteral(
                     "INSERT INTO staff (uid, name, role, changed_at, changed_by) VALUES "
                     "('0123456789abcdef0123456789abcdef', 'Ayşe', 'waiter', "
                     "'2026-05-01T18:00:00.000Z', 'bar')")}),
                 QString());
        const QString started = console.start(QStringLiteral("xcb"));
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const std::optional<AtspiObject> app = desktop.application(console.pid(), 20000);
        QVERIFY2(app, qPrintable("the console never reached the accessibility bus: " +
                                 console.errors()));
        QVERIFY2(openPage(desktop, *app, text("staff")), "no button named as the staff page");

        QStringList tables;
        const QDeadlineTimer deadline(10000);
        // The names are cleared on each pass; otherwise one table seen twice would count as two
        // and end the wait early.
        while (tables.size() < 2 && !deadline.hasExpired()) {
            QThread::msleep(100);
            tables.clear();
            for (const AtspiObject& table : desktop.findAll(*app, QStringLiteral("table")))
                tables << desktop.name(table);
        }
        QCOMPARE(tables, QStringList({text("staff_members"), text("staff_sections")}));
        QStringList cells;
        // Cells of both tables go into one list, so the check below proves the texts are present,
        // not which row or column holds them.
        for (const AtspiObject& table : desktop.findAll(*app, QStringLiteral("table")))
            for (const AtspiObject& cell : desktop.findAll(table, QStringLiteral("cell")))
                cells << desktop.name(cell);
        QVERIFY2(cells.contains(QStringLiteral("Ayşe")) && cells.contains(text("staff_waiter")) &&
                     cells.contains(text("staff_pin_none")),
                 qPrintable(cells.join(", ")));
        std::optional<AtspiObject> add;
        QStringList buttons;
        // The add button is kept while the names are collected, so it can be pressed after the
        // loop without a second search.
        for (const AtspiObject& button : desktop.findAll(*app, QStringLiteral("push button"))) {
            buttons << desktop.name(button);
            if (buttons.back() == text("staff_add_member"))
                add = button;
        }
        for (const char* key : {"staff_add_member", "staff_add_section", "edit", "staff_remove"})
            QVERIFY2(buttons.contains(text(key)), key);
        // Testing `add` first keeps an empty optional from being dereferenced.
        QVERIFY(add && desktop.act(*add, QStringLiteral("Press")));

        // The member dialog: each field named by its label, a list labelled by it (a list is
        // named by the choice it shows).
        QStringList fields;
        const QDeadlineTimer opened(10000);
        // The name field is the sign that the dialog is open; the other fields are taken from that
        // same pass. Text and password fields have separate roles, so both are searched.
        while (!fields.contains(text("staff_name")) && !opened.hasExpired()) {
            QThread::msleep(100);
            fields.clear();
            for (const QString& role : {QStringLiteral("text"), QStringLiteral("password text")})
                for (const AtspiObject& field : desktop.findAll(*app, role))
                    fields << desktop.name(field);
            // Lists add their label's name instead of their own, which lets "staff_role" be
            // checked in the same way as the text fields.
            for (const AtspiObject& list : desktop.findAll(*app, QStringLiteral("combo box")))
                for (const AtspiObject& label : desktop.related(list, AtspiDesktop::labelledBy))
                    fields << desktop.name(label);
        }
        for (const char* key : {"staff_name", "staff_role", "staff_pin", "staff_pin_new"})
            QVERIFY2(fields.contains(text(key)), qPrintable(fields.join(", ")));
    }

private:
    // The pane's entries are checkable buttons: AT-SPI calls them check boxes.
    static bool openPage(AtspiDesktop& desktop, const AtspiObject& app, const QString& name) {
        // Returns whether the first entry with that name could be toggled, and false when none has
        // it. Names are compared in the console's language, so callers pass translated text.
        for (const AtspiObject& button : desktop.findAll(app, QStringLiteral("check box")))
            if (desktop.name(button) == name)
                return desktop.act(button, QStringLiteral("Toggle"));
        return false;
    }
};

// The test process needs no GUI application of its own: the windows belong to the console, and the
// X server is only started inside the tests.
QTEST_GUILESS_MAIN(TestSettingsAccessibility)
#include "test_settings_accessibility.moc"
