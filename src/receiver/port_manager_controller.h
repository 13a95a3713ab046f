// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "receiver/device_model.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class QTimer;

/**
 * PortManagerController: the receiver link's shared state (ports offered, the chosen one,
 * whether the link is up, the last signal) and the decoding of a received number into a
 * button code and key pattern. It also owns the serial link's 5-second ping timer.
 */
class PortManagerController : public Controller {
public:
    PortManagerController();
    ~PortManagerController() override;

    ObservableList<DeviceModel> availablePorts;
    Observable<QString> selectedPort{QString()};
    Observable<bool> isConnected{false};
    Observable<QString> receivedData{QString()};

    /** The decoded signal: btntam, b_binary, decimal, tus; the empty map when undecodable. */
    static QVariantMap usbGetJson(qint64 number);
    /** The number in base 2 ("-" before a negative one). */
    static QString btnBnO(qint64 number);
    /** btnBnO without its last five characters; none when it has fewer than five. */
    static std::optional<QString> btnBn(qint64 number);
    /** The signal as compact JSON with the keys in their fixed order; "{}" when empty. */
    static QString signalJson(const QVariantMap& signal);

    void updatePortStatus(bool connected);
    void updateAvailablePorts(std::vector<DeviceModel> ports);
    void updateReceivedData();

    void startPingPong();
    void stopPingPong();
    void sendPing();
    bool isPinging() const;

private:
    std::unique_ptr<QTimer> pingTimer;
};
