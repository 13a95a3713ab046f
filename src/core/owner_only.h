// SPDX-License-Identifier: MIT
#pragma once

#include <QFileDevice>
#include <QString>

/**
 * Files and folders of the console's own that only the user running it may read: the
 * database holds the venue's whole history, the station file may hold a secret. Created
 * owner-only from their first byte; one found with a wider mode (an older version's, a copy
 * put there by hand) is narrowed when the console opens it. Where the platform has no such
 * modes (Windows) the calls change nothing and report success.
 */
namespace owneronly {

constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions folderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

/**
 * While one lives, every file and folder the process creates (on any thread) leaves out the
 * group's and others' bits, whatever a library passes when it creates it: SQLite's database
 * and its side files, a QSaveFile's temporary file. Scopes may overlap across threads; the
 * process's own mask is back when the last one ends.
 */
class CreationScope {
public:
    CreationScope();
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;
};

/** Narrows an existing file (or folder, with `mode`) to owner-only; true when absent or done. */
bool narrow(const QString& path, QFileDevice::Permissions mode = fileMode);
/** Makes `path` and its missing parents; the ones made here are owner-only, others untouched. */
bool makeFolder(const QString& path);

} // namespace owneronly
