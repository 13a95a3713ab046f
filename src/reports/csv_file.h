// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <initializer_list>
#include <span>

/**
 * One record of RFC 4180 text appended to `out`: fields joined by commas, a field quoted when
 * it holds a comma, a quote, a CR or an LF, with its quotes doubled, and the record ended by
 * CR LF. Fields are UTF-8.
 */
void appendCsvRecord(QByteArray& out, std::span<const QByteArrayView> fields);
inline void appendCsvRecord(QByteArray& out, std::initializer_list<QByteArrayView> fields) {
    appendCsvRecord(out, std::span(fields.begin(), fields.size()));
}

/**
 * CsvFile: a UTF-8 CSV file with a byte-order mark (spreadsheet programs then show Turkish
 * letters right), written under a temporary name and put in place by commit() only when it is
 * complete: a failed or dropped export never leaves half a file, nor harms one already there.
 */
class CsvFile {
public:
    Status open(const QString& path);
    /** Appends one record; it reaches the disk in larger pieces. */
    void write(std::span<const QByteArrayView> fields);
    void write(std::initializer_list<QByteArrayView> fields) {
        write(std::span(fields.begin(), fields.size()));
    }
    Status commit();

private:
    Status flush();

    QSaveFile file_;
    QByteArray pending_;
};
