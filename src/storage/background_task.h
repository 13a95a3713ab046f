// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QObject>

#include <functional>
#include <memory>

class QThread;

/**
 * BackgroundTask: runs one long piece of file work (a copy, a check) on a thread of its own,
 * so the window stays responsive. The work reports progress as (done, total); progress and the
 * final Status are delivered on the thread that started the task, through its event loop, and
 * never after the task object is gone. One piece of work at a time; the destructor waits for
 * a running one to end.
 */
class BackgroundTask {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using Work = std::function<Status(const Progress& report)>;
    using Done = std::function<void(const Status& status)>;

    BackgroundTask();
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    bool running() const { return thread_ != nullptr; }
    /** Starts `work`; false (and nothing runs) while another piece of work is running. */
    bool start(Work work, Progress onProgress, Done onDone);

private:
    void finish(const Status& status, const Done& onDone);

    QObject receiver_; // lives on the starting thread; queued deliveries die with it
    std::unique_ptr<QThread> thread_;
};
