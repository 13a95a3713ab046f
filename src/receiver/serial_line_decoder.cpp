// SPDX-License-Identifier: MIT
#include "receiver/serial_line_decoder.h"

#include "core/console_log.h"
#include "receiver/port_manager_controller.h"

#include <QStringBuilder>

#include <exception>

// Each console line below is built in one allocation (%): they run for every chunk and line.
void SerialLineDecoder::feed(const QByteArray& chunk) {
    consolelog::line(describeBytes(u"Raw data received (bytes): ", chunk));
    // Latin-1 maps each byte to exactly one character, so bytes that are not valid UTF-8 still
    // show up in the log.
    consolelog::line(QStringLiteral("Raw data received (string): ") %
                     QLatin1StringView(chunk.constData(), chunk.size()));
    // One chunk can yield several items or none; they are handled in the order the assembler
    // returns them.
    for (const auto& item : assembler_.feed(chunk)) {
        if (item.kind == LineAssembler::Item::Kind::Line)
            handleLine(item.line);
        else
            logOverflow(item);
    }
}

void SerialLineDecoder::handleLine(const QString& line) {
    // A subscriber of the decoded signal may fail; that must not end the reading.
    try {
        consolelog::line(QStringLiteral("Processing line: '") % line % QLatin1Char('\''));
        const auto number = parseReceivedNumber(line);
        // Text that is not a number ends here, before the sink, so the subscriber hears nothing of
        // it.
        if (!number) {
            consolelog::line(QStringLiteral("Warning: Line is not a valid integer: '") % line %
                             QLatin1Char('\''));
            return;
        }
        // The sink is called directly, inside the try, so a std::exception from it or from
        // decode() costs this one line and feed() goes on with the next item.
        sink_(PortManagerController::decode(*number));
    } catch (const std::exception& error) {
        consolelog::line(QStringLiteral("Error processing line '") + line + QStringLiteral("': ") +
                         QString::fromLocal8Bit(error.what()));
    }
}

void SerialLineDecoder::logOverflow(const LineAssembler::Item& item) {
    const QString count = QString::number(item.droppedBytes);
    // feed() sends every kind except Line here: Overflow reports bytes dropped while the line is
    // still running, the other branch the total once that line has ended.
    if (item.kind == LineAssembler::Item::Kind::Overflow)
        consolelog::line(QStringLiteral("Satır tamponu taştı, ") + count +
                         QStringLiteral(" bayt atıldı."));
    else
        consolelog::line(QStringLiteral("Taşan satır sona erdi, toplam ") + count +
                         QStringLiteral(" bayt atıldı."));
}
