// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "receiver/device_model.h"
#include "receiver/received_press.h"
#include "records/decoded_signal.h"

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

    /** The decoded signal of a received number; the empty signal when it cannot be decoded. */
    static DecodedSignal decode(qint64 number);
    /** decode() as the map the call engine takes: btntam, b_binary, decimal, tus, or empty. */
    static QVariantMap usbGetJson(qint64 number);
    /** The number in base 2 ("-" before a negative one). */
    static QString btnBnO(qint64 number);
    /** btnBnO without its last five characters; none when it has fewer than five. */
    static std::optional<QString> btnBn(qint64 number);
    /** A signal map as compact JSON with the keys in their fixed order; "{}" when empty. */
    static QString signalJson(const QVariantMap& signal);

    /**
     * Publishes a press: keeps the signal as a value and puts its JSON text into `receivedData`
     * (whose watchers run inside), so readers need not parse what the link wrote.
     */
    void publishSignal(const DecodedSignal& signal);
    /** The published signal while `receivedData` still holds its text; none otherwise. */
    std::optional<DecodedSignal> receivedSignal() const;
    /** What `receivedData` holds now, for the pages that learn transmitters from it. */
    ReceivedPress receivedPress() const;

    void updatePortStatus(bool connected);
    void updateAvailablePorts(std::vector<DeviceModel> ports);
    void updateReceivedData();

    void startPingPong();
    void stopPingPong();
    void sendPing();
    bool isPinging() const;

private:
    /** `binary` (a btnBnO text) without its last five characters, as btnBn. */
    static std::optional<QString> buttonBits(const QString& binary);

    std::unique_ptr<QTimer> pingTimer;
    DecodedSignal publishedSignal_;
    QString publishedJson_; // the text it was published as; "" before the first
};
