// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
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

/** Whether `port` holds a valid handle (a descriptor above zero on POSIX). */
bool serialPortIsOpen(sp_port* port);

/** Closes a port that is still open, then frees it; closing failures are not reported. */
struct SerialPortCloser {
    void operator()(sp_port* port) const;
};
using SerialPortPtr = std::unique_ptr<sp_port, SerialPortCloser>;

/**
 * SerialReader: waits for input on an open port in a thread of its own (500 ms steps, so
 * that a stop request is seen within one step), reads what is waiting without blocking and
 * delivers each chunk and the first failure to the thread that made the reader, as queued
 * calls. The thread touches nothing but the port.
 *
 * The reader owns the port. close() returns at once: the thread ends within one wait step,
 * and only then is the port closed and freed (on the reader's own thread) and released()
 * emitted, so the port is never closed under a wait. Until then holding() names this reader
 * for the port, and a new opening of the same port must wait for released(). Nothing is
 * delivered after close(). Everything but the thread runs on the thread that made the reader.
 */
class SerialReader : public QObject {
    Q_OBJECT
public:
    static constexpr int waitStepMs = 500;

    explicit SerialReader(SerialPortPtr port);
    /** Waits for the thread when it still runs (only when destroyed before release). */
    ~SerialReader() override;

    /** Starts the reading thread; may throw std::system_error when no thread can be made. */
    void start();
    /** Asks the thread to stop and returns at once; harmless when repeated. */
    void close();
    /** close(), and the reader deletes itself once it has released the port. */
    static void retire(std::unique_ptr<SerialReader> reader);

    sp_port* port() const { return port_.get(); }
    /** The closed reader that still holds the port of this name, or none. */
    static SerialReader* holding(const QString& portName);

signals:
    void chunkReceived(const QByteArray& bytes);
    void failed(const SerialFault& fault);
    /** The port is closed and freed; `closeError` is empty unless closing it failed. */
    void released(const QString& closeError);

private:
    void run();
    bool readWaiting();
    void deliverFailure(const SerialFault& fault);
    void threadEnded();
    void releasePort();

    SerialPortPtr port_;
    QString portName_;
    std::atomic<bool> stop_{false};
    bool threadRunning_ = false; // on the reader's own thread: started, its end not yet seen
    bool released_ = false;
    std::thread thread_;
};
