#pragma once
// Enumerations of the player input and quick-time events. Values are stored in data and saves.

namespace Vask {

/// Click state of this frame.
enum class MouseState { Normal = 0, SingleClick = 1, RightClick = 2, DoubleClick = 3, HeldDown = 4, LetGo = 5 };
/// What a held press is dragging.
enum class DragState { None = 0, Player = 1, Inventory = 2, PreInventory = 3, Menu = 4, ScreenArrows = 5, Moveable = 6, _Camera = 7 };
/// Overrides the cursor toggle in gameplay.
enum class ForceGameplayCursor { None = 0, KeepLocked = 1, KeepUnlocked = 2 };
/// Forced walking or running of the player.
enum class PlayerMoveLock { Free = 0, AlwaysWalk = 1, AlwaysRun = 2, NoChange = 3 };
/// What a simulated or active input reads.
enum class SimulateInputType { Button = 0, Axis = 1 };
/// Outcome of a quick-time event.
enum class QTEState { None = 0, Win = 1, Lose = 2 };
enum class QTEType { SingleKeypress = 0, HoldKey = 1, ButtonMash = 2, SingleAxis = 3 };

} // namespace Vask
