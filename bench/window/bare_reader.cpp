// SPDX-License-Identifier: MIT
#include "bare_reader.h"

#include "press_writer.h"

#include <libserialport.h>

// Full size from the start, so the vector does not move while the thread writes to it.
BareReader::BareReader(std::size_t expectedLines)
    : arrivedAt_(expectedLines, 0) {}

BareReader::~BareReader() {
    stop();
}

QString BareReader::start(const QString& portName) {
    if (sp_get_port_by_name(portName.toLocal8Bit().constData(), &port_) != SP_OK)
        return QStringLiteral("libserialport does not know %1").arg(portName);
    if (sp_open(port_, SP_MODE_READ_WRITE) != SP_OK) {
        const QString why = QString::fromLocal8Bit(sp_last_error_message());
        return QStringLiteral("cannot open %1: %2").arg(portName, why);
    }
    sp_set_baudrate(port_, 9600);
    sp_set_bits(port_, 8);
    sp_set_stopbits(port_, 1);
    sp_set_parity(port_, SP_PARITY_NONE);
    // Started last, when the port is open and configured.
    thread_ = std::thread([this] { run(); });
    return {};
}

void BareReader::stop() {
    // Flag, join, close: the thread uses the port until it ends. A second call finds nothing left
    // to do.
    stopping_.store(true);
    if (thread_.joinable())
        thread_.join();
    if (port_) {
        sp_close(port_);
        sp_free_port(port_);
        port_ = nullptr;
    }
}

void BareReader::run() {
    char buffer[256];
    while (!stopping_.load()) {
        // Returns 0 after 100 ms of silence, so the stop flag is seen soon.
        const sp_return got = sp_blocking_read_next(port_, buffer, sizeof buffer, 100);
        if (got < 0)
            return;
        const std::int64_t now = monotonicNs();
        for (int i = 0; i < got; ++i) {
            const std::size_t line = seen_.load();
            if (buffer[i] == '\n' && line < arrivedAt_.size()) {
                arrivedAt_[line] = now;
                // Raised after the time is stored, so lines below linesSeen() have theirs. Lines
                // beyond the expected number are ignored.
                seen_.store(line + 1);
            }
        }
    }
}
