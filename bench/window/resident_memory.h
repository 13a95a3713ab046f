// SPDX-License-Identifier: MIT
#pragma once

/** This process's resident memory in MiB; 0 where the system does not tell it this way. */
double residentMiB();
