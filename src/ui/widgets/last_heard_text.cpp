// SPDX-License-Identifier: MIT
#include "ui/widgets/last_heard_text.h"

#include "i18n/translator.h"

// Turns a Hearing into one translated sentence: the state picks the text, and a heard transmitter
// is told apart further by its days of silence.
QString lastHeardText(const Translator& translator, const Hearing& hearing) {
    const QString time = hearing.lastHeard.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString days = QString::number(hearing.daysSilent);
    switch (hearing.state) {
    case Hearing::State::NotYet:
        return translator.text(QStringLiteral("not_heard_yet"));
    case Hearing::State::Silent:
        return translator.text(QStringLiteral("heard_silent"), {{QStringLiteral("days"), days}});
    case Hearing::State::Heard:
        break;
    }
    // Only Heard gets this far: 0 days gives the bare time, 1 has a text of its own without a
    // number, and 5 fills "heard_days_ago" with days = 5.
    if (hearing.daysSilent == 0)
        return time;
    if (hearing.daysSilent == 1)
        return translator.text(QStringLiteral("heard_one_day_ago"),
                               {{QStringLiteral("time"), time}});
    return translator.text(QStringLiteral("heard_days_ago"),
                           {{QStringLiteral("time"), time}, {QStringLiteral("days"), days}});
}
