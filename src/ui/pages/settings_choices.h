// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

class Translator;

/** One entry of the language list: its text, the same in both languages, and its locale. */
struct Choice {
    QString itemText;
    QString value;
};

enum class TimeSetting { Delay, Reminder, AutoCompletion };

/** The values offered for the delay, reminder and auto-completion, as stored: whole seconds as
 *  decimal text, "0" (off) first. */
const std::vector<QString>& timeValues();
/** The sound numbers offered, "1" to "4". */
const std::vector<QString>& soundValues();
/** "Türkçe" (tr-TR), then "English" (en-US). */
const std::vector<Choice>& languageChoices();

/** A time value's text for one setting in the language on screen; empty for a value not
 *  offered. The lists show it for their items and, closed, for the current value. */
QString timeLabel(const Translator& translator, TimeSetting setting, const QString& value);
/** A sound number's text in the language on screen; empty for a number not offered. */
QString soundLabel(const Translator& translator, const QString& value);
