#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No sound card or display is assumed; a test that wants a real one sets these itself.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
