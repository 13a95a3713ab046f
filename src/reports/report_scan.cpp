// SPDX-License-Identifier: MIT
#include "reports/report_scan.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// A slice holds the file's read lock while it is read; a press that writes meanwhile waits
// for it. Half a millisecond keeps that wait far inside a frame, and the slices' own cost (a
// statement each) small beside the rows.
constexpr double sliceTargetNs = 5e5;
// A short sleep between slices: the next slice starts on a fresh turn of the processor, so
// on a busy machine the reader is seldom taken off it while it holds the lock (which would
// make a press wait for the reader's next turn).
constexpr std::chrono::microseconds pauseBetweenSlices{100};
constexpr qint64 firstSliceIds = 1024;
constexpr qint64 fewestSliceIds = 64;
constexpr qint64 mostSliceIds = 1 << 16;

/** The next slice's size from how long this one took, moving halfway (in log) towards it. */
qint64 nextSliceIds(qint64 ids, qint64 tookNs) {
    const double aimed = double(ids) * sliceTargetNs / double(std::max<qint64>(tookNs, 1000));
    const double next = std::sqrt(double(ids) * aimed);
    return std::clamp(qint64(next), fewestSliceIds, mostSliceIds);
}

// Ids this close are read in one slice: the slice's filter skips the others between them, at
// less cost than a statement of their own.
constexpr qint64 joinedGap = 64;

void appendRange(std::vector<IdRange>& ranges, IdRange range) {
    if (!ranges.empty() && ranges.back().last + joinedGap >= range.first)
        ranges.back().last = std::max(ranges.back().last, range.last);
    else
        ranges.push_back(range);
}

qint64 idCount(const std::vector<IdRange>& ranges) {
    qint64 count = 0;
    for (const IdRange& range : ranges)
        count += range.size();
    return count;
}

/** The slices of `ranges`, one after another; progress over all of them. */
Status scanRanges(ClosedCallReader& reader, const ReportPeriod& period,
                  const std::vector<IdRange>& ranges, const ScanControl& control,
                  const ClosedCallSink& onCall) {
    const QString start = period.startText();
    const QString end = period.endText();
    const double total = double(std::max<qint64>(idCount(ranges), 1));
    qint64 done = 0;
    qint64 sliceIds = firstSliceIds;
    QElapsedTimer timer;
    for (const IdRange& range : ranges) {
        qint64 after = range.first - 1;
        while (after < range.last) {
            if (control.stop && control.stop->load())
                return {};
            // The console's writes (a press) go first; a slice never starts while one runs.
            SqliteDb::waitWhileWriting(std::chrono::milliseconds(SqliteDb::busyTimeoutMs));
            const qint64 through = std::min(range.last, after + sliceIds);
            timer.start();
            if (Status read = reader.readSlice(start, end, after, through, onCall); !read.ok())
                return read;
            sliceIds = nextSliceIds(through - after, timer.nsecsElapsed());
            done += through - after;
            after = through;
            std::this_thread::sleep_for(pauseBetweenSlices);
            if (control.progress)
                control.progress(double(done) / total);
        }
    }
    return {};
}

} // namespace

Result<std::vector<IdRange>> periodIdRanges(ClosedCallReader& reader, const ReportPeriod& period) {
    const auto span = reader.spanOfTimes(period.startText(), period.endText());
    if (!span.ok())
        return Result<std::vector<IdRange>>::failure(span.error());
    const Result<std::vector<qint64>> odd = reader.oddCallTimeIds();
    if (!odd.ok())
        return Result<std::vector<IdRange>>::failure(odd.error());
    std::vector<IdRange> ranges;
    const auto oddIds = [&](auto keep) {
        for (qint64 id : *odd)
            if (keep(id))
                appendRange(ranges, {id, id});
    };
    if (!span->has_value()) {
        oddIds([](qint64) { return true; });
        return ranges;
    }
    const qint64 first = (*span)->first;
    const qint64 last = (*span)->last;
    oddIds([first](qint64 id) { return id < first; });
    appendRange(ranges, {first, last});
    oddIds([last](qint64 id) { return id > last; });
    return ranges;
}

std::vector<std::vector<IdRange>> splitIdRanges(const std::vector<IdRange>& ranges, int parts) {
    const qint64 total = idCount(ranges);
    const qint64 perPart = std::max<qint64>((total + parts - 1) / std::max(parts, 1), 1);
    std::vector<std::vector<IdRange>> pieces(1);
    qint64 room = perPart;
    for (IdRange range : ranges) {
        while (range.size() > room) {
            pieces.back().push_back({range.first, range.first + room - 1});
            range.first += room;
            pieces.emplace_back();
            room = perPart;
        }
        pieces.back().push_back(range);
        room -= range.size();
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

Status scanClosedCalls(const QString& path, const ReportPeriod& period, const ScanControl& control,
                       const ClosedCallSink& onCall) {
    return scanClosedCallsInParts(path, period, control, {onCall});
}

Status scanClosedCallsInParts(const QString& path, const ReportPeriod& period,
                              const ScanControl& control,
                              const std::vector<ClosedCallSink>& sinks) {
    ClosedCallReader reader;
    if (Status opened = reader.open(path); !opened.ok())
        return opened;
    const Result<std::vector<IdRange>> ranges = periodIdRanges(reader, period);
    if (!ranges.ok())
        return Status::failure(ranges.error());
    const qint64 wanted =
        std::clamp<qint64>(idCount(*ranges) / std::max<qint64>(control.fewestIdsPerPart, 1), 1,
                           qint64(std::max<std::size_t>(sinks.size(), 1)));
    const auto pieces = splitIdRanges(*ranges, int(wanted));
    std::vector<Status> outcomes(pieces.size());
    std::vector<std::thread> helpers;
    const ScanControl quiet{control.stop, {}, control.fewestIdsPerPart};
    for (std::size_t i = 1; i < pieces.size(); ++i)
        helpers.emplace_back([&, i] {
            ClosedCallReader own;
            outcomes[i] = own.open(path);
            if (outcomes[i].ok())
                outcomes[i] = scanRanges(own, period, pieces[i], quiet, sinks[i]);
        });
    if (!pieces.empty())
        outcomes[0] = scanRanges(reader, period, pieces[0], control, sinks[0]);
    for (std::thread& helper : helpers)
        helper.join();
    for (const Status& outcome : outcomes)
        if (!outcome.ok())
            return outcome;
    return {};
}
