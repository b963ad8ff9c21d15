#pragma once
// The save-system operations the runtime core and the runner call, null-safe: without a save system they
// answer "nothing stored, no load in progress".
#include "framework/save/LoadingGame.h"

namespace Vask {

class Player;

class SaveLink {
public:
    static LoadingGame GetLoadingGame();
    static bool IsTakingSaveScreenshot();
    /// The save data holds a record for that player ID.
    static bool DoesPlayerDataExist(int playerID);
    /// Applies the stored record of that player (and its inventory when loadInventory).
    static void AssignPlayerData(int playerID, bool loadInventory, bool apply);
    static void AssignPlayerAllData(Player* player);
    static void AssignPlayerAnimData(Player* player);
    /// A save game is being restored whose current player has this ID.
    static bool IsRestoringSaveOf(int playerID);
    /// Writes the autosave slot.
    static void SaveAutoSave();
    /// Autosaves requested so far (diagnostics).
    static int AutosaveCount();
    /// Back to no autosaves requested (a new world).
    static void Reset() { autosaveCount = 0; }

private:
    static inline int autosaveCount = 0;
};

} // namespace Vask
