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

} // namespace

Status scanClosedCalls(const QString& path, const ReportPeriod& period, const ScanControl& control,
                       const std::function<void(const ClosedCallView&)>& onCall) {
    ClosedCallReader reader;
    if (Status opened = reader.open(path); !opened.ok())
        return opened;
    const Result<std::optional<ClosedCallReader::IdSpan>> span = reader.idSpan();
    if (!span.ok())
        return Status::failure(span.error());
    if (!span->has_value())
        return {};
    const auto [first, last] = **span;
    const QString start = period.startText();
    const QString end = period.endText();
    qint64 after = first - 1;
    qint64 sliceIds = firstSliceIds;
    QElapsedTimer timer;
    while (after < last) {
        if (control.stop && control.stop->load())
            return {};
        // The console's writes (a press) go first; a slice never starts while one runs.
        SqliteDb::waitWhileWriting(std::chrono::milliseconds(SqliteDb::busyTimeoutMs));
        const qint64 through = std::min(last, after + sliceIds);
        timer.start();
        if (Status read = reader.readSlice(start, end, after, through, onCall); !read.ok())
            return read;
        sliceIds = nextSliceIds(through - after, timer.nsecsElapsed());
        after = through;
        std::this_thread::sleep_for(pauseBetweenSlices);
        if (control.progress)
            control.progress(double(after - first + 1) / double(last - first + 1));
    }
    return {};
}
