// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "core/observable.h"

#include <QString>

class CallController;
class DatabaseHelper;
class PortManagerController;

/**
 * DefinitionForm: what the learning forms of the definition pages share: the collaborators they
 * store and reload through, the page that shows their outcome, and the one way they learn a
 * transmitter: on every change of `receivedData` for as long as the form lives, a press's code
 * and key pattern go to take(). The forms differ only in their Learning and in their fields.
 */
class DefinitionForm {
public:
    struct Learning {
        /** Opening learns a press received before; otherwise opening forgets it. */
        bool keepsEarlierPress;
        /** Text that is not a press is written to the console; otherwise passed over. */
        bool logsUnreadable;
        /** The code of a press that carries none (UTF-8). */
        const char* missingCode;
    };

    DefinitionForm(const DefinitionForm&) = delete;
    DefinitionForm& operator=(const DefinitionForm&) = delete;

protected:
    DefinitionForm(PortManagerController& portManager, CallController& callController,
                   DatabaseHelper& databaseHelper, PageRef page, Learning learning);
    virtual ~DefinitionForm() = default;

    /** Learns the press received before, or empties the form; each form's constructor ends so. */
    void open();
    /** Empties the fields and forgets the press in `receivedData`. */
    void forget();

    /** Puts a press's code and key pattern into the form. */
    virtual void take(const QString& code, const QString& tus) = 0;
    /** Empties the form's fields. */
    virtual void emptyFields() = 0;

    PortManagerController& portManager;
    CallController& callController;
    DatabaseHelper& databaseHelper;
    PageRef page_;

private:
    /** Reads the press now in `receivedData` into the form. */
    void learn();

    Learning learning_;
    Subscription receivedSubscription_;
};
