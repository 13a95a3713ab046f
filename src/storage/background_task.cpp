// SPDX-License-Identifier: MIT
#include "storage/background_task.h"

#include <QThread>

// Runs one piece of work on its own thread and brings its reports back as queued calls on
// receiver_, so both callbacks run on the thread that started it. That thread needs an event loop:
// until the loop delivers finish(), thread_ stays set and start() refuses.
BackgroundTask::BackgroundTask() = default;

BackgroundTask::~BackgroundTask() {
    // A finish() still queued after this wait is dropped with receiver_, so onDone is not called
    // then.
    if (thread_)
        thread_->wait();
}

bool BackgroundTask::start(Work work, Progress onProgress, Done onDone) {
    if (thread_)
        return false;
    QObject* receiver = &receiver_;
    thread_.reset(QThread::create([this, receiver, work = std::move(work),
                                   onProgress = std::move(onProgress), onDone = std::move(onDone)] {
        const Progress report = [receiver, onProgress](qint64 done, qint64 total) {
            if (onProgress)
                QMetaObject::invokeMethod(
                    receiver, [onProgress, done, total] { onProgress(done, total); },
                    Qt::QueuedConnection);
        };
        const Status status = work(report);
        QMetaObject::invokeMethod(
            receiver, [this, status, onDone] { finish(status, onDone); }, Qt::QueuedConnection);
    }));
    thread_->start();
    return true;
}

void BackgroundTask::finish(const Status& status, const Done& onDone) {
    // The work posted this as its last act, so the thread is at its end.
    thread_->wait();
    // Reset before the callback, so that onDone can already start the next piece of work.
    thread_.reset();
    if (onDone)
        onDone(status);
}
