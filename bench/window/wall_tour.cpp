// SPDX-License-Identifier: MIT
// The wall and banner tour: a wall display at full screen with 32, 48 and 80 open calls, and a
// burst of banners on the monitoring screen, each saved as a PNG.
// Usage: wall-screenshot-tour <en-US|tr-TR> <output folder>   (under Xvfb, 1920 x 1080)
#include "console_stack.h"
#include "own_home.h"
#include "tour_shots.h"

#include "calls/call_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/banner_host.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

/** Open calls up to `count`, the first the oldest, the oldest ones late. */
void openCallsUpTo(int count, const ManualClock& clock, bool turkish, CallController& calls) {
    const QStringList names = turkish
                                  ? QStringList{"Masa", "Bahçe", "Teras", "Şömine", "Salon"}
                                  : QStringList{"Table", "Garden", "Terrace", "Hearth", "Lounge"};
    const QStringList requests{"Servis", "Hesap", "Çağrı"};
    // Starts at the number of calls already listed, so each run only tops up: with 12 listed, a
    // count of 32 adds calls 12 to 31. A count at or below the present one adds none.
    for (int i = int(calls.callList().size()); i < count; ++i) {
        // Call 0 is 40 * 90 = 3600 s old (19:00 on main's 20:00 clock), call 79 is 40 * 11 + 20 =
        // 460 s old. Ages fall steadily with `i`; past 90 the times would lie ahead of the clock.
        const Cagri call(QString::number(100 + i),
                         QStringLiteral("%1 %2").arg(names[i % names.size()]).arg(i + 1),
                         isoDateTimeText(clock.now().addSecs(-40 * (90 - i) - 20 * (i % 3))),
                         Durum::Active, QStringLiteral("1000"), requests[i % requests.size()],
                         QString(), QString(), 1 + i % 4);
        if (!DatabaseHelper::instance().insertCagri(call).ok())
            std::fprintf(stderr, "wall-screenshot-tour: cannot store a call\n");
    }
    // The calls went straight into the database; the reload brings them into the controller's
    // list, whose size the next top-up starts from.
    calls.loadCallList();
}

/** Five presses of the venue's other consoles, a reminder and an automatic completion. */
void burstOfBanners(ConsoleStack& stack, bool turkish) {
    const PageRef page = stack.graph->navigator.context().value_or(PageRef{});
    const QString table = turkish ? QStringLiteral("Bahçe %1") : QStringLiteral("Garden %1");
    page.show({{"auto_completion"},
               {"banner_auto_completed", {{QStringLiteral("name"), table.arg(2)}}},
               BannerKind::Warning});
    // Five different tables, 10 to 14, so no two of these banners carry the same text.
    for (int i = 0; i < 5; ++i)
        page.show({{"new_call"},
                   {"banner_new_call",
                    {{QStringLiteral("name"), table.arg(10 + i)}},
                    {{QStringLiteral("request"), QStringLiteral("service")}}},
                   BannerKind::Success,
                   BannerPlace::TopRight,
                   false,
                   BannerCause::Press});
    page.show({{"banner_reminder_title"}, {"banner_reminder"}, BannerKind::Info});
    settle(900);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wall-screenshot-tour <en-US|tr-TR> <output folder>\n");
        return 2;
    }
    // Declared first, so the folder is deleted last, after the application and the stack that ran
    // with it are gone.
    QTemporaryDir home;
    useOwnHome(home.path());
    QApplication application(argc, argv);
    const QString locale = QString::fromLocal8Bit(argv[1]);
    // Any locale but tr-TR gets the English table names and the "en" tag, while the stack still
    // receives the locale as typed.
    const bool turkish = locale == QStringLiteral("tr-TR");
    TourShots shooter("wall-screenshot-tour", QDir(QString::fromLocal8Bit(argv[2])),
                      turkish ? "tr" : "en");
    // A fixed evening keeps the ages of the calls the same on every run. The stack holds this
    // clock's address, so the clock is declared before it.
    ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(20, 0)));
    ConsoleStack stack({locale, &clock});
    if (!stack.error().isEmpty()) {
        std::fprintf(stderr, "wall-screenshot-tour: %s\n", qPrintable(stack.error()));
        return 1;
    }
    // With 1500 s, the calls of the 12, 32 and 48 scenes are all older than the limit. Among 80,
    // calls 0 to 53 are older (call 53 is 1520 s old) and 54 to 79 younger (call 54 is 1440 s
    // old).
    stack.settings->updateSelectedGecikme(std::chrono::seconds(1500));
    stack.port->updatePortStatus(true);

    ConsoleApp& console = stack.showWindow();
    console.window().resize(1280, 800);
    openCallsUpTo(12, clock, turkish, *stack.calls);
    settle(600);
    burstOfBanners(stack, turkish);
    shooter.shoot(console.window(), QStringLiteral("60-banner-burst"));
    // The first burst is cleared and its window hidden before the wall opens on the same services.
    console.window().banners().removeAll();
    console.window().hide();

    ConsoleApp wall(stack.services(), true);
    wall.show();
    // The counts must rise, because calls are only added: 20, 16 and 32 more on top of the first
    // 12.
    for (const int calls : {32, 48, 80}) {
        openCallsUpTo(calls, clock, turkish, *stack.calls);
        settle(1200);
        shooter.shoot(wall.window(), QStringLiteral("61-wall-%1-calls").arg(calls));
    }
    // The 80 calls are still open, so this burst appears over the fullest wall.
    burstOfBanners(stack, turkish);
    shooter.shoot(wall.window(), QStringLiteral("62-wall-banners"));
    return shooter.failures() == 0 ? 0 : 1;
}
