#pragma once
// Automated play of a content folder through the player's own start-up: a walkthrough (a readable script of
// input and checkpoints, see content/demo/walkthrough/README.md) and a seeded random explorer.
#include "game/GameLauncher.h"

#include <cstdint>
#include <string>

struct HarnessOptions {
    GameLaunchOptions launch;
    /// Where the frames around a failure are written ("" for a folder beside the data folder).
    std::string framesDir;
};

/// Plays the walkthrough script; 0 when every step and checkpoint holds, 1 on the first failure (named with its
/// file, line and checkpoint; the frames before it are written as PNGs), 2 when the script cannot be read.
int RunWalkthrough(const HarnessOptions& options, const std::string& scriptPath);

/// Plays `frames` frames of random taps, double taps, drags, buttons, back, language switches, saves and loads
/// chosen by `seed`. 1 on the first error logged or a stuck game (paused or in a cutscene with nothing on screen to
/// tap for a minute); the same seed replays the same run.
int RunExplore(const HarnessOptions& options, int frames, uint32_t seed);
