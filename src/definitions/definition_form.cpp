// SPDX-License-Identifier: MIT
#include "definitions/definition_form.h"

#include "receiver/port_manager_controller.h"

// Stores the collaborators and the page, then subscribes last, so that learn() is tied to
// `receivedData` only once the members it may use are set.
DefinitionForm::DefinitionForm(PortManagerController& portManager, CallController& callController,
                               DatabaseHelper& databaseHelper, PageRef page)
    : portManager(portManager)
    , callController(callController)
    , databaseHelper(databaseHelper)
    , page_(page)
    , receivedSubscription_(
          portManager.receivedData.subscribe([this](const QString&) { learn(); })) {}
