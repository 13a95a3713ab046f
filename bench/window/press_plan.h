// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/**
 * PressPlan: the presses a latency run sends. Call presses go round many buttons, so that no
 * button repeats within the engine's one-second debounce even at 100 presses a second; after
 * every `group` of them a bulk-cancel press clears the screen, so every new card stays in
 * view. Only call presses are measured.
 */
struct PressPlan {
    static constexpr int callButtons = 120;
    static constexpr int firstBulkCode = 201;
    static constexpr int bulkButtons = 10;
    static constexpr int group = 12;

    struct Press {
        int code;
        bool measured; // a call press (its card appears), not a bulk cancel
        QByteArray line;
    };

    explicit PressPlan(int measuredPresses);

    std::vector<Press> presses;

    static QString tableName(int code) { return QStringLiteral("Masa %1").arg(code); }
};
