// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>

/**
 * ToggleSwitch: an on/off switch, drawn as a track with a knob. A checkable button underneath,
 * so Space and a click toggle it and accessibility tools see a check state.
 */
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {44, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
