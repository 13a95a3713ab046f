// SPDX-License-Identifier: MIT
#pragma once

#include "records/staff_rows.h"

#include <QDateTime>

#include <optional>

/**
 * The rules every console of a venue applies alike to the rows of staff and sections, so that
 * all of them end with the same rows whatever order the edits reach them in: a row is taken
 * whole; the newest `changedAt` wins; at the same time, the console whose name sorts first;
 * the same time and console is the same edit. A removal is a row like any other.
 */
namespace staffrules {

constexpr int maxMembers = 500;
constexpr int maxSections = 200;
constexpr int maxNameLength = 60;
constexpr int maxTables = 500;
constexpr int maxCodeLength = 64;
constexpr int maxCover = 50;
/** A row dated further ahead than this is refused: it would win every later edit. */
constexpr qint64 maxAheadMs = 10 * 60 * 1000;

/** Whether the row stamped `candidate` replaces the row stamped `held`. */
bool replaces(const RowStamp& candidate, const RowStamp& held);
/** The stamp of an edit made now at `console`, later than `previous` even if the clock is not. */
RowStamp stampNow(const QDateTime& now, const QString& console, const RowStamp* previous);
/** The time of a stamp; none unless it is yyyy-MM-ddTHH:mm:ss.zzzZ. */
std::optional<qint64> stampMs(const QString& changedAt);
/** A new venue-wide id: 32 lower-case hex digits. */
QString newUid();

/** Why a row from elsewhere cannot be taken (an untranslated reason); none when it can. */
std::optional<QString> problemOf(const StaffMember& member, const QDateTime& now);
std::optional<QString> problemOf(const Section& section, const QDateTime& now);
/** Whether a name is one a row may hold: 1 to maxNameLength characters, no control ones. */
bool isRowName(const QString& name);

} // namespace staffrules
