// SPDX-License-Identifier: MIT
#include "serial_link_start.h"

#include <QCoreApplication>

QString startEngineAndSerialLink(std::unique_ptr<EngineFixture>& engine,
                                 std::unique_ptr<FakeReceiver>& receiver,
                                 std::unique_ptr<Running<LibSerialportManagerController>>& link) {
    engine = std::make_unique<EngineFixture>();
    engine->start();
    QCoreApplication::processEvents(); // the settings load that start-up posts
    receiver = std::make_unique<FakeReceiver>();
    if (QString error = receiver->plugIn(); !error.isEmpty())
        return error;
    link = std::make_unique<Running<LibSerialportManagerController>>(engine->graph().ports,
                                                                     engine->engine());
    return {};
}
