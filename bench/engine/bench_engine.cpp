// SPDX-License-Identifier: MIT
// bench-engine: the call engine with 1,000, 100,000 and 1,000,000 closed calls in its file.
// Each size runs in a child process of its own, so its memory is its own; every figure is
// shown beside the smallest size's, measured in the same run.
//
//   bench-engine [--disk] [SIZES...]   e.g. bench-engine 1000 100000 1000000 (the default)
//
// The files live in memory (/dev/shm) where there is one: every write ends in an fsync, whose
// cost is the disk's, the same at any size, and on a shared machine noisier than all the rest.
// --disk puts them in the temporary folder instead, to see what a disk adds.
//   bench-engine --write HOME SIZE   only writes HOME/Documents/app_data.db, for profiling
//   HOME=... bench-engine --measure  one measuring run on the file of that HOME
#include "engine_run.h"
#include "history_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int repeats = 31;
constexpr int rounds_ = 3;
const char* const measureFlag = "--measure";

QString ratio(double value, double base) {
    if (base <= 0)
        return QStringLiteral("-");
    return QStringLiteral("%1x").arg(value / base, 0, 'f', 2);
}

QString cell(double value, double base, int decimals = 2) {
    return QStringLiteral("%1 (%2)").arg(value, 0, 'f', decimals).arg(ratio(value, base));
}

/** Runs this program in measuring mode with HOME at `home`; the figures it prints. */
EngineFigures measureInChild(const QString& home) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(measureFlag)});
    child.waitForFinished(-1);
    return EngineFigures::read(child.readAllStandardOutput());
}

/** Each figure's median over the rounds. */
EngineFigures medianFigures(std::vector<EngineFigures> runs) {
    const auto mid = [&](auto member) {
        std::sort(runs.begin(), runs.end(), [&](const EngineFigures& a, const EngineFigures& b) {
            return a.*member < b.*member;
        });
        return runs[runs.size() / 2].*member;
    };
    EngineFigures f;
    f.startupMs = mid(&EngineFigures::startupMs);
    f.baselineRssKb = mid(&EngineFigures::baselineRssKb);
    f.rssKb = mid(&EngineFigures::rssKb);
    f.closeCallMs = mid(&EngineFigures::closeCallMs);
    f.cancelCallsMs = mid(&EngineFigures::cancelCallsMs);
    f.bulkCancelMs = mid(&EngineFigures::bulkCancelMs);
    f.historyFirstWindowMs = mid(&EngineFigures::historyFirstWindowMs);
    return f;
}

void printTable(const std::vector<qint64>& sizes, const std::vector<EngineFigures>& runs) {
    QTextStream out(stdout);
    const EngineFigures& base = runs.front();
    out << "Call engine at scale (median of " << rounds_ << " runs of the median of " << repeats
        << " operations, 10 active calls, "
        << "each followed by the history page re-reading its first 50 rows)\n";
    out << "| closed calls | start-up ms | RSS MiB (bare process) | closeCall ms | "
           "cancelCalls ms | triggerBulkCancel ms | history page open ms |\n";
    out << "|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const EngineFigures& r = runs[i];
        out << "| " << sizes[i] << " | " << cell(r.startupMs, base.startupMs) << " | "
            << cell(r.rssKb / 1024.0, base.rssKb / 1024.0, 1) << " ("
            << QString::number(r.baselineRssKb / 1024.0, 'f', 1) << ") | "
            << cell(r.closeCallMs, base.closeCallMs) << " | "
            << cell(r.cancelCallsMs, base.cancelCallsMs) << " | "
            << cell(r.bulkCancelMs, base.bulkCancelMs) << " | "
            << cell(r.historyFirstWindowMs, base.historyFirstWindowMs) << " |\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_ASSETS"))
        qputenv("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String(measureFlag)) {
        measureEngine(repeats).print();
        return 0;
    }
    if (args.value(0) == QLatin1String("--write")) {
        const QString error = writeHistoryFile(args.value(1), args.value(2).toLongLong());
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return error.isEmpty() ? 0 : 1;
    }
    const bool onDisk = args.contains(QStringLiteral("--disk"));
    const QString base = !onDisk && QDir(QStringLiteral("/dev/shm")).exists()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    std::vector<qint64> sizes;
    for (const QString& arg : args) {
        if (arg != QLatin1String("--disk"))
            sizes.push_back(arg.toLongLong());
    }
    if (sizes.empty())
        sizes = {1000, 100000, 1000000};

    // All files first, then the sizes in turn, three rounds: a file just written, or a
    // neighbour's build, must not weigh on one size alone.
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    for (qint64 size : sizes) {
        homes.push_back(
            std::make_unique<QTemporaryDir>(base + QStringLiteral("/bench-engine-XXXXXX")));
        if (const QString error = writeHistoryFile(homes.back()->path(), size); !error.isEmpty()) {
            std::fprintf(stderr, "cannot write the history file: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::vector<std::vector<EngineFigures>> rounds(sizes.size());
    for (int round = 0; round < rounds_; ++round) {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            rounds[i].push_back(measureInChild(homes[i]->path()));
    }
    std::vector<EngineFigures> runs;
    for (const auto& measured : rounds)
        runs.push_back(medianFigures(measured));
    std::printf("files in %s\n", qPrintable(base));
    printTable(sizes, runs);
    return 0;
}
