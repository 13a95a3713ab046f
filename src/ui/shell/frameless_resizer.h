// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

/**
 * FramelessResizer: gives a window without a system frame its resize edges back. Near an
 * edge it shows the resize cursor, and a press there hands the resize to the window system.
 */
class FramelessResizer : public QObject {
    Q_OBJECT
public:
    static constexpr int border = 6;

    explicit FramelessResizer(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::Edges edgesAt(QPoint windowPos) const;
    void showCursorFor(Qt::Edges edges);

    QWidget* window_;
    bool overridingCursor_ = false;
};
