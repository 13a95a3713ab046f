// SPDX-License-Identifier: MIT
#pragma once

class QProcess;

/** Ends a child the tools started: asks it to stop, and kills it if it has not within 3 s. */
void endProcess(QProcess& process);
