// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/**
 * Stores a month of closed calls before `today` into the console's file, as a busy restaurant
 * leaves it: lunch and dinner peaks, weekends busier, longer waits at the peaks and at the
 * tables far from the kitchen, most calls closed by staff, some completed automatically or
 * cancelled. The same every time (a fixed seed). Returns an error text, empty on success.
 */
QString writeMonthOfHistory(const QString& databasePath, QDate today, const QStringList& tables,
                            const QStringList& requests);
