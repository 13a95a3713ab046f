// SPDX-License-Identifier: MIT
#include "serial_link_start.h"

#include "core/registry.h"
#include "receiver/lib_serialport_manager_controller.h"

#include <QCoreApplication>

// Builds the engine first, since the link is made from its ports and the engine itself, then the
// receiver, then the link. The registry owns the link and `link` only points to it. When plugging
// in fails, engine and receiver are already set.
QString startEngineAndSerialLink(std::unique_ptr<EngineFixture>& engine,
                                 std::unique_ptr<FakeReceiver>& receiver,
                                 LibSerialportManagerController*& link) {
    engine = std::make_unique<EngineFixture>();
    engine->start();
    QCoreApplication::processEvents(); // the settings load that start-up posts
    receiver = std::make_unique<FakeReceiver>();
    if (QString error = receiver->plugIn(); !error.isEmpty())
        return error;
    link = &Registry::instance().put(
        std::make_unique<LibSerialportManagerController>(engine->graph().ports, engine->engine()));
    return {};
}
