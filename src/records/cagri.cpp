// SPDX-License-Identifier: MIT
#include "records/cagri.h"

#include <QRegularExpression>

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
        if (error.isEmpty())
            error = QStringLiteral("cagri column '%1' is not %2").arg(key, expected);
    }
};

} // namespace

Result<Cagri> Cagri::fromMap(const Row& row) {
    RowReader read{row, {}};
    Cagri call(read.text("butonkodu"), read.text("masaadi"), read.text("zaman"),
               static_cast<Durum>(read.integer("durum")), read.text("tus"), read.text("istek"),
               read.text("completetime"), read.text("onaylayan"), read.integer("count"));
    if (!read.error.isEmpty())
        return Result<Cagri>::failure(read.error);
    return call;
}

Cagri Cagri::copyWith(const Changes& changes) const {
    return Cagri(butonkodu_, masaadi_, zaman_, changes.durum.value_or(durum_), tus_, istek_,
                 changes.completetime.value_or(completetime_),
                 changes.onaylayan.value_or(onaylayan_), changes.count.value_or(count_));
}

QString isoDateTimeText(const QDateTime& local, int microsWithinMilli) {
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microsWithinMilli > 0)
        text += QStringLiteral("%1").arg(microsWithinMilli % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const int millis = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(), millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}
