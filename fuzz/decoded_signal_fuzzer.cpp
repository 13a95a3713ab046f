// SPDX-License-Identifier: MIT
// libFuzzer target: the decoded signal's JSON text, as the links write it into `receivedData`
// and the definition pages read it back. The first byte chooses: any text read as the pages
// read it, or a signal built from the input, written and read again, which must give back its
// button code and key pattern; a number decoded as the links do goes the same way.
#include "fuzz_input.h"
#include "quiet_console_log.h"

#include "receiver/port_manager_controller.h"
#include "receiver/received_press.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

using fuzzinput::require;

namespace {

void readAnyText(const QString& text) {
    const ReceivedPress press = ReceivedPress::fromText(text);
    require((press.kind == ReceivedPress::Kind::Nothing) == text.isEmpty(),
            "nothing read from a text, or something from none");
    require(press.kind != ReceivedPress::Kind::Unreadable || !press.error.isEmpty(),
            "an unreadable text without a reason");
}

void writeAndRead(const DecodedSignal& signal) {
    const QString json = signal.toJson();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    require(error.error == QJsonParseError::NoError && document.isObject(),
            "a signal written as text that is not a JSON object");
    // A signal without its received number is the empty one, whatever else it was given.
    const DecodedSignal expected = signal.isEmpty() ? DecodedSignal() : signal;
    require(DecodedSignal::fromMap(document.object().toVariantMap()) == expected,
            "a signal written and read is another");
    require(DecodedSignal::fromMap(signal.toMap()) == expected, "a signal's map is another signal");
    const ReceivedPress press = ReceivedPress::fromText(json);
    require(press.kind == ReceivedPress::Kind::Press, "a signal's text is not a press");
    if (signal.isEmpty())
        return;
    require(press.code == QString::number(signal.decimal) && press.tus == signal.tus,
            "a press read from a signal's text has another code or key");
}

qint64 numberOf(fuzzinput::Reader& input) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | input.byte();
    qint64 number = 0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput::Reader input(data, size);
    switch (input.byte() % 3) {
    case 0:
        readAnyText(QString::fromUtf8(input.rest()));
        break;
    case 1:
        writeAndRead(PortManagerController::decode(numberOf(input)));
        break;
    default: {
        DecodedSignal signal;
        signal.decimal = numberOf(input);
        signal.btntam = input.text();
        signal.bBinary = input.text();
        signal.tus = input.text();
        writeAndRead(signal);
    }
    }
    return 0;
}
