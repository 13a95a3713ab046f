// SPDX-License-Identifier: MIT
#pragma once

#include "records/decoded_signal.h"

#include <QString>

#include <optional>

/**
 * ReceivedPress: what the definition pages learn from the text of `receivedData`: nothing from
 * the empty text; Unreadable, with the reader's reason, from text that is neither a JSON object
 * nor null (the link's disconnection text, noise); otherwise the press's button code and key
 * pattern, each as the text of its JSON value.
 */
struct ReceivedPress {
    enum class Kind { Nothing, Unreadable, Press };

    Kind kind = Kind::Nothing;
    std::optional<QString> code; // "decimal"; none when it is missing or null
    QString tus;                 // "tus"; "" when it is missing or null
    QString error;               // why the text could not be read

    static ReceivedPress fromSignal(const DecodedSignal& signal);
    /** The text a Bluetooth LE link puts into `receivedData` when its device is lost. */
    static QString linkLostText() { return QStringLiteral("Bağlantı koptu"); }
    /** What fromText() makes of linkLostText(), without reading it. */
    static ReceivedPress linkLost();
    /** For text that did not come with a typed signal: another writer's, or a test's. */
    static ReceivedPress fromText(const QString& text);
};
