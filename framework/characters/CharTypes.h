#pragma once
// Enumerations shared by characters and the paths they follow.
#include "framework/actions/ActionListType.h"
#include "framework/save/LevelData.h"

namespace Vask {

enum class CharState { Idle = 0, Custom = 1, Move = 2, Decelerate = 3 };
enum class MotionControl { Automatic = 0, JustTurning = 1, Manual = 2 };
enum class Vask_PathType { Loop = 0, PingPong = 1, ForwardOnly = 2, IsRandom = 3, ReverseOnly = 4 };
enum class PathSpeed { Walk = 0, Run = 1 };
enum class AnimationEngine { Legacy = 0, Sprites2DToolkit = 1, SpritesNative = 2, StateMachine = 3, SpritesNativeComplex = 4, Custom = 5 };
enum class CharDirection { Up = 0, Down = 1, Left = 2, Right = 3, UpLeft = 4, DownLeft = 5, UpRight = 6, DownRight = 7 };
enum class CharFaceType { Body = 0, Head = 1 };
/// What a character's head is turned towards: nothing, the hotspot the player chose, or a target set by script.
enum class HeadFacing { None = 0, Hotspot = 1, Manual = 2 };
enum class RootMotionType { None = 0, TwoD = 1, ThreeD = 2 };
enum class TalkingAnimation { Standard = 0, CustomFace = 1 };

/// Member name of an animation engine, as used in engine class names.
const char* AnimationEngineName(AnimationEngine engine);

} // namespace Vask
