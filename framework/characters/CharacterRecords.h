#pragma once
// The render settings a character carries between records and player switches: direction, scale and
// sorting locks, and which sorting map its followers use.
#include <string>

namespace Vask {

class Char;
struct PlayerData;

struct CharRenderData {
    bool lockDirection = false;
    std::string spriteDirection;
    bool lockScale = false;
    float spriteScale = 1;
    bool lockSorting = false;
    int sortingOrder = 0;
    std::string sortingLayer;
    bool followSortingMap = true;
    /// Constant ID of the custom sorting map (0: the scene's default).
    int customSortingMapID = 0;
};

/// The character's render settings now. `who` names it in warnings ("The Player's", "The NPC Mom's").
CharRenderData TakeRenderData(Char& character, const std::string& who);
/// Applies render settings: locks, the sprite direction and scale under their locks, the renderer's sorting
/// under the sorting lock, and every sorting follower's map.
void ApplyRenderData(Char& character, const CharRenderData& data);
/// The head-turn fields of a record. Only a target set by script is kept, by its Constant ID and offset.
struct CharHeadTurnData {
    bool isHeadTurning = false;
    int headTargetID = 0;
    float headTargetX = 0, headTargetY = 0, headTargetZ = 0;
};
/// The character's head target now; `who` names it in the warning for a target without a Constant ID.
CharHeadTurnData TakeHeadTurnData(const Char& character, const std::string& who);
/// Turns the head at once to the stored target when it is found again; otherwise the head comes back at once.
void ApplyHeadTurnData(Char& character, const CharHeadTurnData& data);

/// The render fields of a player record, and back.
CharRenderData RenderDataOf(const PlayerData& record);
void WriteRenderData(const CharRenderData& data, PlayerData& record);

} // namespace Vask
