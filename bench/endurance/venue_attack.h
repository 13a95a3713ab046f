// SPDX-License-Identifier: MIT
#pragma once

#include "hostile_figures.h"
#include "idle_connections.h"
#include "press_stream.h"

#include <QProcess>

class MosquittoBroker;

/**
 * VenueAttack: the idle connections to the phones' page and the intruder's flood of the broker
 * (venue-flood, a process of its own), for the attack's time.
 */
class VenueAttack {
public:
    VenueAttack(const MosquittoBroker& broker, quint16 phonePort, const HostilePlan& hostile,
                const PressStream::Plan& presses);

    /** Starts both; a rate of 0 leaves the flood out (to tell its cost from the connections'). */
    QString start();
    IdleConnections::Figures stopIdle() { return idle_.stop(); }
    /** Waits for the flood's figures; "" or why there are none. */
    QString finish(FloodFigures& figures);

private:
    /** The intruder's calls name this console's tables, or as many that no receiver here hears. */
    int floodFirstCode() const;

    const MosquittoBroker& broker_;
    const HostilePlan& hostile_;
    const PressStream::Plan& presses_;
    IdleConnections idle_;
    QProcess flood_;
};
