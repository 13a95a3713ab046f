// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>

/**
 * WheelSafeComboBox: a closed list that a passing mouse wheel never changes. It takes the
 * focus only by a click or Tab, and while it does not hold the focus and its popup is closed
 * it hands wheel events to the scroll area it sits in, so the page scrolls. Every closed list of
 * the console is one.
 */
class WheelSafeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit WheelSafeComboBox(QWidget* parent = nullptr);

    /** Whether the list's view (its popup) is shown. */
    bool popupOpen() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
