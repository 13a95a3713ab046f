// SPDX-License-Identifier: MIT
#include "reports/report_builder.h"

#include "storage/sqlite_db.h"

#include <algorithm>
#include <cmath>

// The 90th percentile and the median as spreadsheets' PERCENTILE.INC gives them, so a manager
// who checks the exported calls finds the same figures: linear between the two nearest values.
double percentile(const std::vector<qint64>& sorted, double share) {
    // `sorted` must be ascending and not empty, as size() - 1 would wrap round at zero. For 10,
    // 20, 30, 40 and a share of 0.9 the position is 2.7, so the result lies 0.7 of the way from 30
    // to 40: 37.
    const double position = share * double(sorted.size() - 1);
    const auto below = std::size_t(std::floor(position));
    // With a single value, or a share of 1, below + 1 would be past the end; the fraction is then
    // 0 and the last value is returned.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - double(below);
    return double(sorted[below]) + fraction * double(sorted[above] - sorted[below]);
}

namespace {

// Sorts the caller's list in place and leaves it empty, so the figures of a tally can be taken
// only once.
WaitFigures figuresOf(std::vector<qint64>& times) {
    WaitFigures figures;
    figures.timedCalls = qint64(times.size());
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        figures.median = percentile(times, 0.5);
        figures.p90 = percentile(times, 0.9);
        figures.longest = times.back();
    }
    times = {};
    return figures;
}

void append(std::vector<qint64>& to, const std::vector<qint64>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// The two lists have different rules: a wait is kept only for a call closed by staff, a time to
// take for any outcome. The single times are kept, not running sums, because a percentile needs
// them all.
void GroupTally::add(const ClosedCall& call) {
    ++calls_;
    if (call.outcome == Outcome::ClosedByStaff && call.waitMs)
        waits_.push_back(*call.waitMs);
    if (call.takeMs)
        takes_.push_back(*call.takeMs);
}

// Joins the raw times rather than finished figures, since the median of two parts cannot be had
// from their two medians. `other` is emptied so that its calls are not counted twice.
void GroupTally::merge(GroupTally&& other) {
    calls_ += other.calls_;
    append(waits_, other.waits_);
    append(takes_, other.takes_);
    other = {};
}

CallGroup GroupTally::finish(QString name) {
    CallGroup group{std::move(name), calls_, figuresOf(waits_), figuresOf(takes_)};
    return group;
}

// `sections` is kept as a pointer and must outlive the builder; null or empty switches the section
// figures off. Otherwise there is one tally per section and one more, the last, for calls of no
// section. A negative day count is raised to 0 before the cast, which would turn it into a huge
// size.
ReportBuilder::ReportBuilder(ReportPeriod period, const ReportSections* sections, bool staffFigures)
    : days_(std::size_t(std::max<qint64>(period.dayCount(), 0)))
    , sections_(sections && !sections->empty() ? sections : nullptr)
    , sectionTallies_(sections_ ? sections_->names.size() + 1 : 0)
    , staffFigures_(staffFigures) {
    report_.period = period;
    report_.staffFigures = staffFigures;
}

void ReportBuilder::add(const ClosedCallView& view) {
    const ClosedCall call = ClosedCall::read(view, epoch_);
    // Without a call time there is no day to test against the period, so the call is counted as
    // unreadable and goes no further.
    if (!call.calledAt) {
        ++report_.unreadable;
        return;
    }
    const QDate day = call.calledAt->date();
    // Must come before days_ is indexed below: the index is the distance from the first day, so
    // with a period from 1 March a call of 3 March goes to place 2, and a day outside would miss
    // the array.
    if (!report_.period.contains(day))
        return;
    if (!call.waitMs)
        ++report_.unreadable;
    count(call);
    all_.add(call);
    hours_[std::size_t(call.calledAt->hour)].add(call);
    days_[std::size_t(report_.period.first.daysTo(day))].add(call);
    groupOf(tables_, view.masaadi).add(call);
    groupOf(requests_, view.istek).add(call);
    if (sections_)
        countSections(view.butonkodu, call);
    if (staffFigures_ && !view.takenBy.isEmpty())
        groupOf(staff_, view.takenBy).add(call);
}

void ReportBuilder::countSections(QByteArrayView code, const ClosedCall& call) {
    const auto holders = sections_->byCode.find(std::string(code.data(), std::size_t(code.size())));
    if (holders == sections_->byCode.end()) {
        // A code that no section holds goes to the extra tally at the end.
        sectionTallies_.back().add(call);
        return;
    }
    // A table held by several sections counts in each of them, so the section counts can add up to
    // more than the calls of the report.
    for (const int place : holders->second)
        sectionTallies_[std::size_t(place)].add(call);
}

std::vector<CallGroup> ReportBuilder::finishSections() {
    std::vector<CallGroup> finished;
    // Without sections the list of tallies is empty, so the loop never runs and the null sections_
    // is not touched. A section with no calls is still listed; the nameless group only when it has
    // some.
    for (std::size_t i = 0; i < sectionTallies_.size(); ++i) {
        const bool outside = i == sectionTallies_.size() - 1;
        CallGroup group = sectionTallies_[i].finish(outside ? QString() : sections_->names[i]);
        if (!outside || group.calls > 0)
            finished.push_back(std::move(group));
    }
    return finished;
}

// Counts outcomes only; the total comes from all_ in finish().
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

GroupTally& ReportBuilder::groupOf(Groups& groups, QByteArrayView name) {
    const std::string_view key(name.data(), std::size_t(name.size()));
    auto found = groups.find(key);
    // The name is copied into a string only when it is seen for the first time.
    if (found == groups.end())
        found = groups.emplace(std::string(key), GroupTally()).first;
    return found->second;
}

// Both builders must have been made with the same period and sections, because days and sections
// are matched by position, not by name. Call it before finish(), which empties the lists of times.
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
    for (std::size_t i = 0; i < sectionTallies_.size() && i < other.sectionTallies_.size(); ++i)
        sectionTallies_[i].merge(std::move(other.sectionTallies_[i]));
    mergeGroups(staff_, std::move(other.staff_));
}

