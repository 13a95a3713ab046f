// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

/**
 * A database row as a map from column name to value: INTEGER gives qlonglong, TEXT gives
 * QString, NULL gives an invalid QVariant (REAL and BLOB give double and QByteArray).
 */
using Row = QVariantMap;
using Rows = QList<Row>;

/** A positional parameter list, bound in order: QString as text, integers as integers. */
using Params = QVariantList;
