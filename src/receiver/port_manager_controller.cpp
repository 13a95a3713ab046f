// SPDX-License-Identifier: MIT
#include "receiver/port_manager_controller.h"

#include "core/console_log.h"
#include "core/registry.h"
#include "receiver/lib_serialport_manager_controller.h"

#include <QTimer>

#include <chrono>
#include <cstdint>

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
    const QString binary = btnBnO(number);
    if (binary.size() < 5)
        return std::nullopt;
    return binary.chopped(5);
}

namespace {

/** Reads base-2 digits with an optional leading "-"; none for "", "-" or overflow. */
std::optional<qint64> parseSignedBinary(const QString& text) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, 2);
    if (!ok)
        return std::nullopt;
    if (negative && magnitude <= (qulonglong(1) << 63))
        return static_cast<qint64>(std::uint64_t(0) - magnitude);
    if (!negative && magnitude <= qulonglong(INT64_MAX))
        return static_cast<qint64>(magnitude);
    return std::nullopt;
}

} // namespace

QVariantMap PortManagerController::usbGetJson(qint64 number) {
    const QString btntam = btnBnO(number);
    if (btntam.size() < 4)
        return {};
    const QString tus = btntam.right(4);
    const auto bBinary = btnBn(number);
    if (!bBinary)
        return {};
    const auto decimal = parseSignedBinary(*bBinary);
    if (!decimal)
        return {};
    return {{QStringLiteral("btntam"), btntam},
            {QStringLiteral("b_binary"), *bBinary},
            {QStringLiteral("decimal"), *decimal},
            {QStringLiteral("tus"), tus}};
}

namespace {
/**
 * Appends `text` as a JSON string. Written by hand: a JSON document per member cost more than all
 * the rest of a press's handling.
 */
void appendJsonString(QString& out, QStringView text) {
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}
} // namespace

QString PortManagerController::signalJson(const QVariantMap& signal) {
    static const char* const order[] = {"btntam", "b_binary", "decimal", "tus"};
    QString json;
    json.reserve(80);
    json += QLatin1Char('{');
    for (const char* key : order) {
        const auto it = signal.constFind(QLatin1String(key));
        if (it == signal.constEnd())
            continue;
        if (json.size() > 1)
            json += QLatin1Char(',');
        appendJsonString(json, QString::fromLatin1(key));
        json += QLatin1Char(':');
        if (it->typeId() == QMetaType::QString)
            appendJsonString(json, it->toString());
        else
            json += QString::number(it->toLongLong());
    }
    return json += QLatin1Char('}');
}

void PortManagerController::updatePortStatus(bool connected) {
    isConnected.set(connected);
    if (!connected)
        stopPingPong();
}

void PortManagerController::updateAvailablePorts(std::vector<DeviceModel> ports) {
    availablePorts.set(std::move(ports));
}

void PortManagerController::updateReceivedData() {
    receivedData.set(QStringLiteral("Bağlantı koptu"));
}

void PortManagerController::startPingPong() {
    using namespace std::chrono_literals;
    pingTimer = std::make_unique<QTimer>();
    pingTimer->setInterval(5s);
    QObject::connect(pingTimer.get(), &QTimer::timeout, [this] { sendPing(); });
    pingTimer->start();
}

void PortManagerController::stopPingPong() {
    pingTimer.reset();
}

bool PortManagerController::isPinging() const {
    return pingTimer && pingTimer->isActive();
}

void PortManagerController::sendPing() {
    consolelog::line(QStringLiteral("Ping gönderiliyor..."));
    if (auto* link = Registry::instance().find<LibSerialportManagerController>())
        link->sendPing();
}
