#pragma once

/// Forgets the game shell's process-wide state: its single instances and the shipped advertising service's
/// settings and record. Run whenever a new world starts, so nothing of an earlier world is taken for current.
void ResetShellState();
