// SPDX-License-Identifier: MIT
#pragma once

#include "records/setting_choices.h"

#include <QString>

#include <vector>

class Translator;

/** One entry of the language list: its text, the same in both languages, and its locale. */
struct Choice {
    QString itemText;
    QString value;
};

/** "Türkçe" (tr-TR), then "English" (en-US). */
const std::vector<Choice>& languageChoices();

/** A time value's text for one setting in the language on screen; empty for a value not
 *  offered. The lists show it for their items and, closed, for the current value. */
QString timeLabel(const Translator& translator, TimeSetting setting, const QString& value);
/** A sound number's text in the language on screen; empty for a number not offered. */
QString soundLabel(const Translator& translator, const QString& value);
