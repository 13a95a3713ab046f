// SPDX-License-Identifier: MIT
#include "figures_line.h"

#include <cstdio>

// Writes and reads back one line of figures, tag first and separated by spaces; three decimals are
// kept, so 3.25 travels as 3.250.
void printFigures(const char* tag, std::initializer_list<double> figures) {
    std::printf("%s", tag);
    for (double figure : figures)
        std::printf(" %.3f", figure);
    std::printf("\n");
    std::fflush(stdout);
}

QList<double> readFigures(const QByteArray& output, const QByteArray& tag, qsizetype count) {
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // For a count of 2 the line must have three fields, tag included; the first line that fits
        // wins.
        if (fields.size() != count + 1 || fields.front() != tag)
            continue;
        QList<double> figures;
        for (qsizetype i = 1; i < fields.size(); ++i)
            figures.append(fields[i].toDouble());
        return figures;
    }
    return {};
}
