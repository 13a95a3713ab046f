// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** A serial port or Bluetooth LE device offered for selection; never changed once made. */
class ReceiverDevice {
public:
    ReceiverDevice(QString deviceName, QString deviceId)
        : deviceName_(std::move(deviceName))
        , deviceId_(std::move(deviceId)) {}

    const QString& deviceName() const { return deviceName_; }
    const QString& deviceId() const { return deviceId_; }
    QString toString() const {
        return QStringLiteral("Device Name: ") + deviceName_ + QStringLiteral(", Device ID: ") +
               deviceId_;
    }
    bool operator==(const ReceiverDevice&) const = default;

private:
    QString deviceName_;
    QString deviceId_;
};
