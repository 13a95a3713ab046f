// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

struct sp_port;

/** A failure of the serial link, by where it came from (the console line names the kind). */
struct SerialFault {
    enum class Kind { Library, General, Unknown };
    Kind kind = Kind::Unknown;
    QString text;

    /**
     * The failure of a libserialport call that returned `result` (below zero). Only a failed
     * system call (SP_ERR_FAIL) leaves a system error to report, with its message and code;
     * that message is only valid in the thread whose call failed, so this must be called
     * there, right after the failure.
     */
    static SerialFault fromResult(int result);
};

/**
 * SerialReader: waits for input on an open port in a thread of its own (500 ms steps, so
 * that a stop request is seen within one step), reads what is waiting without blocking and
 * delivers each chunk and the first failure to the thread that made the reader, as queued
 * calls. It touches nothing but the port; the port must stay open until close() returns.
 * Nothing is delivered after close(): deliveries still queued die with the reader.
 */
class SerialReader : public QObject {
    Q_OBJECT
public:
    static constexpr int waitStepMs = 500;

    explicit SerialReader(sp_port* port);
    ~SerialReader() override;

    /** Starts the reading thread; may throw std::system_error when no thread can be made. */
    void start();
    /** Stops and joins the reading thread; harmless when repeated. */
    void close();

signals:
    void chunkReceived(const QByteArray& bytes);
    void failed(const SerialFault& fault);

private:
    void run();
    bool readWaiting();
    void deliverFailure(const SerialFault& fault);

    sp_port* port_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
