// SPDX-License-Identifier: MIT
#include "staff/staff_rules.h"

#include "staff/pin_hash.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace staffrules {

namespace {

// Decides which of two versions of a row wins, stamps local edits and judges rows that come from
// other consoles. stampMs reads the times for all three, so the text stampNow writes must stay
// text that stampMs accepts. Problems are returned as a reason, and the first one found ends the
// check.
const QString stampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'");
constexpr int stampLength = 24;

bool isUid(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(text).hasMatch();
}

bool isConsoleName(const QString& text) {
    // As a topic level names a console; empty for a console that was never linked.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_.-]{0,64}$"));
    return form.match(text).hasMatch();
}

std::optional<QString> stampProblem(const QString& uid, const RowStamp& stamp,
                                    const QDateTime& now) {
    if (!isUid(uid))
        return QStringLiteral("kimlik biçimi yanlış");
    const std::optional<qint64> at = stampMs(stamp.changedAt);
    if (!at)
        return QStringLiteral("değişiklik zamanı okunamadı");
    // Exactly ten minutes ahead still passes: at 12:00:00.000, a row stamped 12:10:00.000 is taken
    // and 12:10:00.001 is refused.
    if (*at > now.toMSecsSinceEpoch() + maxAheadMs)
        return QStringLiteral("değişiklik zamanı ileride");
    if (!isConsoleName(stamp.changedBy))
        return QStringLiteral("konsol adı yanlış");
    return std::nullopt;
}

} // namespace

bool replaces(const RowStamp& candidate, const RowStamp& held) {
    // An unreadable time counts as 0, the start of 1970, so it loses to any later readable one.
    const qint64 a = stampMs(candidate.changedAt).value_or(0);
    const qint64 b = stampMs(held.changedAt).value_or(0);
    if (a != b)
        return a > b;
    // At equal times "bar" replaces "kitchen" and not the reverse. Equal names give false, so the
    // held row stays.
    return candidate.changedBy < held.changedBy;
}

RowStamp stampNow(const QDateTime& now, const QString& console, const RowStamp* previous) {
    qint64 at = now.toMSecsSinceEpoch();
    // With the previous stamp at 09:30:05.000 and the clock at 09:30:02.000, the result is
    // 09:30:05.001.
    if (previous)
        at = std::max(at, stampMs(previous->changedAt).value_or(0) + 1);
    return {QDateTime::fromMSecsSinceEpoch(at, Qt::UTC).toString(stampFormat), console, false};
}

std::optional<qint64> stampMs(const QString& changedAt) {
    if (changedAt.size() != stampLength)
        return std::nullopt;
    QDateTime at = QDateTime::fromString(changedAt, stampFormat);
    if (!at.isValid())
        return std::nullopt;
    // The quoted Z is plain text to the parser, which reads the digits as local time. This
    // relabels the same digits as UTC; without it the result would shift by the local offset.
    at.setTimeSpec(Qt::UTC);
    return at.toMSecsSinceEpoch();
}

QString newUid() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool isRowName(const QString& name) {
    // The length is that of the untrimmed name, so surrounding spaces count towards the 60.
    return !name.trimmed().isEmpty() && name.size() <= maxNameLength &&
           std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<QString> problemOf(const StaffMember& member, const QDateTime& now) {
    if (auto problem = stampProblem(member.uid, member.stamp, now))
        return problem;
    if (!isRowName(member.name))
        return QStringLiteral("ad yanlış");
    if (!isPinHashForm(member.pinSalt, member.pinHash) ||
        member.pinSalt.isEmpty() != member.pinHash.isEmpty())
        return QStringLiteral("PIN özeti biçimi yanlış");
    return std::nullopt;
}

std::optional<QString> problemOf(const Section& section, const QDateTime& now) {
    if (auto problem = stampProblem(section.uid, section.stamp, now))
        return problem;
    if (!isRowName(section.name))
        return QStringLiteral("ad yanlış");
    if (section.tables.size() > maxTables ||
        std::any_of(section.tables.begin(), section.tables.end(), [](const QString& code) {
            return code.isEmpty() || code.size() > maxCodeLength;
        }))
        return QStringLiteral("masalar yanlış");
    // Only the form of the uids is checked. A section may arrive before its members, and coverOf
    // leaves out uids with no live member.
    if (section.cover.size() > maxCover ||
        !std::all_of(section.cover.begin(), section.cover.end(), isUid))
        return QStringLiteral("kapsayanlar yanlış");
    if (!section.backupUid.isEmpty() && !isUid(section.backupUid))
        return QStringLiteral("yedek yanlış");
    return std::nullopt;
}

} // namespace staffrules
