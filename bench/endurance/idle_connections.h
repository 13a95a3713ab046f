// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <thread>
#include <vector>

/**
 * IdleConnections: `count` TCP connections to a port on 127.0.0.1, from a thread of their own,
 * each of which sends half a request head and then nothing. A connection the server closes is
 * opened again, as someone who means to keep the server busy would: the server has to cope with
 * `count` of them for as long as they are held. The process needs descriptors for all of them.
 */
class IdleConnections {
public:
    struct Figures {
        int held = 0;           // with their half request sent, when they were let go
        int closedByServer = 0; // over the whole time
        int failedConnects = 0; // refused, or not accepted within 2 s
    };

    IdleConnections(int port, int count);
    ~IdleConnections();
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    void start();
    /** Closes them all; the figures of the whole time. */
    Figures stop();

private:
    struct Connection;
    void run();
    void open(Connection& connection);
    void step(std::vector<Connection>& connections);

    int port_;
    int count_;
    std::atomic<bool> stopping_{false};
    Figures figures_;
    std::thread thread_;
};
