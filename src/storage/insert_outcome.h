// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * InsertOutcome: what became of a definition given to DatabaseHelper::insertButton or
 * insertBulkCancelButton. Storage only says what happened; the form that asked decides what
 * the operator is told.
 */
struct InsertOutcome {
    enum class Kind {
        Stored,
        EmptyField,             // the code or the name is blank
        CodeIsCallButton,       // a call button has this code already
        CodeIsBulkCancelButton, // a bulk-cancel button has this code, with any key pattern
        PairTaken,              // a bulk-cancel button has this code and key pattern already
        StorageError,           // the database refused a statement; `error` says why
    };

    Kind kind = Kind::Stored;
    QString error = {};

    bool stored() const { return kind == Kind::Stored; }
    bool operator==(const InsertOutcome&) const = default;
};
