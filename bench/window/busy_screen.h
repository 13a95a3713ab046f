// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class ConsoleStack;
class QTextStream;

/**
 * The monitoring screen with few and with many open calls, in this process (no serial rig):
 * from a press handed to the call engine to the painted frame that shows its card renewed,
 * and the one-second tick, from its timer to its painted frame. The window must be shown;
 * "" or why it could not be measured.
 */
QString runBusyScreen(ConsoleStack& stack, QTextStream& out);
