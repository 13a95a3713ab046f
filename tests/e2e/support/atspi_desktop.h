// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

/** One object of the accessibility tree as AT-SPI names it: the application's bus name and
 *  the object's path. */
struct AtspiObject {
    QString service;
    QString path;
    bool operator==(const AtspiObject&) const = default;
};

/**
 * AtspiDesktop: what a screen reader on Linux sees, without a desktop. A virtual X server
 * (Xvfb, on a display it picks itself), a private session bus, and on it the accessibility bus
 * of at-spi2-core, started by the session bus as a desktop starts it. environment() gives a
 * program started from here that desktop, with Qt's AT-SPI bridge on; the queries then read
 * that program's tree over the accessibility bus as Orca does. Everything it started ends with
 * it (the bus launcher and its own bus go with the session bus).
 */
class AtspiDesktop {
public:
    AtspiDesktop() = default;
    ~AtspiDesktop();
    AtspiDesktop(const AtspiDesktop&) = delete;
    AtspiDesktop& operator=(const AtspiDesktop&) = delete;

    /** "" when the desktop runs, else what is missing or failed. */
    QString start();
    /** DISPLAY, the session bus and Qt's accessibility switch, as "NAME=value". */
    QStringList environment() const;
    /** environment() into this process's own, so every program it starts joins the desktop. */
    void exportEnvironment() const;

    /** The accessible application of the process `pid`, waiting up to `timeoutMs`. */
    std::optional<AtspiObject> application(qint64 pid, int timeoutMs);
    QString name(const AtspiObject& object);
    QString roleName(const AtspiObject& object);
    std::vector<AtspiObject> children(const AtspiObject& object);
    /** The objects that `object` has the relation `type` to (AT-SPI's numbering). */
    std::vector<AtspiObject> related(const AtspiObject& object, uint type);
    /** The names of the object's actions ("Press", "Toggle", ...). */
    QStringList actions(const AtspiObject& object);
    /** Runs the object's action named `action`; false when it has none such. */
    bool act(const AtspiObject& object, const QString& action);
    /** Puts `text` into an editable text field, as typing it would; false when it cannot. */
    bool setText(const AtspiObject& object, const QString& text);
    /** Every object below `root` (itself included) with the role `roleName`, in tree order. */
    std::vector<AtspiObject> findAll(const AtspiObject& root, const QString& roleName);

    static constexpr uint labelledBy = 2; // ATSPI_RELATION_LABELLED_BY

private:
    std::optional<QVariant> call(const AtspiObject& object, const QString& interface,
                                 const QString& method, const QVariantList& args = {});
    QString startX();
    QString startSessionBus();
    bool connectToAccessibilityBus();

    QProcess x_;
    QProcess sessionBus_;
    QString display_;
    QString sessionAddress_;
    std::optional<QDBusConnection> bus_;
};
