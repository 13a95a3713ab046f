// SPDX-License-Identifier: MIT
// The settings page's closed lists as a screen reader on Linux meets them: the real console on
// a virtual X server, read over AT-SPI's bus as Orca reads it, in English and in Turkish. Each
// list is named by the text it shows, its section's title is its label by relation, and its
// items are the texts of the language.
#include "atspi_desktop.h"
#include "console_process.h"

#include "i18n/translator.h"
#include "ui/settings/settings_choices.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

class TestSettingsAccessibility : public QObject {
    Q_OBJECT

private slots:
    void theClosedListsReachAScreenReader_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en-US";
        QTest::newRow("Turkish") << "tr-TR";
    }
    void theClosedListsReachAScreenReader() {
        QFETCH(QString, locale);
        Translator texts;
        QVERIFY(texts.load(locale));
        const auto text = [&](const char* key) { return texts.text(QString::fromLatin1(key)); };

        AtspiDesktop desktop;
        const QString failed = desktop.start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        for (const QString& variable : desktop.environment()) {
            const auto split = variable.indexOf('=');
            qputenv(variable.left(split).toLatin1(), variable.mid(split + 1).toUtf8());
        }
        // Nothing stored yet: the console starts in the system's language.
        const QByteArray system = QString(locale).replace('-', '_').toLatin1() + ".UTF-8";
        qputenv("LC_ALL", system);
        qputenv("LANG", system);
        ConsoleProcess console;
        const QString started = console.start(QStringLiteral("xcb"));
        QVERIFY2(started.isEmpty(), qPrintable(started));

        const std::optional<AtspiObject> app = desktop.application(console.pid(), 20000);
        QVERIFY2(app, qPrintable("the console never reached the accessibility bus: " +
                                 console.errors()));
        std::optional<AtspiObject> settings;
        // The pane's entries are checkable buttons: AT-SPI calls them check boxes.
        for (const AtspiObject& button : desktop.findAll(*app, QStringLiteral("check box")))
            if (desktop.name(button) == text("settings"))
                settings = button;
        QVERIFY2(settings, "no button named as the settings page");
        QVERIFY(desktop.act(*settings, QStringLiteral("Toggle")));

        std::vector<AtspiObject> lists;
        const QDeadlineTimer deadline(10000);
        while (lists.size() < 9 && !deadline.hasExpired()) {
            QThread::msleep(100);
            lists = desktop.findAll(*app, QStringLiteral("combo box"));
        }
        // In page order: port, delay, reminder, auto-completion, sound, the two escalations,
        // silence, language.
        QCOMPARE(lists.size(), std::size_t(9));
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
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto& [title, shown] = expected[i];
            QCOMPARE(desktop.name(lists[i]), shown);
            const std::vector<AtspiObject> labels =
                desktop.related(lists[i], AtspiDesktop::labelledBy);
            QCOMPARE(labels.size(), std::size_t(1));
            QCOMPARE(desktop.name(labels[0]), text(title));
        }

        QStringList items;
        for (const AtspiObject& item : desktop.findAll(lists[1], QStringLiteral("list item")))
            items << desktop.name(item);
        QStringList offered;
        for (const QString& value : timeValues())
            offered << timeLabel(texts, TimeSetting::Delay, value);
        QCOMPARE(items, offered);
    }
};

QTEST_GUILESS_MAIN(TestSettingsAccessibility)
#include "test_settings_accessibility.moc"
