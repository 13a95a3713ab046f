// SPDX-License-Identifier: MIT
#pragma once

// The rules every input must keep through line assembly, reading and decoding. Shared by the
// libFuzzer target and the unit test that replays the kept corpus, so both check the same.

#include "receiver/line_assembler.h"
#include "receiver/port_manager_controller.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace fuzzcheck {

/**
 * Cuts data into chunks of 1 to 64 bytes, chosen by a generator seeded from the data. The
 * chunks refer to `data`, which must outlive them: a copy of each cost more than its reading.
 */
inline QList<QByteArray> chunksOf(const QByteArray& data) {
    QList<QByteArray> chunks;
    chunks.reserve(data.size() / 16 + 1);
    std::uint32_t state = 2166136261u ^ std::uint32_t(data.size());
    for (qsizetype at = 0; at < data.size();) {
        state = state * 1664525u + 1013904223u + std::uint8_t(data[at]);
        const qsizetype size = qsizetype(state >> 26) + 1;
        chunks << QByteArray::fromRawData(data.constData() + at, std::min(size, data.size() - at));
        at += size;
    }
    return chunks;
}

/**
 * A bound far below the real one, so that short inputs reach the overflow paths; the rules do
 * not depend on its size.
 */
constexpr qsizetype bound = 48;

/** Feeds the chunks and collects the lines; the first broken rule goes to error. */
inline QStringList assemble(const QList<QByteArray>& chunks, QString& error) {
    LineAssembler assembler(bound);
    QStringList lines;
    lines.reserve(16);
    for (const QByteArray& chunk : chunks) {
        for (const auto& item : assembler.feed(chunk)) {
            if (item.kind != LineAssembler::Item::Kind::Line) {
                if (item.droppedBytes <= 0)
                    error = QStringLiteral("an overflow that dropped nothing");
                continue;
            }
            if (item.line.isEmpty() || item.line != item.line.trimmed() ||
                item.line.contains(QLatin1Char('\n')) || item.line.size() > bound)
                error = QStringLiteral("a line that is empty, untrimmed, overlong or has a LF");
            lines << item.line;
        }
        if (assembler.pending().size() > bound)
            error = QStringLiteral("pending text above the bound");
    }
    return lines;
}

/** A decoded signal must be the number's bits: the code above bit 5, the key bits below 4. */
inline QString checkDecoding(qint64 number) {
    const DecodedSignal signal = PortManagerController::decode(number);
    const std::uint64_t magnitude =
        number < 0 ? std::uint64_t(0) - std::uint64_t(number) : std::uint64_t(number);
    if (signal.isEmpty())
        return magnitude < 32 ? QString() : QStringLiteral("no signal for %1").arg(number);
    const std::uint64_t code = signal.decimal < 0 ? std::uint64_t(0) - std::uint64_t(signal.decimal)
                                                  : std::uint64_t(signal.decimal);
    // The key bits compared one by one: a text of them per number cost more than the decoding.
    bool keysRight = signal.tus.size() == 4;
    for (int bit = 0; keysRight && bit < 4; ++bit)
        keysRight = signal.tus[3 - bit] == QLatin1Char((magnitude >> bit) & 1u ? '1' : '0');
    if (magnitude < 32 || code != magnitude >> 5 || (signal.decimal < 0) != (number < 0) ||
        !keysRight)
        return QStringLiteral("wrong signal for %1").arg(number);
    return {};
}

/** Whether `line` is an optional sign and decimal digits (a regular expression cost more). */
inline bool isDecimal(QStringView line) {
    if (line.startsWith(QLatin1Char('+')) || line.startsWith(QLatin1Char('-')))
        line = line.mid(1);
    return !line.isEmpty() &&
           std::all_of(line.begin(), line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/** A decimal line must read as Qt reads it; any number read must decode by its bits. */
inline QString checkNumber(const QString& line) {
    const auto number = parseReceivedNumber(line);
    if (isDecimal(line)) {
        bool ok = false;
        const qint64 reference = line.toLongLong(&ok, 10);
        if (ok != number.has_value() || (ok && reference != *number))
            return QStringLiteral("decimal line read wrongly: ") + line;
    }
    return number ? checkDecoding(*number) : QString();
}

/** Every rule for one input; an empty text when all hold. */
inline QString check(const QByteArray& data) {
    QString error;
    const QStringList split = assemble(chunksOf(data), error);
    const QStringList whole = assemble({data}, error);
    // Carriage returns cut differently by where a chunk ends; without them, chunks don't matter.
    if (!data.contains('\r') && split != whole)
        error = QStringLiteral("the lines depend on the chunks");
    for (const QString& line : whole) {
        if (error.isEmpty())
            error = checkNumber(line);
    }
    return error;
}

} // namespace fuzzcheck
