#pragma once
// Which facing directions a sprite character has clips for, and how screen angles map onto them.
#include <string>
#include <vector>

namespace Vask {

enum class Directions { None = 0, Four = 1, Eight = 2, Custom = 3 };
enum class AngleSnapping { None = 0, NinetyDegrees = 1, FortyFiveDegrees = 2 };
enum class Vask_2DFrameFlipping { None = 0, LeftMirrorsRight = 1, RightMirrorsLeft = 2 };

/// One direction clip suffix and the screen-angle range it covers (up to maxAngle).
struct SpriteDirection {
    std::string suffix;
    float angle = 0;
    float maxAngle = 0;
};

/// The set of direction suffixes a character's clips use.
class SpriteDirectionData {
public:
    Directions directions = Directions::Four;
    bool down = false, left = false, right = false, up = false;
    bool downLeft = false, upLeft = false, upRight = false, downRight = false;
    std::vector<SpriteDirection> spriteDirections;
    bool isUpgraded = false;

    SpriteDirectionData() = default;
    /// A set built from a character's four/eight-direction switches.
    SpriteDirectionData(bool doDirections, bool doDiagonals);

    /// Sets the flags for the chosen set and rebuilds the suffix list with its angle ranges.
    void CalcDirections();
    bool HasDirections() const { return !spriteDirections.empty(); }
    /// Suffix covering a screen angle in degrees; "" for an empty set.
    std::string GetDirectionalSuffix(float angle) const;
    /// Snaps an angle to the nearest multiple of 90 or 45 degrees (360 above the last band).
    static float FlattenSpriteAngle(float angle, AngleSnapping snapping);
    /// Screen angle of a facing: 0 towards the viewer, 90 left, 180 away, 270 right; in [0, 360).
    static float SpriteAngle(float forwardDot, float rightDot);
};

} // namespace Vask
