#pragma once
// The player's entry point for a game's own executable. A game built on Storyloom links its types into its own
// player (CMake: storyloom_add_game) and hands them over here; the framework's types and the shell's scripts
// are registered first, so the game's can add to them or replace them.

/// What a game brings to the player.
struct StoryloomGame {
    /// The executable's name, for messages.
    const char* name = "storyloom";
    /// Registers the game's own components, actions and assets with Engine::TypeRegistry; null for none.
    /// Called once, before any content is read, for every command (play, check, types, walkthrough...).
    void (*registerTypes)() = nullptr;
    /// Content folder played and checked when the command line names none; null or "" for the bundled demo.
    const char* content = nullptr;
};

/// Runs the storyloom command line (play, check, new, walkthrough, explore, types) for this game; returns the
/// exit status.
int StoryloomPlayerMain(int argc, char** argv, const StoryloomGame& game);
