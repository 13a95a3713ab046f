// SPDX-License-Identifier: MIT
#pragma once

#include "forms/definition_form.h"

#include <QString>

#include <optional>

/**
 * BulkCancelForm: the learning form of the bulk-cancel buttons page, without its widgets. Every
 * change of `receivedData` copies the press's code and key pattern unchanged (text it cannot
 * read is passed over in silence); a press received before the form existed is copied at once.
 * add() stores through DatabaseHelper::insertBulkCancelButton, shows its outcome on `page`, and
 * empties the form after success and refusal alike. knownAs() says whose key the press in the
 * form already is, so the operator learns it before "add" is refused.
 */
class BulkCancelForm final : public DefinitionForm {
public:
    BulkCancelForm(PortManagerController& portManager, CallController& callController,
                   DatabaseHelper& databaseHelper, PageRef page);

    Observable<QString> buttonName;
    Observable<QString> buttonId; // written only by learning
    Observable<QString> keyId;    // written only by learning

    /** The stored definition the press in the form belongs to. */
    struct KnownKey {
        enum class Kind { CallButton, BulkCancelButton };
        Kind kind;
        QString name;
    };
    /** A call button with the form's code, else a bulk-cancel button with its code and key. */
    std::optional<KnownKey> knownAs() const;

    void add();
    /** Empties the form and forgets the press. */
    void _clearFields();

private:
    void take(const QString& code, const QString& tus) override;
    void emptyFields() override;
};
