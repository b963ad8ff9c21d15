/*
 * Makes the game's types known to the engine and framework, once per process. The content check is
 * registered first, then the components go directly into the type registry, the text and journal
 * actions go through the framework's RegisterAction, and two helpers add the minigame types and
 * the remaining actions. A new component or action has to be added here or in the helper that
 * covers it.
 */
#include "game/GameTypes.h"
#include "game/GameContentCheck.h"

#include "engine/core/Serialize.h"
#include "framework/actions/Action.h"
#include "game/actions/GameActions.h"
#include "game/actions/TextPopupAnimation.h"
#include "game/ads/CustomAdsManager.h"
#include "game/journal/CustomJournalPageUI.h"
#include "game/journal/JournalActions.h"
#include "game/journal/JournalController.h"
#include "game/journal/JournalUI.h"
#include "game/journal/TutorialUI.h"
#include "game/shell/ConsoleDebug.h"
#include "game/minigames/MinigameTypes.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/CustomLanguageText.h"
#include "game/shell/CustomText.h"
#include "game/shell/DisclaimerUI.h"
#include "game/shell/InGameUI.h"
#include "game/shell/InitialLoading.h"
#include "game/shell/InventoryUI.h"
#include "game/shell/OverrideInventory.h"
#include "game/shell/ScreenShape.h"
#include "game/shell/SettingsScreens.h"
#include "game/shell/ShellSounds.h"
#include "game/shell/SpeechScreens.h"
#include "game/shell/TextCutsceneUI.h"
#include "game/shell/TitleScreens.h"

void RegisterGameTypes()
{
    // World setup and the fuzz setup both call this function, so a second call in one process is
    // normal and must not register anything twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterGameContentChecks();
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<InitialLoading>();
    r.Register<DisclaimerUI>();
    r.Register<CustomGameController>();
    r.Register<InGameUI>();
    r.Register<CustomText>();
    r.Register<TextStateMachine>();
    r.Register<TitleUI>();
    r.Register<IntroMenuUI>();
    r.Register<TextCutsceneUI>();
    r.Register<CustomLanguageText>();
    r.Register<InGameSettingsUI>();
    r.Register<CreditUI>();
    r.Register<RateusUI>();
    r.Register<SubtitlesUI>();
    r.Register<SubtitleUISpeaker>();
    r.Register<ConversationUI>();
    r.Register<CustomNavCamRatio>();
    r.Register<SafeArea>();
    r.Register<ButtonUISFX>();
    r.Register<CustomAnimationParameters>();
    r.Register<AnimStateMachineBehavior>();
    r.Register<ConsoleDebug>();
    r.Register<InventoryUI>();
    r.Register<OverrideInventory>();
    r.Register<JournalController>();
    r.Register<JournalUI>();
    r.Register<CustomJournalPageUI>();
    r.Register<TutorialUI>();
    r.Register<CustomAdsManager>();
    // Actions are registered through the framework instead of directly through r, unlike the
    // components above.
    Vask::RegisterAction<TextPopupAnimation>();
    Vask::RegisterAction<JournalAction>();
    Vask::RegisterAction<CheckJournal>();
    RegisterMinigameTypes();
    // The seven actions of GameActions.cpp are listed there, beside their classes.
    RegisterGameActions();
}
