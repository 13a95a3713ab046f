// SPDX-License-Identifier: MIT
#include "receiver/serial_reader.h"

#include <libserialport.h>

#include <algorithm>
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

SerialReader::SerialReader(sp_port* port)
    : port_(port) {}

SerialReader::~SerialReader() {
    close();
}

void SerialReader::start() {
    thread_ = std::thread([this] { run(); });
}

void SerialReader::close() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SerialReader::run() {
    sp_event_set* raw = nullptr;
    if (const sp_return result = sp_new_event_set(&raw); result != SP_OK) {
        deliverFailure(SerialFault::fromResult(result));
        return;
    }
    const EventSet events(raw);
    const auto wanted = sp_event(SP_EVENT_RX_READY | SP_EVENT_ERROR);
    if (const sp_return result = sp_add_port_events(raw, port_, wanted); result != SP_OK) {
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
    const int waiting = sp_input_waiting(port_);
    if (waiting < 0) {
        deliverFailure(SerialFault::fromResult(waiting));
        return false;
    }
    if (waiting == 0)
        return true;
    QByteArray bytes(std::min(waiting, maxChunkBytes), Qt::Uninitialized);
    const int read = sp_nonblocking_read(port_, bytes.data(), size_t(bytes.size()));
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
