// The player's minimum line time: a line never leaves before it, whatever its own length gives.
#include "framework/accessibility/ReadingAids.h"
#include "tests/framework/dialogue/SpeechFixture.h"

#include <gtest/gtest.h>

using namespace SpeechTest;

namespace {

TEST_F(SpeechFixture, MinimumLineTimeHoldsShortLinesAndLeavesLongOnesAlone)
{
    struct Case {
        const char* text;
        float minLineTime;
        float settingsMinimum;
        int frames; ///< of 0.1 s until the line has left
    };
    // 0.1 s a character; the line leaves at the late pass after its time ran out.
    const Case cases[] = {
        {"Hello", 0.0f, 0.0f, 6},                                   // 0.5 s of its own
        {"Hello", 3.0f, 0.0f, 31},                                  // held to 3 s
        {"Hello", 1.0f, 2.0f, 21},                                  // the settings' longer minimum stays
        {"abcdefghijklmnopqrstuvwxyz1234567890abcd", 3.0f, 0.0f, 41}, // 4 s of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.minLineTime));
        Vask::ReadingAids::SetMinLineTime(c.minLineTime);
        sm->minimumDisplayTime = c.settingsMinimum;
        auto line = dialog->StartDialog(bob, c.text);
        ASSERT_TRUE(line);
        EXPECT_NEAR(FramesUntilGone(line), c.frames, 1);
    }
    EXPECT_FLOAT_EQ(Vask::Options::optionsData->minLineTime, 3.0f) << "kept in the options";
}

TEST_F(SpeechFixture, MinimumLineTimeStaysWithinItsRange)
{
    Vask::ReadingAids::SetMinLineTime(-2.0f);
    EXPECT_FLOAT_EQ(Vask::ReadingAids::MinLineTime(), 0.0f);
    Vask::ReadingAids::SetMinLineTime(100.0f);
    EXPECT_FLOAT_EQ(Vask::ReadingAids::MinLineTime(), 30.0f);
}

} // namespace
