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

SerialFault SerialFault::fromLastError() {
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
    if (sp_new_event_set(&raw) != SP_OK) {
        deliverFailure(SerialFault::fromLastError());
        return;
    }
    const EventSet events(raw);
    if (sp_add_port_events(raw, port_, sp_event(SP_EVENT_RX_READY | SP_EVENT_ERROR)) != SP_OK) {
        deliverFailure(SerialFault::fromLastError());
        return;
    }
    while (!stop_) {
        if (sp_wait(raw, waitStepMs) != SP_OK) {
            deliverFailure(SerialFault::fromLastError());
            return;
        }
        if (stop_ || !readWaiting())
            return;
    }
}

bool SerialReader::readWaiting() {
    const int waiting = sp_input_waiting(port_);
    if (waiting < 0) {
        deliverFailure(SerialFault::fromLastError());
        return false;
    }
    if (waiting == 0)
        return true;
    QByteArray bytes(std::min(waiting, maxChunkBytes), Qt::Uninitialized);
    const int read = sp_nonblocking_read(port_, bytes.data(), size_t(bytes.size()));
    if (read < 0) {
        deliverFailure(SerialFault::fromLastError());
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
