// SPDX-License-Identifier: MIT
#include "reports/report_runner.h"

#include "reports/report_builder.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// Progress is for the eye: a few updates a second, not one event per slice.
constexpr qint64 progressEveryMs = 100;

} // namespace

ReportRunner::ReportRunner(QString databasePath, QObject* parent)
    : QObject(parent)
    , databasePath_(std::move(databasePath)) {}

ReportRunner::~ReportRunner() {
    stop();
}

void ReportRunner::startReport(const ReportPeriod& period, const ReportOptions& options) {
    start([this, path = databasePath_, period, options](const ScanControl& control) {
        auto result =
            std::make_shared<Result<CallReport>>(buildReport(path, period, control, options));
        return std::function<void()>([this, result] {
            if (!result->ok()) {
                emit failed(result->error());
                return;
            }
            report_ = std::move(*result).value();
            emit reportReady();
        });
    });
}

void ReportRunner::startCallExport(const ReportPeriod& period, const QString& filePath,
                                   CallCsvTexts texts) {
    start([this, path = databasePath_, period, filePath, texts](const ScanControl& control) {
        const Status written = exportCalls(path, period, control, filePath, texts);
        return std::function<void()>([this, written, filePath] {
            if (written.ok())
                emit exportFinished(filePath);
            else
                emit failed(written.error());
        });
    });
}

void ReportRunner::start(Work work) {
    stop();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++generation_;
    // Everything the worker sends is posted to this object and dropped when a newer job has
    // started, or when this object is gone (Qt discards events for a deleted receiver).
    const auto post = [this, generation](std::function<void()> deliver) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, deliver = std::move(deliver)] {
                if (generation == generation_)
                    deliver();
            },
            Qt::QueuedConnection);
    };
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    ScanControl control{stop_.get(), [this, post, clock](double share) {
                            if (clock->elapsed() < progressEveryMs)
                                return;
                            clock->restart();
                            post([this, share] { emit progressed(share); });
                        }};
    thread_.reset(QThread::create([this, work = std::move(work), control, post, keep = stop_] {
        std::function<void()> deliver = work(control);
        post([this, deliver = std::move(deliver)] {
            finishThread();
            deliver();
        });
    }));
    thread_->start();
}

void ReportRunner::stop() {
    if (!thread_)
        return;
    stop_->store(true);
    ++generation_;
    finishThread();
}

// The worker's last act is to post its outcome, so this wait is short.
void ReportRunner::finishThread() {
    if (!thread_)
        return;
    thread_->wait();
    thread_.reset();
}
