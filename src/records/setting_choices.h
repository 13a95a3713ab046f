// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

enum class TimeSetting { Delay, Reminder, AutoCompletion };

/** The values offered for the delay, reminder and auto-completion, as stored: whole seconds as
 *  decimal text, "0" (off) first. */
const std::vector<QString>& timeValues();
/** The values offered for the two escalation times, whole seconds as text, "0" (off) first. */
const std::vector<QString>& escalationValues();
/** "escalate_off", "escalate_30", "escalate_60" ...; empty for a value not offered. */
QString escalationKey(const QString& value);
/** The sound numbers offered, "1" to "4". */
const std::vector<QString>& soundValues();

/** The days without a press after which a transmitter is flagged: "0" (never) first. */
const std::vector<QString>& silentDayValues();
/** "silent_never", "silent_7_days" ...; empty for a number not offered. */
QString silentDaysKey(const QString& value);
/** "no_delay", "delay_5_min", "reminder_120_min" ...; empty for a value not offered. */
QString timeKey(TimeSetting setting, const QString& value);
/** "sound_1" to "sound_4"; empty for a number not offered. */
QString soundKey(const QString& value);
