// SPDX-License-Identifier: MIT
// bench-transfer: export and import of a database file with 1,000,000 closed calls (about
// 100 MB), beside a plain copy of the same file made in the same run (QFile::copy, no
// fsync), and the longest time the event loop went without a turn while each ran.
//
//   bench-transfer [CALLS]   (1000000 by default; the files go to the temporary folder)
#include "history_file.h"

#include "core/file_dialogs.h"
#include "storage/database_helper.h"
#include "storage/import_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Times a plain copy, an export, an import check and an import of one database file, and prints
// each as a multiple of the copy. Each operation goes through best(), which repeats timed() and
// keeps the fastest run, while timed() turns the event loop until the operation calls back. The
// order matters: the check and the import use the file that the export was told to write.
constexpr int rounds = 3;

// Answers at once with paths set beforehand, so no dialog waits for a person during a timing.
class AnsweringDialogs : public FileDialogs {
public:
    QString folder;
    QString file;
    std::optional<QString> chooseFolder(const QString&) override { return folder; }
    std::optional<QString> chooseFile(const QString&) override { return file; }
    std::optional<QString> chooseSaveFile(const QString&, const QString&) override {
        return std::nullopt;
    }
};

struct Timing {
    double ms = 0;
    double longestStallMs = 0;
};

/** Runs `start`, which ends by calling its argument, and times it with the loop's stalls. */
Timing timed(const std::function<void(std::function<void()>)>& start) {
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    // The ticker is due every millisecond, so a longer gap between two ticks is time the loop was
    // held: ticks at 3 ms and 45 ms record 42.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });
    bool done = false;
    clock.start();
    sinceTurn.start();
    ticker.start();
    // `start` may call back before it returns, as the plain copy does; the loop below is then
    // skipped.
    start([&] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = clock.nsecsElapsed() / 1e6;
    // Counts the gap since the last tick. For work that never let the loop turn, this is its whole
    // duration.
    longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e6);
    return {ms, longest};
}

Timing best(const std::function<Timing()>& run) {
    // Starts so high that the first real round replaces it. The stall kept is that of the fastest
    // round, not the worst of all rounds.
    Timing result{1e12, 0};
    for (int i = 0; i < rounds; ++i) {
        const Timing t = run();
        if (t.ms < result.ms)
            result = t;
    }
    return result;
}

void row(const char* what, const Timing& t, double base) {
    std::printf("%-34s %10.0f ms  %6.2fx  %10.1f ms\n", what, t.ms, t.ms / base, t.longestStallMs);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Must come before the database is opened: openDatabase() gets no path, and the history file
    // is written under this folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DOCUMENTS_DIR");
    QCoreApplication app(argc, argv);
    const qint64 calls = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    if (const QString error = writeHistoryFile(home.path(), calls); !error.isEmpty()) {
        std::fprintf(stderr, "bench-transfer: %s\n", qPrintable(error));
        return 1;
    }
    DatabaseHelper& db = DatabaseHelper::instance();
    if (Status opened = db.openDatabase(); !opened.ok()) {
        std::fprintf(stderr, "bench-transfer: %s\n", qPrintable(opened.error()));
        return 1;
    }
    const QString live = db.databasePath();
    QTemporaryDir out;
    AnsweringDialogs dialogs;
    dialogs.folder = out.path();
    const QString exported = QDir(out.path()).filePath(QStringLiteral("exported_app_data.db"));
    dialogs.file = exported;

    const Timing plain = best([&] {
        const QString copy = QDir(out.path()).filePath(QStringLiteral("plain.db"));
        // QFile::copy does not overwrite, so the last round's copy has to go first, outside the
        // timed part.
        QFile::remove(copy);
        return timed([&](auto done) {
            QFile::copy(live, copy);
            done();
        });
    });
    bool ok = true;
    const Timing exporting = best([&] {
        return timed([&](auto done) {
            // `done` is captured by value because the callback may run after this lambda has
            // returned. `ok` is updated before done() ends the wait, and one failed round keeps it
            // false.
            db.exportDatabase(dialogs, {.done = [&, done](bool r) { ok &= r, done(); }});
        });
    });
    const Timing checking = best([&] {
        return timed([&](auto done) {
            // Runs on this thread without turning the loop, so its stall is about equal to its
            // time.
            ok &= checkImportCandidate(exported).ok();
            done();
        });
    });
    const Timing importing = best([&] {
        return timed([&](auto done) {
            db.importDatabaseFromPath(dialogs, {.done = [&, done](bool r) { ok &= r, done(); }});
        });
    });
    if (!ok) {
        std::fprintf(stderr, "bench-transfer: an export or import failed\n");
        return 1;
    }
    std::printf("%lld closed calls, file of %.1f MB; best of %d\n", calls,
                QFileInfo(live).size() / 1e6, rounds);
    std::printf("%-34s %13s  %7s  %13s\n", "operation", "time", "vs copy", "longest stall");
    row("plain file copy (baseline)", plain, plain.ms);
    row("export (copy, fsync, rename)", exporting, plain.ms);
    row("import check alone (GUI thread)", checking, plain.ms);
    row("import (copy, check, swap)", importing, plain.ms);
    return 0;
}
