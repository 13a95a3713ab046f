// SPDX-License-Identifier: MIT
#include "reports/report_builder.h"

#include <algorithm>
#include <cmath>

// The 90th percentile and the median as spreadsheets' PERCENTILE.INC gives them, so a manager
// who checks the exported calls finds the same figures: linear between the two nearest values.
double percentile(const std::vector<qint64>& sorted, double share) {
    // Positions count from 0 over a list that must be sorted and not empty, since size() - 1 would
    // wrap around on an empty one. For 10, 20, 30, 40 and a share of 0.9 the position is 2.7,
    // giving 30 + 0.7 * 10 = 37.
    const double position = share * double(sorted.size() - 1);
    const auto below = std::size_t(std::floor(position));
    // Keeps the upper neighbour inside the list when the position falls on the last value, as it
    // does for a list of one.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - double(below);
    return double(sorted[below]) + fraction * double(sorted[above] - sorted[below]);
}

// Each call raises the count, but only a staff closing with a known wait adds a time, so
// timedCalls may be smaller than calls.
void GroupTally::add(const ClosedCall& call) {
    ++calls_;
    if (call.outcome == Outcome::ClosedByStaff && call.waitMs)
        waits_.push_back(*call.waitMs);
}

void GroupTally::merge(GroupTally&& other) {
    calls_ += other.calls_;
    waits_.insert(waits_.end(), other.waits_.begin(), other.waits_.end());
    other = {};
}

CallGroup GroupTally::finish(QString name) {
    CallGroup group{std::move(name), calls_, {}};
    group.wait.timedCalls = qint64(waits_.size());
    if (!waits_.empty()) {
        // percentile() and back() both rely on this order; add() and merge() append times
        // unsorted.
        std::sort(waits_.begin(), waits_.end());
        group.wait.median = percentile(waits_, 0.5);
        group.wait.p90 = percentile(waits_, 0.9);
        group.wait.longest = waits_.back();
    }
    // The times are gone after this while the count stays, so a second finish() would return the
    // calls without waiting figures.
    waits_ = {};
    return group;
}

ReportBuilder::ReportBuilder(ReportPeriod period)
    : days_(std::size_t(std::max<qint64>(period.dayCount(), 0))) {
    report_.period = period;
}

void ReportBuilder::add(const ClosedCallView& view) {
    const ClosedCall call = ClosedCall::read(view, epoch_);
    if (!call.calledAt) {
        ++report_.unreadable;
        return;
    }
    const QDate day = call.calledAt->date();
    // This check comes before any counting of the call and before the day index below, which
    // relies on the day lying inside the period.
    if (!report_.period.contains(day))
        return;
    // The call is noted as unreadable and still goes on to the counts and groups; it merely adds
    // no waiting time there.
    if (!call.waitMs)
        ++report_.unreadable;
    count(call);
    all_.add(call);
    hours_[std::size_t(call.calledAt->hour)].add(call);
    // The index is the distance from the first day: in a period starting on 1 March, a call of 3
    // March goes to index 2.
    days_[std::size_t(report_.period.first.daysTo(day))].add(call);
    groupOf(tables_, view.masaadi).add(call);
    groupOf(requests_, view.istek).add(call);
}

// The total is not raised here; finish() takes it from all_.
void ReportBuilder::count(const ClosedCall& call) {
    switch (call.outcome) {
    case Outcome::ClosedByStaff:
        ++report_.closedByStaff;
        break;
    case Outcome::Cancelled:
        ++report_.cancelled;
        break;
    case Outcome::CompletedAutomatically:
        ++report_.completedAutomatically;
        break;
    case Outcome::BulkCancelled:
        ++report_.bulkCancelled;
        break;
    case Outcome::Other:
        ++report_.otherOutcome;
        break;
    }
}

// The search uses a view of the name, so a string is built only for the first call of a new group.
GroupTally& ReportBuilder::groupOf(Groups& groups, QByteArrayView name) {
    const std::string_view key(name.data(), std::size_t(name.size()));
    auto found = groups.find(key);
    if (found == groups.end())
        found = groups.emplace(std::string(key), GroupTally()).first;
    return found->second;
}

