// SPDX-License-Identifier: MIT
#pragma once

#include "reports/call_report.h"
#include "reports/report_csv.h"
#include "reports/report_period.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

/**
 * ReportRunner: runs one reading of the history at a time on a worker thread of its own: a
 * report, or the export of a period's calls. Progress and the outcome come back as signals on
 * the runner's thread. A new job, stop() or the runner's end drops the job under way: nothing
 * more is heard of it, and the wait for it is at most one short read slice.
 */
class ReportRunner : public QObject {
    Q_OBJECT
public:
    explicit ReportRunner(QString databasePath, QObject* parent = nullptr);
    ~ReportRunner() override;

    void startReport(const ReportPeriod& period, const ReportOptions& options = {});
    void startCallExport(const ReportPeriod& period, const QString& filePath, CallCsvTexts texts);
    void stop();
    bool isRunning() const { return thread_ != nullptr; }

    /** The last report made; valid after reportReady. */
    const CallReport& report() const { return report_; }

signals:
    void progressed(double share);
    void reportReady();
    void exportFinished(const QString& filePath);
    void failed(const QString& error);

private:
    /** Runs `work` on a new worker; what it returns is then run here, unless dropped first. */
    using Work = std::function<std::function<void()>(const ScanControl&)>;
    void start(Work work);
    void finishThread();

    QString databasePath_;
    std::unique_ptr<QThread> thread_;
    std::shared_ptr<std::atomic<bool>> stop_;
    quint64 generation_ = 0;
    CallReport report_;
};
