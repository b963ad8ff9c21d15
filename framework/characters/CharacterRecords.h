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
/// The render fields of a player record, and back.
CharRenderData RenderDataOf(const PlayerData& record);
void WriteRenderData(const CharRenderData& data, PlayerData& record);

} // namespace Vask
