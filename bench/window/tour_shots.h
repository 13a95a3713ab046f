// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>

class QWidget;

/**
 * TourShots: where a screenshot tour saves its scenes, as <scene>-<tag>.png in `out` (made
 * when missing), each path printed once written. Under X it grabs what the X server shows;
 * on other platforms the window renders itself. What could not be done is written to the
 * standard error under the tour's `program` name and counted.
 */
class TourShots {
public:
    TourShots(const char* program, const QDir& out, const QString& tag);

    /** `withDialogs` keeps the dialogs above the window in the picture too. */
    void shoot(QWidget& window, const QString& scene, bool withDialogs = false);
    void fail(const QString& why);
    int failures() const { return failures_; }
    const QString& tag() const { return tag_; }

private:
    const char* program_;
    QDir out_;
    QString tag_;
    int failures_ = 0;
};
