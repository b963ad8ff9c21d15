#pragma once

/// Registers the game's own components and actions with the engine's type registry (idempotent).
void RegisterGameTypes();
