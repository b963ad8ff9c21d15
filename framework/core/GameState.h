#pragma once

namespace Vask {

/// What the player may do right now. Values are stored in data and saves.
enum class GameState { Normal = 0, Cutscene = 1, DialogOptions = 2, Paused = 3 };

} // namespace Vask
