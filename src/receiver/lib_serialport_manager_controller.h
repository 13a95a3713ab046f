// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "receiver/serial_reader.h"
#include "records/decoded_signal.h"
#include "records/press_sink.h"

#include <QString>

#include <memory>

class PortManagerController;
class QTimer;
class SerialLineDecoder;
struct sp_port;

/**
 * LibSerialportManagerController: the serial receiver link. Lists the serial ports into
 * PortManagerController, opens the chosen one (9600 baud, 8 data bits, 1 stop bit, no
 * parity), reads it through a SerialReader and hands every decoded line to the call engine.
 * A 2-second port check closes the link when the port has gone and opens it again when it
 * comes back. Everything here runs on the GUI thread; only the reader waits elsewhere.
 * Failures are console lines and end in "no port" with isConnected off. Closing never
 * waits for the reader: it lets go of the port within one wait step, and an opening of the
 * same port meanwhile (from this link or the next one) waits until it has.
 */
class LibSerialportManagerController : public Controller {
public:
    static constexpr int portCheckIntervalMs = 2000;

    /** Lists into and follows `portManager`; hands every press to `presses`. */
    LibSerialportManagerController(PortManagerController& portManager, PressSink& presses);
    ~LibSerialportManagerController() override;

    void onInit() override;
    void onClose() override;

    void listAvailablePorts();
    void startPortCheck();
    void startListeningToPort(const QString& name);
    void handleError(const SerialFault& error);
    void sendPing();

    /** Whether a port is open now (its handle is valid). */
    bool isPortOpen() const;

private:
    void checkPort();
    void onSelectedPort(const QString& value);
    void openPort(const QString& name);
    void openWhenReleased(SerialReader* holder, const QString& name);
    void configurePort();
    void listenToReader();
    void failToStart(const SerialFault& error);
    void handleSignal(const DecodedSignal& signal);
    void _closePort();

    PortManagerController& portManager;
    PressSink& presses;
    /** The open port; the reader takes it over once it starts. */
    sp_port* port() const;

    SerialPortPtr serialPort;
    std::unique_ptr<SerialReader> portReader;
    QMetaObject::Connection pendingOpen; // an opening that waits for an old reader's release
    std::shared_ptr<SerialLineDecoder> lineDecoder; // holds this opening's line buffer
    std::unique_ptr<QTimer> portCheckTimer;
    Subscription selectedPortSubscription;
};
