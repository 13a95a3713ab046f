// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

/**
 * PeerSection: the settings page's section of one network peer. A peer restarts a server or a
 * link when its settings change, so its section keeps them until Apply; the page asks before
 * it is left while one holds changes not applied, naming the section by its title.
 */
class PeerSection : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    /** Whether the fields differ from the settings the peer runs with. */
    virtual bool hasUnappliedChanges() const = 0;
    /** The section's title in the language on screen. */
    virtual QString title() const = 0;
};
