// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "core/observable.h"

class CallController;
class DatabaseHelper;
class PortManagerController;

/**
 * DefinitionForm: what the learning forms of the definition pages share: the collaborators they
 * store and reload through, the page that shows their outcome, and learn(), which runs on every
 * change of `receivedData` for as long as the form lives. Subscribing does not call learn(); a
 * form that copies a press received before it existed calls it from its own constructor.
 */
class DefinitionForm {
public:
    DefinitionForm(const DefinitionForm&) = delete;
    DefinitionForm& operator=(const DefinitionForm&) = delete;

protected:
    DefinitionForm(PortManagerController& portManager, CallController& callController,
                   DatabaseHelper& databaseHelper, PageRef page);
    virtual ~DefinitionForm() = default;

    /** Reads the press now in `receivedData` into the form's fields. */
    virtual void learn() = 0;

    PortManagerController& portManager;
    CallController& callController;
    DatabaseHelper& databaseHelper;
    PageRef page_;

private:
    Subscription receivedSubscription_;
};
