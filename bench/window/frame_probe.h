// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

/**
 * FrameProbe: calls back right after the window system's expose or update request has been
 * handled, that is after the widgets have painted the frame and it was flushed to the
 * window. It sees every window of the application, or only `window` when one is given.
 */
class FrameProbe : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(std::int64_t frameNs)>;

    explicit FrameProbe(Callback callback, const QWidget* window = nullptr);
    ~FrameProbe() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Callback callback_;
    const QWidget* window_;
    bool delivering_ = false;
};
