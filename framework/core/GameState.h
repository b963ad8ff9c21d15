#pragma once

namespace Vask {

/// What the player may do right now. Values are stored in data and saves.
enum class GameState { Normal = 0, Cutscene = 1, DialogOptions = 2, Paused = 3 };

/// The state's name, for logs and scripted checks.
inline const char* GameStateName(GameState s)
{
    switch (s) {
    case GameState::Normal: return "Normal";
    case GameState::Cutscene: return "Cutscene";
    case GameState::DialogOptions: return "DialogOptions";
    case GameState::Paused: return "Paused";
    }
    return "Unknown";
}

} // namespace Vask
