#pragma once
// How a game's scenes are seen and how characters move in them. The numbers are stored in data.

namespace Vask {

enum class CameraPerspective { TwoD = 0, TwoPointFiveD = 1, ThreeD = 2 };
enum class MovingTurning { WorldSpace = 0, ScreenSpace = 1, TopDown = 2, Native2D = 3 };

} // namespace Vask
