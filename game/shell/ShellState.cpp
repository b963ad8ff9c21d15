/*
 * Sets the shell's static instance pointers to null and resets the fake ad service in place; the
 * objects behind the pointers are not destroyed here, so code reading them afterwards must expect
 * null.
 */
#include "game/shell/ShellState.h"

#include "game/ads/CustomAdsManager.h"
#include "game/ads/FakeAdService.h"
#include "game/journal/JournalController.h"
#include "game/journal/JournalUI.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/InGameUI.h"
#include "game/shell/InitialLoading.h"
#include "game/shell/InventoryUI.h"

void ResetShellState()
{
    CustomGameController::instance = nullptr;
    InGameUI::instance = nullptr;
    InitialLoading::instance = nullptr;
    InventoryUI::instance = nullptr;
    JournalController::instance = nullptr;
    JournalUI::instance = nullptr;
    CustomAdsManager::instance = nullptr;
    FakeAdService::Instance().Reset();
}
