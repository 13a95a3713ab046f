// SPDX-License-Identifier: MIT
#pragma once

/**
 * Lets accessibility tools see the cards of every CallGrid: the grid is a list, each card an
 * item named by its table, request and elapsed time, whose press action asks to close the
 * call. Harmless when repeated.
 */
void installCallGridAccessibility();
