// SPDX-License-Identifier: MIT
#include "ble_press_writer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <future>

namespace {

// Has the mocked BlueZ change a characteristic and times this from both ends. The writer asks for
// one change per planned press and stamps the request and the reply; the listener stamps each
// announced value. Both work on a thread and a named bus connection of their own, and hand their
// times over through atomic slots sized in advance. The listener has to be started before the
// writer, or early announcements go uncounted.
QString busAddress() {
    return qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
}

// The address goes into the path with underscores: C0:FF:EE:00:BE:01 gives dev_C0_FF_EE_00_BE_01.
// The copy is needed because replace() changes its string in place.
QString charPath(const QString& address) {
    return QStringLiteral("/org/bluez/hci0/dev_") + QString(address).replace(':', '_') +
           QStringLiteral("/service0001/char0002");
}

} // namespace

BlePressWriter::BlePressWriter(const PressPlan& plan, QString address, double pressesPerSecond)
    : PacedWriter(plan, pressesPerSecond)
    , address_(std::move(address))
    , answeredAt_(plan.presses.size()) {}

// Joined here because run() uses address_ and answeredAt_, which are destroyed before the base
// class's destructor runs.
BlePressWriter::~BlePressWriter() {
    join();
}

void BlePressWriter::start() {
    launch([this] { run(); });
}

void BlePressWriter::run() {
    const QString name = QStringLiteral("bench-ble-writer");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress(), name);
        pace([&](std::size_t i, const PressPlan::Press& press) {
            noteWritten(i); // the press leaves the receiver
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.bluez"), QStringLiteral("/"), QStringLiteral("org.bluez.Mock"),
                QStringLiteral("SendValue"));
            call.setArguments({address_, press.line});
            // The call blocks until the mock replies, so a slow answer holds up the next press; a
            // failed call still gets an answer time.
            if (bus.call(call).type() != QDBusMessage::ReplyMessage)
                noteFailure();
            answeredAt_[i].store(monotonicNs());
        });
    }
    // The block above has released its connection object by now, so the name can be closed and
    // taken again by the next writer.
    QDBusConnection::disconnectFromBus(name);
}

namespace {
/** Notes the arrival of every announcement of the characteristic, in order. */
class Arrivals : public QObject {
    Q_OBJECT
public:
    Arrivals(std::vector<std::atomic<std::int64_t>>& at, std::atomic<std::size_t>& seen)
        : at_(at)
        , seen_(seen) {}
public slots:
    void changed(const QString&, const QVariantMap& properties, const QStringList&) {
        const std::int64_t now = monotonicNs();
        if (!properties.contains(QStringLiteral("Value")))
            return;
        const std::size_t i = seen_.load();
        if (i < at_.size())
            at_[i].store(now);
        // Raised after the time is stored, so a reader that sees the count finds the time too.
        // Announcements beyond the expected number are counted but not timed.
        seen_.store(i + 1);
    }

private:
    std::vector<std::atomic<std::int64_t>>& at_;
    std::atomic<std::size_t>& seen_;
};
} // namespace

BleListener::BleListener(std::size_t expected)
    : arrivedAt_(expected) {}

BleListener::~BleListener() {
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

QString BleListener::start(const QString& address) {
    std::promise<QString> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, address, &ready] {
        const QString name = QStringLiteral("bench-ble-listener");
        {
            QDBusConnection bus = QDBusConnection::connectToBus(busAddress(), name);
            // Created on this thread, so that its slot runs here, from the event loop below.
            Arrivals arrivals(arrivedAt_, seen_);
            const bool listening = bus.connect(QStringLiteral("org.bluez"), charPath(address),
                                               QStringLiteral("org.freedesktop.DBus.Properties"),
                                               QStringLiteral("PropertiesChanged"), &arrivals,
                                               SLOT(changed(QString, QVariantMap, QStringList)));
            // Subscribed as the console would be, so the mock announces every change.
            const QDBusMessage subscribed = bus.call(QDBusMessage::createMethodCall(
                QStringLiteral("org.bluez"), charPath(address),
                QStringLiteral("org.bluez.GattCharacteristic1"), QStringLiteral("StartNotify")));
            // Lets start() return, with the failed signal connection reported ahead of a refused
            // StartNotify.
            ready.set_value(!listening ? bus.lastError().message()
                            : subscribed.type() != QDBusMessage::ReplyMessage
                                ? subscribed.errorMessage()
                                : QString());
            QEventLoop loop;
            QTimer poll; // the stop request is looked at between announcements
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (stop_.load())
                    loop.quit();
            });
            poll.start(50);
            if (listening)
                loop.exec();
        }
        QDBusConnection::disconnectFromBus(name);
    });
    return started.get();
}

#include "ble_press_writer.moc"
