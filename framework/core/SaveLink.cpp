/*
 * Forwards save queries and commands to the save system, looked up through KickStarter at the time
 * of use instead of being held. Without one, queries give a neutral answer and commands are
 * dropped. The functions taking a Player also do nothing for null, and pass on only its ID.
 */
#include "framework/core/SaveLink.h"

#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/save/SaveSystem.h"

namespace Vask {

LoadingGame SaveLink::GetLoadingGame()
{
    SaveSystem* s = KickStarter::saveSystem();
    return s ? s->loadingGame : LoadingGame::No;
}

bool SaveLink::IsTakingSaveScreenshot()
{
    SaveSystem* s = KickStarter::saveSystem();
    return s && s->IsTakingSaveScreenshot();
}

bool SaveLink::DoesPlayerDataExist(int playerID)
{
    SaveSystem* s = KickStarter::saveSystem();
    return s && s->DoesPlayerDataExist(playerID);
}

void SaveLink::AssignPlayerData(int playerID, bool loadInventory, bool apply)
{
    if (SaveSystem* s = KickStarter::saveSystem())
        s->AssignPlayerData(playerID, loadInventory, apply);
}

void SaveLink::AssignPlayerAllData(Player* player)
{
    if (SaveSystem* s = KickStarter::saveSystem(); s && player)
        s->AssignPlayerAllData(player->ID);
}

bool SaveLink::IsRestoringSaveOf(int playerID)
{
    SaveSystem* s = KickStarter::saveSystem();
    // saveData can be null, so it is tested before the current player is read. Outside the two
    // scene-loading states the answer is false even if the IDs match.
    if (!s || !s->saveData || (s->loadingGame != LoadingGame::InSameScene && s->loadingGame != LoadingGame::InNewScene))
        return false;
    return s->saveData->mainData.currentPlayerID == playerID;
}

void SaveLink::AssignPlayerAnimData(Player* player)
{
    if (SaveSystem* s = KickStarter::saveSystem(); s && player)
        s->AssignPlayerAnimData(player->ID);
}

void SaveLink::SaveAutoSave()
{
    // Counted before the lookup, so a request made without a save system still counts.
    ++autosaveCount;
    if (SaveSystem* s = KickStarter::saveSystem())
        s->SaveAutoSave();
}

int SaveLink::AutosaveCount()
{
    return autosaveCount;
}

} // namespace Vask
