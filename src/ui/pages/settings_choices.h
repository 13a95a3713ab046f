// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

class Translator;

/** One entry of a settings list: the fixed text the open list shows and the value it carries. */
struct Choice {
    QString itemText;
    QString value;
};

enum class TimeSetting { Delay, Reminder, AutoCompletion };

/** The times offered for the delay, reminder and auto-completion, "Yok" (off) first. */
const std::vector<Choice>& timeChoices();
/** "Ses 1" to "Ses 4". */
const std::vector<Choice>& soundChoices();
/** "Türkçe" (tr-TR), then "English" (en-US). */
const std::vector<Choice>& languageChoices();

/** The translated label of a time value for one setting; empty for a value not offered. */
QString timeLabel(const Translator& translator, TimeSetting setting, const QString& value);
/** The translated label of a sound number; empty for a number not offered. */
QString soundLabel(const Translator& translator, const QString& value);
