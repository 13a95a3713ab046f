// SPDX-License-Identifier: MIT
#include "receiver/port_manager_controller.h"

#include "core/console_log.h"

#include <QTimer>

#include <chrono>
#include <cstdint>

// Turns a received number into a signal by slicing its base-2 text, and keeps the last published
// press next to the text it went out under. Decoding takes the last four characters as the key
// pattern and all before the last five as the button code. Signals and link loss share one
// publishing path, and the kept value is returned only while receivedData still holds that text.
// The ping timer is separate from this and ends when the link goes down.
PortManagerController::PortManagerController() = default;
PortManagerController::~PortManagerController() = default;

QString PortManagerController::btnBnO(qint64 number) {
    // Work on the magnitude as unsigned so that the most negative number has one too.
    const auto magnitude = number < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(number)
                                      : static_cast<std::uint64_t>(number);
    const QString digits = QString::number(magnitude, 2);
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<QString> PortManagerController::btnBn(qint64 number) {
    return buttonBits(btnBnO(number));
}

// Exactly five characters give an empty string, not none, and parseSignedBinary then rejects it.
// The minus sign counts as a character: -16 is "-10000", which leaves just "-".
std::optional<QString> PortManagerController::buttonBits(const QString& binary) {
    if (binary.size() < 5)
        return std::nullopt;
    return binary.chopped(5);
}

namespace {

/** Reads base-2 digits with an optional leading "-"; none for "", "-" or overflow. */
std::optional<qint64> parseSignedBinary(QStringView text) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, 2);
    if (!ok)
        return std::nullopt;
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become the lowest qint64, which has
    // no positive counterpart.
    if (negative && magnitude <= (qulonglong(1) << 63))
        return static_cast<qint64>(std::uint64_t(0) - magnitude);
    if (!negative && magnitude <= qulonglong(INT64_MAX))
        return static_cast<qint64>(magnitude);
    return std::nullopt;
}

} // namespace

// Every press passes here: the binary text is made once and the rest cut from it.
DecodedSignal PortManagerController::decode(qint64 number) {
    // 168 becomes "10101000", giving tus "1000", bBinary "101" and decimal 5; the fifth character
    // from the end is in neither part. 16 is "10000", which leaves no button bits and so gives the
    // empty signal.
    QString btntam = btnBnO(number);
    if (btntam.size() < 4)
        return {};
    QString tus = btntam.right(4);
    std::optional<QString> bBinary = buttonBits(btntam);
    if (!bBinary)
        return {};
    const auto decimal = parseSignedBinary(*bBinary);
    if (!decimal)
        return {};
    return {std::move(btntam), std::move(*bBinary), *decimal, std::move(tus)};
}

QString PortManagerController::publishSignal(const DecodedSignal& signal) {
    QString text = signal.toJson();
    publish(text, signal, ReceivedPress::fromSignal(signal));
    return text;
}

void PortManagerController::publishLinkLost() {
    publish(ReceivedPress::linkLostText(), std::nullopt, ReceivedPress::linkLost());
}

void PortManagerController::publish(const QString& text, std::optional<DecodedSignal> signal,
                                    ReceivedPress press) {
    // All three are stored before receivedData is set: its watchers run inside set and may call
    // receivedSignal or receivedPress, which compare with publishedText_.
    publishedSignal_ = std::move(signal);
    publishedPress_ = std::move(press);
    publishedText_ = text;
    receivedData.set(text);
}

std::optional<DecodedSignal> PortManagerController::receivedSignal() const {
    if (publishedText_.isEmpty() || receivedData.value() != publishedText_)
        return std::nullopt;
    return publishedSignal_;
}

ReceivedPress PortManagerController::receivedPress() const {
    // Before the first publish both texts can be empty and would match; the emptiness test sends
    // that case to fromText.
    if (!publishedText_.isEmpty() && receivedData.value() == publishedText_)
        return publishedPress_;
    return ReceivedPress::fromText(receivedData.value());
}

void PortManagerController::updatePortStatus(bool connected) {
    isConnected.set(connected);
    if (!connected)
        stopPingPong();
}

void PortManagerController::updateAvailablePorts(std::vector<ReceiverDevice> ports) {
    availablePorts.set(std::move(ports));
}

void PortManagerController::startPingPong(std::function<void()> ping) {
    using namespace std::chrono_literals;
    ping_ = std::move(ping);
    // Assigning destroys a timer that is still running, so a second call starts the five seconds
    // afresh with the new ping.
    pingTimer = std::make_unique<QTimer>();
    pingTimer->setInterval(5s);
    QObject::connect(pingTimer.get(), &QTimer::timeout, [this] { sendPing(); });
    pingTimer->start();
}

void PortManagerController::stopPingPong() {
    pingTimer.reset();
    ping_ = {};
}

bool PortManagerController::isPinging() const {
    return pingTimer && pingTimer->isActive();
}

void PortManagerController::sendPing() {
    consolelog::line(QStringLiteral("Ping gönderiliyor..."));
    if (ping_)
        ping_();
}
