// SPDX-License-Identifier: MIT
// venue-flood: an intruder on the venue's broker, with an ordinary console login, sending as
// fast as the rate asks. A tool of bench-endurance --hostile, not a benchmark of its own.
//
//   venue-flood HOST PORT USER PASSWORD_FILE VENUE VICTIM RATE SECONDS FIRST_CODE CODES
//
// Every message is one the README's ACL lets any console login write, in turn:
//   calls/<user>/<id>    a well-formed open call under its own name (retained) for one of the
//                        victim's tables (codes FIRST_CODE .. FIRST_CODE + CODES - 1)
//   renew/<victim>/<id>/<user>  a press to count, for a call the victim does not hold
//   close/<victim>/<id>/<user>  a close, for a call the victim does not hold
// It listens to those topics itself: what the broker hands back shows the rate it really took.
// On standard output, one figures line: messages handed to the client library, written to the
// socket, heard back from the broker, and the seconds of sending. The password is read from a
// file, never taken on the command line.
#include "figures_line.h"

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string venue;
    std::string victim;
    double rate = 0;
    double seconds = 0;
    int firstCode = 1;
    int codes = 1;
};

struct Counters {
    std::atomic<long> written{0};
    std::atomic<long> heard{0};
    std::atomic<int> connected{-1}; // the CONNACK's code; -1 until it comes
};

bool readOptions(int argc, char** argv, Options& options) {
    if (argc != 11)
        return false;
    options.host = argv[1];
    options.port = std::atoi(argv[2]);
    std::ifstream file(argv[4]);
    if (!std::getline(file, options.password))
        return false;
    options.user = argv[3];
    options.venue = argv[5];
    options.victim = argv[6];
    options.rate = std::atof(argv[7]);
    options.seconds = std::atof(argv[8]);
    options.firstCode = std::atoi(argv[9]);
    options.codes = std::atoi(argv[10]);
    return options.port > 0 && options.rate > 0 && options.seconds > 0 && options.codes > 0;
}

/** Today's local date and the time now, to the second: the calls' stamp without its fraction. */
std::string stampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

/** Message `n` of the flood: its topic, payload and whether the broker is to keep it. */
struct Message {
    std::string topic;
    std::string payload;
    bool retain = false;
};

Message messageOf(const Options& options, const std::string& stamp, long n) {
    const std::string code = std::to_string(options.firstCode + int(n % options.codes));
    // A fraction of nine digits makes every call's id its own.
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%09ld", n % 1000000000L);
    const std::string time = stamp + fraction;
    const std::string id = code + "-1000-" + digitsOf(time);
    const std::string root = options.venue + "/";
    switch (n % 3) {
    case 0:
        return {root + "calls/" + options.user + "/" + id,
                R"({"code":")" + code + R"(","key":"1000","table":"Masa )" + code +
                    R"(","request":"Servis","time":")" + time +
                    R"(","count":1,"late":0,"heardBy":")" + options.user + R"(","v":1})",
                true};
    case 1:
        return {root + "renew/" + options.victim + "/" + id + "/" + options.user,
                R"({"by":")" + options.user + R"(","presses":1,"press":"f)" + std::to_string(n) +
                    R"(","carried":false,"v":1})",
                false};
    default:
        return {root + "close/" + options.victim + "/" + id + "/" + options.user,
                R"({"by":")" + options.user + R"(","v":1})", false};
    }
}

void onConnect(mosquitto*, void* data, int code) {
    static_cast<Counters*>(data)->connected = code;
}

void onPublish(mosquitto*, void* data, int) {
    ++static_cast<Counters*>(data)->written;
}

void onMessage(mosquitto*, void* data, const mosquitto_message* message) {
    if (!message->retain)
        ++static_cast<Counters*>(data)->heard;
}

/** Connects and subscribes to its own topics; "" or why not. */
std::string connect(mosquitto* client, const Options& options, Counters& counters) {
    mosquitto_username_pw_set(client, options.user.c_str(), options.password.c_str());
    if (mosquitto_connect(client, options.host.c_str(), options.port, 30) != MOSQ_ERR_SUCCESS)
        return "cannot reach the broker";
    if (mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS)
        return "no network thread";
    for (const auto deadline = Clock::now() + std::chrono::seconds(10);
         counters.connected < 0 && Clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (counters.connected != 0)
        return "the broker refused the login";
    const std::string root = options.venue + "/";
    for (const std::string& topic :
         {root + "calls/" + options.user + "/+", root + "renew/" + options.victim + "/+/+",
          root + "close/" + options.victim + "/+/+"})
        if (mosquitto_subscribe(client, nullptr, topic.c_str(), 0) != MOSQ_ERR_SUCCESS)
            return "cannot subscribe to " + topic;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the SUBACKs
    return {};
}

/**
 * Sends at the rate, in steps of a millisecond. No more than `queued` messages wait in the
 * library at a time: when the broker takes less than the rate, the figures show it, rather than
 * a queue in this process that grows without end.
 */
long flood(mosquitto* client, const Options& options, const Counters& counters, double& seconds) {
    constexpr long queued = 2000;
    const std::string stamp = stampNow();
    const auto begin = Clock::now();
    const auto end = begin + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(options.seconds));
    long published = 0;
    for (auto now = begin; now < end; now = Clock::now()) {
        const double due = options.rate * std::chrono::duration<double>(now - begin).count();
        while (double(published) < due && published - counters.written < queued) {
            const Message message = messageOf(options, stamp, published);
            if (mosquitto_publish(client, nullptr, message.topic.c_str(),
                                  int(message.payload.size()), message.payload.data(), 0,
                                  message.retain) != MOSQ_ERR_SUCCESS)
                break;
            ++published;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return published;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: venue-flood HOST PORT USER PASSWORD_FILE VENUE VICTIM RATE "
                             "SECONDS FIRST_CODE CODES\n");
        return 2;
    }
    mosquitto_lib_init();
    Counters counters;
    mosquitto* client = mosquitto_new(nullptr, true, &counters);
    if (!client) {
        std::fprintf(stderr, "venue-flood: no client\n");
        return 1;
    }
    mosquitto_connect_callback_set(client, onConnect);
    mosquitto_publish_callback_set(client, onPublish);
    mosquitto_message_callback_set(client, onMessage);
    if (const std::string error = connect(client, options, counters); !error.empty()) {
        std::fprintf(stderr, "venue-flood: %s\n", error.c_str());
        return 1;
    }
    double seconds = 0;
    const long published = flood(client, options, counters, seconds);
    // What is still on its way is written and heard back within a moment.
    for (const auto deadline = Clock::now() + std::chrono::seconds(3);
         counters.heard < published && Clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    printFigures("flood-figures",
                 {double(published), double(counters.written), double(counters.heard), seconds});
    mosquitto_disconnect(client);
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    mosquitto_lib_cleanup();
    return 0;
}
