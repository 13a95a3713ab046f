// SPDX-License-Identifier: MIT
#include "reports/csv_file.h"

namespace {

// Builds CSV records in memory and passes them to a QSaveFile in pieces of at least 65536 bytes,
// with the remainder written by commit(). open() comes first, as it puts the byte-order mark at
// the head of the pending bytes; then come the writes, then one commit().
constexpr qsizetype flushBytes = 1 << 16;

bool needsQuotes(QByteArrayView field) {
    for (char c : field) {
        // Comparing single bytes is enough: in UTF-8 the bytes of a multi-byte letter are all
        // above 0x7F.
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

void appendField(QByteArray& out, QByteArrayView field) {
    if (!needsQuotes(field)) {
        out.append(field);
        return;
    }
    out.append('"');
    for (char c : field) {
        // The field a"b comes out as "a""b".
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

} // namespace

void appendCsvRecord(QByteArray& out, std::span<const QByteArrayView> fields) {
    bool first = true;
    for (QByteArrayView field : fields) {
        if (!first)
            out.append(',');
        first = false;
        appendField(out, field);
    }
    out.append("\r\n");
}

Status CsvFile::open(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly))
        return Status::failure(file_.errorString());
    pending_ = QByteArray("\xEF\xBB\xBF");
    return {};
}

void CsvFile::write(std::span<const QByteArrayView> fields) {
    appendCsvRecord(pending_, fields);
    if (pending_.size() >= flushBytes)
        (void)flush(); // a failed write is remembered by the file and reported by commit()
}

Status CsvFile::flush() {
    if (file_.write(pending_) != pending_.size()) {
        // Dropped after a failure too, so the buffer does not keep growing through the rest of the
        // export.
        pending_.clear();
        return Status::failure(file_.errorString());
    }
    pending_.clear();
    return {};
}

Status CsvFile::commit() {
    if (Status flushed = flush(); !flushed.ok()) {
        file_.cancelWriting();
        return flushed;
    }
    if (!file_.commit())
        return Status::failure(file_.errorString());
    return {};
}