void ReportBuilder::mergeGroups(Groups& into, Groups&& from) {
    // A name known only to `from` gets an empty tally here first, then takes over its calls.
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
        // Waits are never negative, so -1 puts a group without a median after one whose median is
        // 0.
        const double aMedian = a.wait.median.value_or(-1);
        const double bMedian = b.wait.median.value_or(-1);
        if (aMedian != bMedian)
            return aMedian > bMedian;
        // Equal medians are ordered by the number of calls, then by name; names are unique within
        // the map, so the order does not change from run to run.
        if (a.calls != b.calls)
            return a.calls > b.calls;
        return a.name < b.name;
    });
    return finished;
}

// Call it once, after the last add() or merge(): the tallies give up their times here, and a
// second call would find counts without waiting figures.
CallReport ReportBuilder::finish() {
    const CallGroup all = all_.finish({});
    report_.calls = all.calls;
    report_.wait = all.wait;
    report_.take = all.take;
    for (std::size_t hour = 0; hour < hours_.size(); ++hour)
        report_.byHour[hour] =
            hours_[hour].finish(QStringLiteral("%1").arg(hour, 2, 10, QChar('0')));
    report_.byDay.clear();
    // Days without a call get a group too, with zero calls, so place i is always the first day
    // plus i.
    for (std::size_t i = 0; i < days_.size(); ++i)
        report_.byDay.push_back(days_[i].finish(
            report_.period.first.addDays(qint64(i)).toString(QStringLiteral("yyyy-MM-dd"))));
    report_.byTable = finishGroups(tables_);
    report_.byRequest = finishGroups(requests_);
    report_.bySection = finishSections();
    report_.byStaff.clear();
    for (auto& [name, tally] : staff_)
        report_.byStaff.push_back(
            tally.finish(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    // By name: the owner asked for each person's figures, not for a ranking.
    std::sort(report_.byStaff.begin(), report_.byStaff.end(),
              [](const CallGroup& a, const CallGroup& b) { return a.name < b.name; });
    return report_;
}

Result<CallReport> buildReport(const QString& databasePath, const ReportPeriod& period,
                               const ScanControl& control, const ReportOptions& options) {
    SqliteDb db;
    if (Status opened = db.openReadOnly(databasePath); !opened.ok())
        return Result<CallReport>::failure(opened.error());
    const Result<ReportSections> sections = readReportSections(db);
    if (!sections.ok())
        return Result<CallReport>::failure(sections.error());
    TransmitterHearings hearings;
    if (options.silentDays > 0) {
        Result<TransmitterHearings> read = readHearings(db, options.now, options.silentDays);
        if (!read.ok())
            return Result<CallReport>::failure(read.error());
        hearings = std::move(read).value();
    }
    // One builder per part, each fed by its own thread, taken together at the end.
    std::array<ReportBuilder, 2> builders{ReportBuilder(period, &*sections, options.staffFigures),
                                          ReportBuilder(period, &*sections, options.staffFigures)};
    std::vector<ClosedCallSink> sinks;
    // Each sink holds a reference to its own builder, so the array must stay in place until the
    // scan is over. The builders share only `sections`, which they read and do not change.
    for (ReportBuilder& builder : builders)
        sinks.push_back([&builder](const ClosedCallView& call) { builder.add(call); });
    // A scan that fails ends here, and what the builders had counted so far is dropped rather than
    // reported as a whole period.
    const Status scanned = scanClosedCallsInParts(databasePath, period, control, sinks);
    if (!scanned.ok())
        return Result<CallReport>::failure(scanned.error());
    builders[0].merge(std::move(builders[1]));
    CallReport report = builders[0].finish();
    report.hearings = std::move(hearings);
    return report;
}
