// SPDX-License-Identifier: MIT
#include "receiver/serial_reader.h"

#include <QHash>

#include <libserialport.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {
// A chunk is at most this large; more waiting bytes are read in the next step without waiting.
constexpr int maxChunkBytes = 64 * 1024;

struct EventSetDeleter {
    void operator()(sp_event_set* set) const { sp_free_event_set(set); }
};
using EventSet = std::unique_ptr<sp_event_set, EventSetDeleter>;
} // namespace

SerialFault SerialFault::fromResult(int result) {
    // The other results come from the library's own checks and leave the system error as it
    // was before the call, which would describe something else ("Success", say).
    switch (result) {
    case SP_ERR_ARG:
        return {Kind::Library, QStringLiteral("Invalid argument, SP_ERR_ARG")};
    case SP_ERR_MEM:
        return {Kind::Library, QStringLiteral("Out of memory, SP_ERR_MEM")};
    case SP_ERR_SUPP:
        return {Kind::Library, QStringLiteral("Not supported, SP_ERR_SUPP")};
    default:
        break;
    }
    char* message = sp_last_error_message();
    const QString text = QString::fromLocal8Bit(message).trimmed() + QStringLiteral(", errno = ") +
                         QString::number(sp_last_error_code());
    sp_free_error_message(message);
    return {Kind::Library, text};
}

namespace {
/** The closed readers that still hold their port, by port name; used on the GUI thread only. */
QHash<QString, SerialReader*>& holders() {
    static QHash<QString, SerialReader*> byName;
    return byName;
}
} // namespace

bool serialPortIsOpen(sp_port* port) {
    if (!port)
        return false;
#ifdef _WIN32
    void* handle = nullptr;
    return sp_get_port_handle(port, &handle) == SP_OK && handle != nullptr &&
           handle != reinterpret_cast<void*>(std::intptr_t(-1));
#else
    int fd = -1;
    return sp_get_port_handle(port, &fd) == SP_OK && fd > 0;
#endif
}

void SerialPortCloser::operator()(sp_port* port) const {
    if (serialPortIsOpen(port))
        sp_close(port);
    sp_free_port(port);
}

SerialReader::SerialReader(SerialPortPtr port)
    : port_(std::move(port))
    , portName_(port_ ? QString::fromUtf8(sp_get_port_name(port_.get())) : QString()) {}

SerialReader::~SerialReader() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (holders().value(portName_) == this)
        holders().remove(portName_);
}

void SerialReader::start() {
    thread_ = std::thread([this] {
        run();
        // Queued behind every delivery of the thread, so the port outlives them all.
        QMetaObject::invokeMethod(
            this, [this] { threadEnded(); }, Qt::QueuedConnection);
    });
    threadRunning_ = true;
}

void SerialReader::close() {
    if (stop_.exchange(true))
        return;
    if (port_)
        holders().insert(portName_, this);
    // Without a running thread nothing can wait on the port; released() still comes queued,
    // as it does after a thread's end, so callers see one order of events.
    if (!threadRunning_)
        QMetaObject::invokeMethod(
            this, [this] { releasePort(); }, Qt::QueuedConnection);
}

void SerialReader::retire(std::unique_ptr<SerialReader> reader) {
    SerialReader* retired = reader.release();
    if (retired->released_) {
        retired->deleteLater();
        return;
    }
    connect(retired, &SerialReader::released, retired, &QObject::deleteLater);
    retired->close();
}

SerialReader* SerialReader::holding(const QString& portName) {
    return holders().value(portName);
}

void SerialReader::threadEnded() {
    thread_.join();
    threadRunning_ = false;
    if (stop_)
        releasePort();
}

void SerialReader::releasePort() {
    if (released_)
        return;
    released_ = true;
    QString error;
    if (serialPortIsOpen(port_.get())) {
        if (const sp_return closed = sp_close(port_.get()); closed != SP_OK)
            error = SerialFault::fromResult(closed).text;
    }
    port_.reset();
    if (holders().value(portName_) == this)
        holders().remove(portName_);
    emit released(error);
}

void SerialReader::run() {
    sp_event_set* raw = nullptr;
    if (const sp_return result = sp_new_event_set(&raw); result != SP_OK) {
        deliverFailure(SerialFault::fromResult(result));
        return;
    }
    const EventSet events(raw);
    const auto wanted = sp_event(SP_EVENT_RX_READY | SP_EVENT_ERROR);
    if (const sp_return result = sp_add_port_events(raw, port_.get(), wanted); result != SP_OK) {
        deliverFailure(SerialFault::fromResult(result));
        return;
    }
    while (!stop_) {
        if (const sp_return result = sp_wait(raw, waitStepMs); result != SP_OK) {
            deliverFailure(SerialFault::fromResult(result));
            return;
        }
        if (stop_ || !readWaiting())
            return;
    }
}

bool SerialReader::readWaiting() {
    const int waiting = sp_input_waiting(port_.get());
    if (waiting < 0) {
        deliverFailure(SerialFault::fromResult(waiting));
        return false;
    }
    if (waiting == 0)
        return true;
    QByteArray bytes(std::min(waiting, maxChunkBytes), Qt::Uninitialized);
    const int read = sp_nonblocking_read(port_.get(), bytes.data(), size_t(bytes.size()));
    if (read < 0) {
        deliverFailure(SerialFault::fromResult(read));
        return false;
    }
    bytes.truncate(read);
    if (!bytes.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, bytes] {
                if (!stop_)
                    emit chunkReceived(bytes);
            },
            Qt::QueuedConnection);
    return true;
}

void SerialReader::deliverFailure(const SerialFault& fault) {
    QMetaObject::invokeMethod(
        this,
        [this, fault] {
            if (!stop_)
                emit failed(fault);
        },
        Qt::QueuedConnection);
}
