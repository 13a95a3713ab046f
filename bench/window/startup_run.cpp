// SPDX-License-Identifier: MIT
#include "startup_run.h"

#include "console_stack.h"
#include "frame_probe.h"
#include "press_writer.h"
#include "resident_memory.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace {

const char* const childFlag = "--startup-child";

} // namespace

int runStartupChild(const QString& what, qint64 spawnedNs) {
    int argc = 1;
    char name[] = "bench-window";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::optional<std::int64_t> firstFrame;
    FrameProbe probe([&](std::int64_t frameNs) {
        if (firstFrame)
            return;
        firstFrame = frameNs;
        // Memory once the first frame is up and start-up's queued work has run.
        QTimer::singleShot(1000, &app, [&] {
            std::printf("startup-figures %.3f %.2f\n", double(*firstFrame - spawnedNs) / 1e6,
                        residentMiB());
            std::fflush(stdout);
            QCoreApplication::exit(0); // quit() would ask the window, which asks the user
        });
    });
    std::unique_ptr<QWidget> empty;
    std::unique_ptr<ConsoleStack> console;
    if (what == QStringLiteral("console")) {
        console = std::make_unique<ConsoleStack>(ConsoleStack::Options{
            QStringLiteral("en-US"), &Clock::system(), /*serialLink=*/true, /*silent=*/false});
        if (!console->error().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(console->error()));
            return 1;
        }
        console->showWindow();
    } else {
        empty = std::make_unique<QWidget>();
        empty->resize(1280, 800);
        empty->show();
    }
    return app.exec();
}

StartupFigures measureStartup(const QString& what, const QString& home) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_PRELOAD")); // the serial rig's shim is not part of start-up
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::int64_t spawned = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childFlag), what, QString::number(spawned)});
    StartupFigures figures;
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        figures.error = QStringLiteral("the %1 start-up child failed").arg(what);
        return figures;
    }
    QList<QByteArray> fields;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("startup-figures "))
            fields = line.mid(16).split(' ');
    if (fields.size() != 2) {
        figures.error = QStringLiteral("the %1 start-up child printed nothing").arg(what);
        return figures;
    }
    figures.firstFrameMs = fields[0].toDouble();
    figures.rssMiB = fields[1].toDouble();
    return figures;
}
