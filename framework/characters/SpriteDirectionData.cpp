/*
 * Picks the clip suffix for the angle at which a sprite is seen. CalcDirections turns the
 * direction flags into a list of suffixes sorted by angle, each with the upper limit of its range,
 * and GetDirectionalSuffix searches that list. The flags aren't read in the search, so
 * CalcDirections has to run again after they change. SpriteAngle and FlattenSpriteAngle work on
 * angles alone and use none of this state.
 */
#include "framework/characters/SpriteDirectionData.h"

#include <cmath>

namespace Vask {

SpriteDirectionData::SpriteDirectionData(bool doDirections, bool doDiagonals)
{
    directions = !doDirections ? Directions::None : (doDiagonals ? Directions::Eight : Directions::Four);
    CalcDirections();
}

void SpriteDirectionData::CalcDirections()
{
    switch (directions) {
    case Directions::Four:
        down = left = right = up = true;
        downLeft = upLeft = upRight = downRight = false;
        break;
    case Directions::Eight: down = left = right = up = downLeft = upLeft = upRight = downRight = true; break;
    case Directions::None: down = left = right = up = downLeft = upLeft = upRight = downRight = false; break;
    // A custom set keeps the flags as the caller left them.
    case Directions::Custom: break;
    }
    spriteDirections.clear();
    const struct {
        bool on;
        const char* suffix;
        float angle;
    } table[] = {{down, "D", 0},    {downLeft, "DL", 45}, {left, "L", 90},    {upLeft, "UL", 135},
                 {up, "U", 180},    {upRight, "UR", 225}, {right, "R", 270},  {downRight, "DR", 315}};
    for (const auto& t : table)
        if (t.on)
            spriteDirections.push_back({t.suffix, t.angle, 0});
    const size_t n = spriteDirections.size();
    if (n >= 2)
        for (size_t i = 0; i < n; ++i) {
            const float a = spriteDirections[i].angle;
            float next = spriteDirections[(i + 1) % n].angle;
            if (next < a)
                next += 360;
            // The limit lies halfway to the next direction, and the last entry wraps round to the
            // first. In the four set, D ends at 45 and R at (270 + 360) / 2 = 315.
            float mid = (a + next) * 0.5f;
            if (mid > 360)
                mid -= 360;
            spriteDirections[i].maxAngle = mid;
        }
    isUpgraded = true;
}

std::string SpriteDirectionData::GetDirectionalSuffix(float angle) const
{
    const size_t n = spriteDirections.size();
    if (n == 0)
        return "";
    if (angle > 360)
        angle -= 360;
    if (angle < 0)
        angle += 360;
    // A single direction has no neighbour to set a limit, so its maxAngle is still 0 and can't be
    // compared.
    if (n == 1)
        return spriteDirections[0].suffix;
    for (size_t i = 0; i < n; ++i) {
        const SpriteDirection& d = spriteDirections[i];
        const SpriteDirection& next = spriteDirections[(i + 1) % n];
        if (next.maxAngle < d.maxAngle && next.maxAngle > angle)
            return next.suffix;
        if (i + 1 < n) {
            if (angle <= d.maxAngle)
                return d.suffix;
        } else {
            if (angle <= d.maxAngle || angle <= spriteDirections[0].maxAngle + 180)
                return d.suffix;
            // In the four set, 320 lies beyond R's limit of 315 and so comes round to D.
            return spriteDirections[0].suffix;
        }
    }
    return spriteDirections[0].suffix;
}

float SpriteDirectionData::FlattenSpriteAngle(float angle, AngleSnapping snapping)
{
    // An angle exactly halfway goes to the lower step: 45 gives 0, while 46 gives 90.
    if (snapping == AngleSnapping::NinetyDegrees) {
        if (angle <= 45)
            return 0;
        if (angle <= 135)
            return 90;
        if (angle <= 225)
            return 180;
        if (angle <= 315)
            return 270;
        return 360;
    }
    if (snapping == AngleSnapping::FortyFiveDegrees) {
        if (angle <= 22.5f)
            return 0;
        for (int k = 1; k <= 7; ++k)
            if (angle <= 45.0f * k + 22.5f)
                return 45.0f * k;
        return 360;
    }
    return angle;
}

float SpriteDirectionData::SpriteAngle(float f, float r)
{
    // atan2 form: the same as atan(r / f) shifted into range wherever f != 0, and still right when f == 0.
    float angle = std::atan2(-r, -f) * 57.29577951308232f;
    if (angle < 0)
        angle += 360;
    // Rounding just below zero would come out as almost 360, so -0.0005 ends as 0 here.
    if (angle >= 359.999f)
        angle = 0;
    return angle;
}

} // namespace Vask
