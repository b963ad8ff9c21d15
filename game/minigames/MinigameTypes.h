#pragma once

/// Registers the minigame components (idempotent through RegisterGameTypes).
void RegisterMinigameTypes();
