// SPDX-License-Identifier: MIT
#pragma once

#include "core/running.h"
#include "fake_receiver.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "support/engine_fixture.h"

#include <QString>

#include <memory>

/**
 * How the tests of the serial link in this process start: the engine as start-up starts it (its
 * posted settings load handled), the fake receiver plugged in, and the link registered, on no
 * port yet. "" or why not; `link` is set only when all went well, and must go before `engine`.
 */
QString startEngineAndSerialLink(std::unique_ptr<EngineFixture>& engine,
                                 std::unique_ptr<FakeReceiver>& receiver,
                                 std::unique_ptr<Running<LibSerialportManagerController>>& link);
