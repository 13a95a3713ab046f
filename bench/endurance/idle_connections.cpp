// SPDX-License-Identifier: MIT
#include "idle_connections.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The start of a request whose head never ends.
constexpr char halfRequest[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: idle\r\n";

} // namespace

struct IdleConnections::Connection {
    int fd = -1;
    bool sent = false;
    Clock::time_point since;
};

IdleConnections::IdleConnections(int port, int count)
    : port_(port)
    , count_(count) {}

IdleConnections::~IdleConnections() {
    stop();
}

void IdleConnections::start() {
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

IdleConnections::Figures IdleConnections::stop() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    return figures_;
}

void IdleConnections::open(Connection& connection) {
    connection.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    connection.sent = false;
    connection.since = Clock::now();
    if (connection.fd < 0) {
        ++figures_.failedConnects;
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0 &&
        errno != EINPROGRESS) {
        ::close(connection.fd);
        connection.fd = -1;
        ++figures_.failedConnects;
    }
}

/** One look at every connection: finish connecting, send the half request, notice closes. */
void IdleConnections::step(std::vector<Connection>& connections) {
    std::vector<pollfd> looks;
    looks.reserve(connections.size());
    for (Connection& connection : connections) {
        if (connection.fd < 0)
            open(connection);
        looks.push_back({connection.fd, short(connection.sent ? POLLIN : POLLOUT), 0});
    }
    ::poll(looks.data(), nfds_t(looks.size()), 50);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        Connection& connection = connections[i];
        if (connection.fd < 0)
            continue;
        const short events = looks[i].revents;
        bool drop = false;
        if (!connection.sent && (events & POLLOUT) && !(events & (POLLERR | POLLHUP))) {
            connection.sent =
                ::send(connection.fd, halfRequest, sizeof halfRequest - 1, MSG_NOSIGNAL) > 0;
            drop = !connection.sent;
        } else if (!connection.sent &&
                   (events || Clock::now() - connection.since > std::chrono::seconds(2))) {
            ++figures_.failedConnects;
            drop = true;
        } else if (connection.sent && events) {
            char answer[512];
            drop = ::recv(connection.fd, answer, sizeof answer, 0) <= 0 || (events & POLLHUP);
            figures_.closedByServer += drop ? 1 : 0;
        }
        if (drop) {
            ::close(connection.fd);
            connection.fd = -1;
        }
    }
}

void IdleConnections::run() {
    std::vector<Connection> connections(static_cast<std::size_t>(count_));
    while (!stopping_)
        step(connections);
    figures_.held = 0;
    for (Connection& connection : connections) {
        figures_.held += (connection.fd >= 0 && connection.sent) ? 1 : 0;
        if (connection.fd >= 0)
            ::close(connection.fd);
    }
}
