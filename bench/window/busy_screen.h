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

/**
 * The same on a wall display at 1920 x 1080 with 10, 48 and 80 open calls, and new calls that
 * make the wall choose its card size anew. The console's window is hidden meanwhile.
 */
QString runWallScreen(ConsoleStack& stack, QTextStream& out);
