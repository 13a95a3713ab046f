// SPDX-License-Identifier: MIT
#pragma once

#include "core/local_stamp.h"
#include "reports/call_report.h"
#include "reports/closed_call.h"
#include "reports/report_scan.h"

#include <QByteArrayView>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/** The calls of one group, the waiting times its calls closed by staff gave, and the times to
 *  take of its calls somebody took. */
class GroupTally {
public:
    void add(const ClosedCall& call);
    /** Takes in the calls another tally of the same group counted. */
    void merge(GroupTally&& other);
    CallGroup finish(QString name);

private:
    qint64 calls_ = 0;
    std::vector<qint64> waits_;
    std::vector<qint64> takes_;
};

/**
 * ReportBuilder: takes the closed calls of a period one by one, as the reader hands them over,
 * and makes the report of them. Keeps only counts and times, not the calls. Groups the calls
 * by `sections` too, when given and not empty, and by their taker when `staffFigures`.
 */
class ReportBuilder {
public:
    explicit ReportBuilder(ReportPeriod period, const ReportSections* sections = nullptr,
                           bool staffFigures = false);

    void add(const ClosedCallView& view);
    /** Takes in what a builder of the same period was handed (other calls of it). */
    void merge(ReportBuilder&& other);
    CallReport finish();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    // Keyed by the stored UTF-8 bytes, so a call costs no text conversion.
    using Groups = std::unordered_map<std::string, GroupTally, Hash, std::equal_to<>>;

    static GroupTally& groupOf(Groups& groups, QByteArrayView name);
    static void mergeGroups(Groups& into, Groups&& from);
    static std::vector<CallGroup> finishGroups(Groups& groups);
    void count(const ClosedCall& call);
    void countSections(QByteArrayView code, const ClosedCall& call);
    std::vector<CallGroup> finishSections();

    CallReport report_;
    LocalEpoch epoch_;
    GroupTally all_;
    std::array<GroupTally, 24> hours_;
    std::vector<GroupTally> days_;
    Groups tables_;
    Groups requests_;
    const ReportSections* sections_;
    std::vector<GroupTally> sectionTallies_; // as sections_->names, then the calls of none
    bool staffFigures_;
    Groups staff_;
};

/** The value below which `share` (0 to 1) of the sorted values lie, between neighbours. */
double percentile(const std::vector<qint64>& sorted, double share);

/**
 * The report of `period` from the file at `databasePath`, read as scanClosedCallsInParts reads
 * it, a long period on two threads, with the sections and the silent transmitters of the file.
 */
Result<CallReport> buildReport(const QString& databasePath, const ReportPeriod& period,
                               const ScanControl& control, const ReportOptions& options = {});
