// SPDX-License-Identifier: MIT
#pragma once

#include "receiver/ble_client.h"

#include <QSet>
#include <QStringList>

#include <deque>
#include <utility>

/**
 * FakeBleClient: a scripted BleClient. Every request is written to `calls`; connection
 * attempts wait until the test answers them (oldest first), and so do disconnections while
 * `holdDisconnects` is set; discovery answers `services` at once and a subscription succeeds
 * unless its characteristic is in `failing`. The test plays the device through the report
 * helpers.
 */
class FakeBleClient : public BleClient {
public:
    AdapterState adapter = AdapterState::PoweredOn;
    std::vector<BleService> services;
    QSet<QString> failing;
    bool holdDisconnects = false;
    QStringList calls;

    void requestPermissions(Done done) override { done(); }
    void adapterState(std::function<void(AdapterState)> answer) override { answer(adapter); }
    void enableAdapter(Done done) override {
        calls << "enableAdapter";
        adapter = AdapterState::PoweredOn;
        done();
    }
    void startScan() override { calls << "startScan"; }
    void stopScan() override { calls << "stopScan"; }
    void connect(const QString& deviceId, std::function<void(Result<bool>)> answer) override {
        calls << "connect " + deviceId;
        connects.emplace_back(std::move(answer));
    }
    void discoverServices(const QString& deviceId,
                          std::function<void(Result<std::vector<BleService>>)> answer) override {
        calls << "discover " + deviceId;
        answer(services);
    }
    void setNotifiable(const QString&, const QString& serviceId, const QString& characteristicId,
                       Subscription kind, std::function<void(Status)> answer) override {
        calls << (kind == Subscription::Notification ? "notify " : "indicate ") + serviceId + "/" +
                     characteristicId;
        answer(failing.contains(characteristicId) ? Status::failure("refused " + characteristicId)
                                                  : Status());
    }
    void disconnect(const QString& deviceId, Done done) override {
        calls << "disconnect " + deviceId;
        if (holdDisconnects)
            disconnects.push_back(std::move(done));
        else
            done();
    }

    /** Answers the oldest waiting connection attempt. */
    void answerConnect(const Result<bool>& answer) {
        auto next = std::move(connects.front());
        connects.pop_front();
        next(answer);
    }
    /** Lets the oldest held disconnection finish. */
    void finishDisconnect() {
        auto next = std::move(disconnects.front());
        disconnects.pop_front();
        next();
    }
    void advertise(const QString& deviceId, const QString& name, int rssi = 0,
                   bool advertisesService = false) {
        reportScanResult({deviceId, name, rssi, advertisesService});
    }
    void notifyValue(const QString& deviceId, const QByteArray& value) {
        reportValue(deviceId, "char", value);
    }
    void reportLink(const QString& deviceId, bool connected) {
        reportConnection(deviceId, connected);
    }
    /** The calls made since the last take, and forgets them. */
    QStringList takeCalls() { return std::exchange(calls, {}); }

    std::deque<std::function<void(Result<bool>)>> connects;
    std::deque<Done> disconnects;
};
