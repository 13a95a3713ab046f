// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <optional>

class Translator;

/**
 * The meanings a transmitter's key is given that the console names itself are stored as fixed
 * words, whatever the language: "Servis", "Hesap", "Çağrı" (requests) and "cancel". Whatever
 * shows or exports a stored meaning names these in the language on screen; any other text is
 * a custom request and shows as the operator typed it. The stored words never change.
 */

/** The translation key of a fixed meaning ("Servis" -> "service"); none for a custom one. */
std::optional<QString> fixedMeaningKey(const QString& stored);

/** A stored meaning as shown: a fixed one in the language on screen, a custom one as typed. */
QString shownMeaning(const Translator& translator, const QString& stored);

/**
 * shownMeaning() of every fixed meaning, taken at once: for work off the GUI thread (an export
 * running on a worker), which must not read the translator while the language may change.
 */
class ShownMeanings {
public:
    ShownMeanings() = default;
    explicit ShownMeanings(const Translator& translator);

    QString operator()(const QString& stored) const { return shown_.value(stored, stored); }

private:
    QHash<QString, QString> shown_;
};
