// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

#include <initializer_list>

// A benchmark measures in a child process of its own, which hands its figures back as one line
// of its standard output: a tag naming the run, then the figures ("history-figures 812.500 3.250").

/** Prints that line and flushes it, so the driver has it even if the child ends abruptly. */
void printFigures(const char* tag, std::initializer_list<double> figures);

/**
 * The figures of the line in `output` that starts with `tag` and holds exactly `count` of them;
 * empty when there is no such line.
 */
QList<double> readFigures(const QByteArray& output, const QByteArray& tag, qsizetype count);
