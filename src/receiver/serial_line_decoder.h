// SPDX-License-Identifier: MIT
#pragma once

#include "receiver/line_assembler.h"
#include "records/decoded_signal.h"

#include <QByteArray>

#include <functional>

/**
 * SerialLineDecoder: what the serial link does with each chunk the port delivers. It logs
 * the raw bytes, cuts them into lines, reads each line as a number and hands the decoded
 * signal on (the empty one too). A line that is not a number, or that fails while being
 * handled, is only logged; the next line is still read. One decoder per opening of a port.
 */
class SerialLineDecoder {
public:
    using SignalSink = std::function<void(const DecodedSignal& signal)>;

    explicit SerialLineDecoder(SignalSink sink,
                               qsizetype maxLineBytes = LineAssembler::defaultMaxPendingBytes)
        : assembler_(maxLineBytes)
        , sink_(std::move(sink)) {}

    void feed(const QByteArray& chunk);

private:
    void handleLine(const QString& line);
    static void logOverflow(const LineAssembler::Item& item);

    LineAssembler assembler_;
    SignalSink sink_;
};
