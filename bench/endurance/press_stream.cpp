// SPDX-License-Identifier: MIT
#include "press_stream.h"

#include "fake_receiver.h"
#include "rig_session.h"

// Writes press lines to the receiver on a fixed timetable from one thread, while another may read
// the counters and the send times below callPressesSent(). The times get all their slots up front,
// 96 * 600 + 16 = 57616 by default, so they do not move under a reader. The receiver has to
// outlive the thread.
PressStream::PressStream(const Plan& plan)
    : plan_(plan)
    , times_(std::size_t(plan.perSecond * double(plan.length.count())) + 16) {}

PressStream::~PressStream() {
    join();
}

void PressStream::start(FakeReceiver& receiver) {
    thread_ = std::thread([this, &receiver] { run(receiver); });
}

void PressStream::join() {
    if (thread_.joinable())
        thread_.join();
}

void PressStream::run(FakeReceiver& receiver) {
    static const char* const keys[] = {"1000", "0100", "0010", "0001"};
    const auto begin = Clock::now();
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / plan_.perSecond));
    auto nextBulk = begin + plan_.bulkEvery;
    auto next = begin;
    for (int press = 0; next < begin + plan_.length; ++press, next += step) {
        std::this_thread::sleep_until(next);
        QByteArray line;
        const bool bulk = Clock::now() >= nextBulk;
        if (bulk) {
            nextBulk += plan_.bulkEvery;
            line = pressLine(plan_.bulkCancelCode, "1000");
        } else {
            // A failed write leaves sent_ as it was, so the next call press reuses this number.
            // With 200 transmitters, call 450 gives code 51 and, as 450 / 200 = 2, key 0010.
            const int call = sent_;
            line = pressLine(plan_.firstCode + call % plan_.transmitters,
                             keys[(call / plan_.transmitters) % 4]);
            // Stored before sent_ rises, so a counted press has its time.
            times_[std::size_t(call)] = Clock::now();
        }
        if (!receiver.write(line))
            ++failures_;
        else if (bulk)
            ++bulkCancels_;
        else
            ++sent_;
    }
    finished_ = true;
}

QStringList buttonDefinitions(const PressStream::Plan& plan) {
    QStringList statements;
    for (int code = plan.firstCode; code < plan.firstCode + plan.transmitters; ++code)
        statements << QStringLiteral("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, "
                                     "button_c, button_d, butontip) VALUES ('%1', 'Masa %1', "
                                     "'Servis', 'Hesap', 'Çağrı', 'Su', '')")
                          .arg(code);
    statements << QStringLiteral("INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) "
                                 "VALUES ('%1', 'Kasa', '1000')")
                      .arg(plan.bulkCancelCode);
    return statements;
}
