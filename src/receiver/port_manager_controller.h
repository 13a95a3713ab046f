// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "receiver/received_press.h"
#include "receiver/receiver_device.h"
#include "records/decoded_signal.h"

#include <QString>

#include <functional>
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

    ObservableList<ReceiverDevice> availablePorts;
    Observable<QString> selectedPort{QString()};
    Observable<bool> isConnected{false};
    Observable<QString> receivedData{QString()};

    /** The decoded signal of a received number; the empty signal when it cannot be decoded. */
    static DecodedSignal decode(qint64 number);
    /** The number in base 2 ("-" before a negative one). */
    static QString btnBnO(qint64 number);
    /** btnBnO without its last five characters; none when it has fewer than five. */
    static std::optional<QString> btnBn(qint64 number);

    /**
     * Publishes a press: keeps the signal as a value and puts its JSON text, made once from it,
     * into `receivedData` (whose watchers run inside), so readers need not parse what the link
     * wrote. Returns that text.
     */
    QString publishSignal(const DecodedSignal& signal);
    /** The published signal while `receivedData` still holds its text; none otherwise. */
    std::optional<DecodedSignal> receivedSignal() const;
    /**
     * What `receivedData` holds now, for the pages that learn transmitters from it: the value
     * published with the text while the text is still there; text another writer put there is
     * read as it stands.
     */
    ReceivedPress receivedPress() const;
    /** The Bluetooth LE link lost its device: `receivedData` says "Bağlantı koptu". */
    void publishLinkLost();

    void updatePortStatus(bool connected);
    void updateAvailablePorts(std::vector<ReceiverDevice> ports);

    /** Every 5 seconds `ping` runs, until the link goes down or stopPingPong. */
    void startPingPong(std::function<void()> ping = {});
    void stopPingPong();
    void sendPing();
    bool isPinging() const;

private:
    /** `binary` (a btnBnO text) without its last five characters, as btnBn. */
    static std::optional<QString> buttonBits(const QString& binary);

    void publish(const QString& text, std::optional<DecodedSignal> signal, ReceivedPress press);

    std::unique_ptr<QTimer> pingTimer;
    std::function<void()> ping_;
    std::optional<DecodedSignal> publishedSignal_; // none for the link-lost text
    ReceivedPress publishedPress_;
    QString publishedText_; // what `receivedData` was given with them; "" before the first
};
