#pragma once
// `storyloom new DIR`: a game folder to start from.
#include <string>

/// Writes a new game folder at `dir` (which must not exist or be empty): the demo's resource library, a
/// project listing one room, and the room itself (a player, a hotspot, a start-up list with a line in English
/// and Korean; the demo's menus come with the library). `demo` is the demo content folder and `starter` the
/// folder with the room and project. Prints what it did or why it could not; returns the exit status.
int WriteNewGame(const std::string& dir, const std::string& demo, const std::string& starter);
