/*
 * Pins down how a facing becomes a sprite suffix, with angles in degrees where 0 is down, 90 left,
 * 180 up and 270 right. The tests cover three independent steps: choosing a suffix from a set of
 * directions, snapping an angle to a band, and deriving the angle from a facing relative to the
 * view. They work on plain values and need no world.
 */
#include "framework/characters/SpriteDirectionData.h"

#include <gtest/gtest.h>

namespace {

using Vask::AngleSnapping;
using Vask::SpriteDirectionData;

TEST(SpriteDirections, SuffixForAngleByDirectionSet)
{
    const SpriteDirectionData four(true, false), eight(true, true), none(false, false);
    struct Case {
        const SpriteDirectionData* set;
        float angle;
        const char* suffix;
    };
    // Four directions change over at 45, 135, 225 and 315; eight change over 22.5 either side of
    // each centre. Angles outside 0 to 360 wrap: -30 counts as 330 and 400 as 40, both down.
    for (Case c : {Case{&four, 44, "D"}, Case{&four, 46, "L"}, Case{&four, 180, "U"}, Case{&four, 300, "R"},
                   Case{&four, 316, "D"}, Case{&four, 359, "D"}, Case{&four, -30, "D"}, Case{&four, 400, "D"},
                   Case{&eight, 337.4f, "DR"}, Case{&eight, 337.6f, "D"}, Case{&eight, 0, "D"}, Case{&eight, 22.4f, "D"},
                   Case{&eight, 22.6f, "DL"}, Case{&eight, 100, "L"}, Case{&eight, 135, "UL"}, Case{&eight, 250, "R"},
                   Case{&eight, 210, "UR"}, Case{&none, 90, ""}})
        EXPECT_EQ(c.set->GetDirectionalSuffix(c.angle), c.suffix) << c.angle;

    ASSERT_EQ(eight.spriteDirections.size(), 8u);
    EXPECT_FLOAT_EQ(eight.spriteDirections[0].maxAngle, 22.5f);
    // The last range stops at 337.5, so the remaining angles up to 360 belong to the first entry,
    // "D", which covers both sides of 0.
    EXPECT_FLOAT_EQ(eight.spriteDirections[7].maxAngle, 337.5f);
    EXPECT_FALSE(none.HasDirections());

    // A custom set keeps its own flags; a single entry covers every angle.
    SpriteDirectionData single;
    single.directions = Vask::Directions::Custom;
    single.up = true;
    single.CalcDirections();
    EXPECT_EQ(single.GetDirectionalSuffix(10), "U");
    SpriteDirectionData sides;
    sides.directions = Vask::Directions::Custom;
    sides.left = sides.right = true;
    sides.CalcDirections();
    EXPECT_EQ(sides.GetDirectionalSuffix(90), "L");
    EXPECT_EQ(sides.GetDirectionalSuffix(200), "R");
    // With two sides the nearer one wins: 10 is 80 from left at 90 but 100 from right at 270.
    EXPECT_EQ(sides.GetDirectionalSuffix(10), "L");
}

TEST(SpriteDirections, SnappingBands)
{
    struct Case {
        AngleSnapping snap;
        float in, out;
    };
    // An angle exactly on an edge goes to the lower band: 45 gives 0 and 67.5 gives 45. Above the
    // last edge the result is 360 rather than 0.
    for (Case c : {Case{AngleSnapping::NinetyDegrees, 45, 0}, Case{AngleSnapping::NinetyDegrees, 46, 90},
                   Case{AngleSnapping::NinetyDegrees, 225, 180}, Case{AngleSnapping::NinetyDegrees, 316, 360},
                   Case{AngleSnapping::FortyFiveDegrees, 22.5f, 0}, Case{AngleSnapping::FortyFiveDegrees, 23, 45},
                   Case{AngleSnapping::FortyFiveDegrees, 67.5f, 45}, Case{AngleSnapping::FortyFiveDegrees, 337.5f, 315},
                   Case{AngleSnapping::FortyFiveDegrees, 338, 360}, Case{AngleSnapping::None, 123, 123}})
        EXPECT_FLOAT_EQ(SpriteDirectionData::FlattenSpriteAngle(c.in, c.snap), c.out) << c.in;
}

TEST(SpriteDirections, SpriteAngleFromFacing)
{
    // forward·view-forward, forward·view-right → screen angle; sideways facings (f = 0) must not swap sides.
    struct Case {
        float f, r, angle;
    };
    // Facing against the view direction, f = -1, is angle 0, the front view. Both sideways cases
    // have f = 0, so the sign of r alone must separate 90 from 270.
    for (Case c : {Case{-1, 0, 0}, Case{0, -1, 90}, Case{1, 0, 180}, Case{0, 1, 270}, Case{-0.7071f, 0.7071f, 315},
                   Case{-0.7071f, -0.7071f, 45}, Case{0.7071f, 0.7071f, 225}})
        EXPECT_NEAR(SpriteDirectionData::SpriteAngle(c.f, c.r), c.angle, 0.01f) << c.f << "," << c.r;
}

} // namespace
