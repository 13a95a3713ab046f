// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

/**
 * TempHome: points HOME and the XDG folders at a fresh temporary directory for the life of
 * the object, so the documents folder, app_data.db and the preferences store are the test's.
 * Every variable it changed is put back as it was when it ends.
 */
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return dir_.path(); }
    QString documentsPath() const;

private:
    void set(const char* name, std::optional<QString> value);

    QTemporaryDir dir_;
    // Each changed variable with its earlier value (none: it was not set).
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};
