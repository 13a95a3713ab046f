// SPDX-License-Identifier: MIT
#include "records/cagri.h"

#include "core/local_stamp.h"

// Builds call records from stored rows, derives changed copies of them, and converts the local
// date-time text they carry. fromMap() passes the nine required columns through one RowReader,
// which reads on after a bad column, so the record is built first and dropped if an error was
// noted. The constructor leaves the taker and its time empty, so fromMap() and copyWith() each set
// them on the new object before returning it.
Cagri::Cagri(QString butonkodu, QString masaadi, QString zaman, Durum durum, QString tus,
             QString istek, QString completetime, QString onaylayan, int count)
    : butonkodu_(std::move(butonkodu))
    , masaadi_(std::move(masaadi))
    , zaman_(std::move(zaman))
    , durum_(durum)
    , tus_(std::move(tus))
    , istek_(std::move(istek))
    , completetime_(std::move(completetime))
    , onaylayan_(std::move(onaylayan))
    , count_(count) {}

namespace {

struct RowReader {
    const Row& row;
    QString error;

    QString text(const char* key) {
        const QVariant value = row.value(QLatin1String(key));
        // The type is compared, not converted: toString() would also accept a number and hide a
        // wrongly typed column.
        if (value.typeId() != QMetaType::QString) {
            fail(key, "text");
            return {};
        }
        return value.toString();
    }

    int integer(const char* key) {
        const QVariant value = row.value(QLatin1String(key));
        const int type = value.typeId();
        if (type != QMetaType::LongLong && type != QMetaType::Int) {
            fail(key, "integer");
            return 0;
        }
        return static_cast<int>(value.toLongLong());
    }

    void fail(const char* key, const char* expected) {
        // Only the first failure is kept, so later bad columns don't overwrite it.
        if (error.isEmpty())
            error = QStringLiteral("cagri column '%1' is not %2").arg(key, expected);
    }
};

} // namespace

Result<Cagri> Cagri::fromMap(const Row& row) {
    RowReader read{row, {}};
    // Constructor arguments are evaluated in no fixed order, so with several bad columns the one
    // named in the error may vary.
    Cagri call(read.text("butonkodu"), read.text("masaadi"), read.text("zaman"),
               static_cast<Durum>(read.integer("durum")), read.text("tus"), read.text("istek"),
               read.text("completetime"), read.text("onaylayan"), read.integer("count"));
    if (!read.error.isEmpty())
        return Result<Cagri>::failure(read.error);
    call.takenBy_ = row.value(QStringLiteral("taken_by")).toString();
    call.takenAt_ = row.value(QStringLiteral("taken_at")).toString();
    return call;
}

Cagri Cagri::copyWith(const Changes& changes) const {
    // A set change wins even when it is empty: takenBy holding "" clears the taker, while an unset
    // one keeps it.
    Cagri copy(butonkodu_, masaadi_, zaman_, changes.durum.value_or(durum_), tus_, istek_,
               changes.completetime.value_or(completetime_), changes.onaylayan.value_or(onaylayan_),
               changes.count.value_or(count_));
    copy.takenBy_ = changes.takenBy.value_or(takenBy_);
    copy.takenAt_ = changes.takenAt.value_or(takenAt_);
    return copy;
}

QString closerPerson(const Cagri& call) {
    if (call.durum() != Durum::ClosedByStaff || call.onaylayan() == QLatin1String(staffCloserName))
        return {};
    return call.onaylayan();
}

QString isoDateTimeText(const QDateTime& local, int microsWithinMilli) {
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Padded to three digits so the fraction stays positional: .123 with 7 becomes .123007.
    if (microsWithinMilli > 0)
        text += QStringLiteral("%1").arg(microsWithinMilli % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    const std::optional<LocalStamp> stamp = readLocalStamp(text.toLatin1());
    if (!stamp)
        return std::nullopt;
    // QDateTime holds whole milliseconds, so .123007 comes back as .123.
    return QDateTime(stamp->date(), stamp->time(), Qt::LocalTime);
}
