/*
 * Feeds hand-built SDL events to the translator and reads the outcome back from the input system.
 * Handle's return value tells whether an event was taken as input, while touches and keys are
 * checked only after a frame has run. Finger state carries over from the first half of the test to
 * the second.
 */
#include "engine/core/Headless.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

} // namespace

TEST(SdlInputTest, TranslatesIntoScreenSpaceAndCompactFingerIds)
{
    HeadlessRunner runner;
    InputSystem& input = InputSystem::Install(runner.GetWorld());
    SdlInputTranslator t;
    // A 1280 × 720 screen letterboxed into a 2560 × 1600 window: scale 2, 80 pixels of bar above and below.
    t.scale = 2;
    t.offsetY = 80;
    t.screenHeight = 720;
    t.windowWidth = 2560;
    t.windowHeight = 1600;

    // Finger y 0.05 is 80 window pixels; minus the 80 of bar and divided by 2 it is 0, so the
    // flipped y is 720. The second finger gives (800 - 80) / 2 = 360.
    SDL_Event a = Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.05f);
    SDL_Event b = Finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f);
    EXPECT_TRUE(t.Handle(input, &a));
    EXPECT_TRUE(t.Handle(input, &b));
    SDL_Event fromTouch{};
    fromTouch.type = SDL_MOUSEBUTTONDOWN;
    fromTouch.button.which = SDL_TOUCH_MOUSEID; // the mouse SDL makes from a touch is dropped
    fromTouch.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(t.Handle(input, &fromTouch));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_KP_5;
    EXPECT_TRUE(t.Handle(input, &key));
    SDL_Event other{};
    other.type = SDL_QUIT;
    EXPECT_FALSE(t.Handle(input, &other));
    runner.Frames(1);

    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{640, 720 - 0}));
    EXPECT_EQ(input.GetTouch(1).position, (Vec2{320, 720 - 360}));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Keypad5));

    SDL_Event up = Finger(SDL_FINGERUP, 987654321, 0.5f, 0.05f);
    t.Handle(input, &up);
    runner.Frames(2);
    // Finger 42 still holds id 1 and now comes first in the list, so the new touch sits at index 1
    // with the freed id 0.
    SDL_Event again = Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    t.Handle(input, &again);
    runner.Frames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "a freed finger id is reused";
}