// Both builders must have been made for the same period, because days are matched by index alone.
// The total and the overall waits are not added here, since finish() derives them from all_.
void ReportBuilder::merge(ReportBuilder&& other) {
    CallReport& mine = report_;
    const CallReport& theirs = other.report_;
    mine.closedByStaff += theirs.closedByStaff;
    mine.cancelled += theirs.cancelled;
    mine.completedAutomatically += theirs.completedAutomatically;
    mine.bulkCancelled += theirs.bulkCancelled;
    mine.otherOutcome += theirs.otherOutcome;
    mine.unreadable += theirs.unreadable;
    all_.merge(std::move(other.all_));
    for (std::size_t i = 0; i < hours_.size(); ++i)
        hours_[i].merge(std::move(other.hours_[i]));
    for (std::size_t i = 0; i < days_.size() && i < other.days_.size(); ++i)
        days_[i].merge(std::move(other.days_[i]));
    mergeGroups(tables_, std::move(other.tables_));
    mergeGroups(requests_, std::move(other.requests_));
}

void ReportBuilder::mergeGroups(Groups& into, Groups&& from) {
    // Indexing creates an empty tally for a name that only the other builder met, so no group is
    // lost.
    for (auto& [name, tally] : from)
        into[name].merge(std::move(tally));
    from.clear();
}

std::vector<CallGroup> ReportBuilder::finishGroups(Groups& groups) {
    std::vector<CallGroup> finished;
    finished.reserve(groups.size());
    for (auto& [name, tally] : groups)
        finished.push_back(tally.finish(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    std::sort(finished.begin(), finished.end(), [](const CallGroup& a, const CallGroup& b) {
        // Waits are never negative, so -1 places groups without a median after those whose median
        // is 0. Ties go to the group with more calls, then by name, which keeps the order the same
        // from run to run.
        const double aMedian = a.wait.median.value_or(-1);
        const double bMedian = b.wait.median.value_or(-1);
        if (aMedian != bMedian)
            return aMedian > bMedian;
        if (a.calls != b.calls)
            return a.calls > b.calls;
        return a.name < b.name;
    });
    return finished;
}

CallReport ReportBuilder::finish() {
    // finish() empties the tallies of their times, so a builder gives its complete report only
    // once.
    const CallGroup all = all_.finish({});
    report_.calls = all.calls;
    report_.wait = all.wait;
    for (std::size_t hour = 0; hour < hours_.size(); ++hour)
        report_.byHour[hour] =
            hours_[hour].finish(QStringLiteral("%1").arg(hour, 2, 10, QChar('0')));
    report_.byDay.clear();
    for (std::size_t i = 0; i < days_.size(); ++i)
        report_.byDay.push_back(days_[i].finish(
            report_.period.first.addDays(qint64(i)).toString(QStringLiteral("yyyy-MM-dd"))));
    report_.byTable = finishGroups(tables_);
    report_.byRequest = finishGroups(requests_);
    return report_;
}

Result<CallReport> buildReport(const QString& databasePath, const ReportPeriod& period,
                               const ScanControl& control) {
    // One builder per part, each fed by its own thread, taken together at the end.
    std::array<ReportBuilder, 2> builders{ReportBuilder(period), ReportBuilder(period)};
    // Each sink holds a reference to its builder, so the array must outlive the scan and its
    // elements must stay where they are.
    std::vector<ClosedCallSink> sinks;
    for (ReportBuilder& builder : builders)
        sinks.push_back([&builder](const ClosedCallView& call) { builder.add(call); });
    const Status scanned = scanClosedCallsInParts(databasePath, period, control, sinks);
    // On failure the counts gathered so far are dropped with the builders, so a partial report is
    // not returned.
    if (!scanned.ok())
        return Result<CallReport>::failure(scanned.error());
    builders[0].merge(std::move(builders[1]));
    return builders[0].finish();
}
