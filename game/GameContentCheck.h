#pragma once
// The content checker's pass for the game's own types (storyloom check).

/// Adds the game's checks (Korean texts, journal page IDs, opening and cutscene scenes, localisation sheets).
void RegisterGameContentChecks();
