// SPDX-License-Identifier: MIT
#include "month_history.h"

#include "records/cagri.h"
#include "storage/sqlite_db.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cmath>

namespace {

// Generates closed calls and inserts them straight into the database file. It walks the days from
// the oldest to yesterday, then the hours, then the tables, and a curve over the hour sets both
// how many calls a table makes and how long they wait. One seeded generator feeds each choice, so
// adding, removing or reordering a draw changes the rows that follow.
constexpr int days = 30;

/** Calls an hour at a table, by the hour of the day: lunch and dinner. */
double callsPerHour(int hour) {
    // Two bell curves over a base of 0.15: hour 13 gives about 2.2 calls, hour 20 about 3.15.
    const double lunch = 2.2 * std::exp(-std::pow(hour - 12.7, 2) / 1.5);
    const double dinner = 3.0 * std::exp(-std::pow(hour - 20.0, 2) / 2.5);
    return hour < 10 || hour > 23 ? 0 : 0.15 + lunch + dinner;
}

int outcomeOf(QRandomGenerator& random) {
    // Out of 100 draws, 0 to 83 give 1, 84 to 89 give 3, 90 to 96 give 2, and 97 to 99 give 4. The
    // caller casts these to Durum, so they must match its values.
    const int draw = random.bounded(100);
    return draw < 84 ? 1 : draw < 90 ? 3 : draw < 97 ? 2 : 4;
}

} // namespace

QString writeMonthOfHistory(const QString& databasePath, QDate today, const QStringList& tables,
                            const QStringList& requests) {
    SqliteDb db;
    if (Status opened = db.open(databasePath); !opened.ok())
        return opened.error();
    QRandomGenerator random(20240506);
    const QString takers[] = {QStringLiteral("Ayşe"), QStringLiteral("Mehmet")};
    (void)db.exec(QStringLiteral("BEGIN"));
    for (int back = days; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        // Qt counts Monday as 1, so Friday is busy too.
        const double weekend = day.dayOfWeek() >= 5 ? 1.5 : 1.0;
        for (int hour = 10; hour <= 23; ++hour) {
            const double busy = callsPerHour(hour) * weekend;
            for (int t = 0; t < tables.size(); ++t) {
                // The fraction is dropped: at a busy value of 3.15 a table makes 1 to 4 calls,
                // while at 10 o'clock it makes none.
                const int calls = int(busy * (0.4 + random.generateDouble()));
                for (int c = 0; c < calls; ++c) {
                    const QDateTime at(day, QTime(hour, random.bounded(60), random.bounded(60)));
                    // The random factor lies between about 0.55 and 1.82. For the first table at a
                    // busy value of 3.15, the base of 98.75 s becomes 54 to 180 s; each further
                    // table adds 12 s to the base.
                    const double wait = (20 + 25 * busy + 12 * t) *
                                        std::exp(0.6 * (random.generateDouble() - 0.5) * 2);
                    const Durum durum = Durum(outcomeOf(random));
                    const qint64 waited = durum == Durum::Automatic ? 600 : qint64(wait);
                    // One request is picked by index for each call, so `requests` must not be
                    // empty.
                    const Cagri call(QString::number(t + 1), tables[t], isoDateTimeText(at), durum,
                                     QStringLiteral("1000"),
                                     requests[random.bounded(requests.size())],
                                     isoDateTimeText(at.addSecs(waited)),
                                     durum == Durum::Automatic ? QStringLiteral("Otomatik")
                                                               : QStringLiteral("YourName"),
                                     1);
                    // Most calls are taken, a good part of the wait before the close.
                    const bool taken = durum != Durum::Automatic && random.bounded(10) < 8;
                    // At 35% of the wait, the taking falls before the close.
                    const QString takenAt =
                        taken ? isoDateTimeText(at.addSecs(qint64(wait * 0.35))) : QString();
                    const QString takenBy = taken ? takers[random.bounded(2)] : QString();
                    const Status stored = db.exec(
                        QStringLiteral("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, "
                                       "istek, completetime, onaylayan, count, taken_by, "
                                       "taken_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {call.butonkodu(), call.masaadi(), call.zaman(), int(call.durum()),
                         call.tus(), call.istek(), call.completetime(), call.onaylayan(),
                         call.count(), takenBy, takenAt});
                    if (!stored.ok())
                        return stored.error();
                }
            }
        }
    }
    const Status committed = db.exec(QStringLiteral("COMMIT"));
    return committed.ok() ? QString() : committed.error();
}
