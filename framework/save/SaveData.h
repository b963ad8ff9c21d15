/*
 * Defines the plain records that hold a saved game: one global block and a list of per-character
 * blocks, joined in SaveData. Each record lists its fields twice, as members with defaults and as
 * pairs of key and reference in VisitFields, which a visitor type with a suitable Field method can
 * walk. A member left out of VisitFields still compiles but is not seen by a visitor, so its value
 * would not be stored. Equality works member by member, which lets two records be compared whole.
 */
#pragma once
// The game-wide save records. Field order is part of the file format: JSON keys, XML elements and the
// binary stream all follow the order of VisitFields, so fields are only ever appended, never reordered.
#include "framework/save/RecordKind.h"

#include <string>
#include <vector>

namespace Vask {

/// Global state of a saved game.
struct MainData {
    VASK_SAVE_RECORD(MainData)

    int currentPlayerID = 0;
    // Starts at 1 so that a record to which nothing was written stands for normal speed; 0 would
    // stand for stopped time.
    float timeScale = 1.0f;
    std::string runtimeVariablesData;
    std::string customTokenData;
    std::string menuLockData;
    std::string menuVisibilityData;
    std::string menuElementVisibilityData;
    std::string menuJournalData;
    int activeArrows = 0;
    int activeConversation = 0;
    // The default is -1 rather than 0, which leaves 0 free to be a real item's ID.
    int selectedInventoryID = -1;
    bool isGivingItem = false;
    // The flags from here to playerIsOff are phrased as off, so their default of false means on,
    // and a new record has nothing switched off.
    bool cursorIsOff = false;
    bool inputIsOff = false;
    bool interactionIsOff = false;
    bool menuIsOff = false;
    bool movementIsOff = false;
    bool cameraIsOff = false;
    bool triggerIsOff = false;
    bool playerIsOff = false;
    bool canKeyboardControlMenusDuringGameplay = false;
    int toggleCursorState = 0;
    // Music and ambience each have the same five fields with the same types in the same order, so
    // a change to one set usually has to be mirrored in the other.
    std::string musicQueueData;
    std::string lastMusicQueueData;
    int musicTimeSamples = 0;
    int lastMusicTimeSamples = 0;
    std::string oldMusicTimeSamples;
    std::string ambienceQueueData;
    std::string lastAmbienceQueueData;
    int ambienceTimeSamples = 0;
    int lastAmbienceTimeSamples = 0;
    std::string oldAmbienceTimeSamples;
    int movementMethod = 0;
    std::string activeAssetLists;
    std::string activeInputsData;

    // Hands the visitor each member by reference, so the same walk can serve a writer that reads
    // the members and a reader that fills them. That is also why it is not const: a const record
    // has to be copied before it can be visited.
    template <class V>
    void VisitFields(V& v)
    {
        // The text is the stored key and is separate from the member's name. Renaming the member
        // alone does not affect files, while changing the text stops it matching the key in
        // existing JSON and XML.
        v.Field("currentPlayerID", currentPlayerID);
        v.Field("timeScale", timeScale);
        v.Field("runtimeVariablesData", runtimeVariablesData);
        v.Field("customTokenData", customTokenData);
        v.Field("menuLockData", menuLockData);
        v.Field("menuVisibilityData", menuVisibilityData);
        v.Field("menuElementVisibilityData", menuElementVisibilityData);
        v.Field("menuJournalData", menuJournalData);
        v.Field("activeArrows", activeArrows);
        v.Field("activeConversation", activeConversation);
        v.Field("selectedInventoryID", selectedInventoryID);
        v.Field("isGivingItem", isGivingItem);
        v.Field("cursorIsOff", cursorIsOff);
        v.Field("inputIsOff", inputIsOff);
        v.Field("interactionIsOff", interactionIsOff);
        v.Field("menuIsOff", menuIsOff);
        v.Field("movementIsOff", movementIsOff);
        v.Field("cameraIsOff", cameraIsOff);
        v.Field("triggerIsOff", triggerIsOff);
        v.Field("playerIsOff", playerIsOff);
        v.Field("canKeyboardControlMenusDuringGameplay", canKeyboardControlMenusDuringGameplay);
        v.Field("toggleCursorState", toggleCursorState);
        v.Field("musicQueueData", musicQueueData);
        v.Field("lastMusicQueueData", lastMusicQueueData);
        // This field and the next are both integers, so swapping the two calls would still
        // compile, and a binary file written before the swap would load each value into the other
        // without an error.
        v.Field("musicTimeSamples", musicTimeSamples);
        v.Field("lastMusicTimeSamples", lastMusicTimeSamples);
        v.Field("oldMusicTimeSamples", oldMusicTimeSamples);
        v.Field("ambienceQueueData", ambienceQueueData);
        v.Field("lastAmbienceQueueData", lastAmbienceQueueData);
        v.Field("ambienceTimeSamples", ambienceTimeSamples);
        v.Field("lastAmbienceTimeSamples", lastAmbienceTimeSamples);
        v.Field("oldAmbienceTimeSamples", oldAmbienceTimeSamples);
        v.Field("movementMethod", movementMethod);
        v.Field("activeAssetLists", activeAssetLists);
        v.Field("activeInputsData", activeInputsData);
    }
    // Floats are compared exactly, so a timeScale of 0.5 and one of 0.5001 make two records
    // differ, and a NaN makes a record unequal even to itself.
    bool operator==(const MainData&) const = default;
};

/// One player character's saved state.
struct PlayerData {
    VASK_SAVE_RECORD(PlayerData)

    int playerID = 0;
    int currentScene = 0;
    int previousScene = 0;
    std::string currentSceneName;
    std::string previousSceneName;
    std::string openSubScenes;
    // Positions and angles are split into separate floats, so each axis has its own key and a
    // visitor needs no vector type. The player keeps one angle, the main camera three.
    float playerLocX = 0.0f;
    float playerLocY = 0.0f;
    float playerLocZ = 0.0f;
    float playerRotY = 0.0f;
    float playerWalkSpeed = 0.0f;
    float playerRunSpeed = 0.0f;
    std::string playerIdleAnim;
    std::string playerWalkAnim;
    std::string playerTalkAnim;
    std::string playerRunAnim;
    std::string playerWalkSound;
    std::string playerRunSound;
    std::string playerPortraitGraphic;
    std::string playerSpeechLabel;
    int playerDisplayLineID = -1;
    int playerTargetNode = 0;
    int playerPrevNode = 0;
    std::string playerPathData;
    bool playerIsRunning = false;
    bool playerLockedPath = false;
    int playerActivePath = 0;
    bool playerPathAffectY = false;
    // These three mirror the target node, previous node and active path above. The path text and
    // the running, locked and Y flags have no such second copy.
    int lastPlayerTargetNode = 0;
    int lastPlayerPrevNode = 0;
    int lastPlayerActivePath = 0;
    bool playerUpLock = false;
    bool playerDownLock = false;
    bool playerLeftlock = false;
    bool playerRightLock = false;
    // An integer among boolean locks, so it can hold more than two states; turning it into a bool
    // would lose them and change the stored type.
    int playerRunLock = 0;
    bool playerFreeAimLock = false;
    bool playerIgnoreGravity = false;
    bool playerLockDirection = false;
    std::string playerSpriteDirection;
    bool playerLockScale = false;
    float playerSpriteScale = 0.0f;
    bool playerLockSorting = false;
    int playerSortingOrder = 0;
    std::string playerSortingLayer;
    std::string inventoryData;
    bool inCustomCharState = false;
    bool playerLockHotspotHeadTurning = false;
    bool isHeadTurning = false;
    int headTargetID = 0;
    float headTargetX = 0.0f;
    float headTargetY = 0.0f;
    float headTargetZ = 0.0f;
    int gameCamera = 0;
    int lastNavCamera = 0;
    int lastNavCamera2 = 0;
    float mainCameraLocX = 0.0f;
    float mainCameraLocY = 0.0f;
    float mainCameraLocZ = 0.0f;
    float mainCameraRotX = 0.0f;
    float mainCameraRotY = 0.0f;
    float mainCameraRotZ = 0.0f;
    bool isSplitScreen = false;
    bool isTopLeftSplit = false;
    bool splitIsVertical = false;
    int splitCameraID = 0;
    float splitAmountMain = 0.0f;
    float splitAmountOther = 0.0f;
    float shakeIntensity = 0.0f;
    float shakeDuration = 0.0f;
    int shakeEffect = 0;
    bool followSortingMap = false;
    int customSortingMapID = 0;
    // This and playerDisplayLineID default to -1, while the other integers of the record start at
    // 0. A reader that skips absent keys leaves these defaults in place.
    int activeDocumentID = -1;
    std::string collectedDocumentData;
    std::string lastOpenDocumentPagesData;

    // The calls run in the order of the declarations above, which makes a missing one easy to
    // spot. A new member goes at the end of both lists.
    template <class V>
    void VisitFields(V& v)
    {
        v.Field("playerID", playerID);
        v.Field("currentScene", currentScene);
        v.Field("previousScene", previousScene);
        v.Field("currentSceneName", currentSceneName);
        v.Field("previousSceneName", previousSceneName);
        v.Field("openSubScenes", openSubScenes);
        v.Field("playerLocX", playerLocX);
        v.Field("playerLocY", playerLocY);
        v.Field("playerLocZ", playerLocZ);
        v.Field("playerRotY", playerRotY);
        v.Field("playerWalkSpeed", playerWalkSpeed);
        v.Field("playerRunSpeed", playerRunSpeed);
        v.Field("playerIdleAnim", playerIdleAnim);
        v.Field("playerWalkAnim", playerWalkAnim);
        v.Field("playerTalkAnim", playerTalkAnim);
        v.Field("playerRunAnim", playerRunAnim);
        v.Field("playerWalkSound", playerWalkSound);
        v.Field("playerRunSound", playerRunSound);
        v.Field("playerPortraitGraphic", playerPortraitGraphic);
        v.Field("playerSpeechLabel", playerSpeechLabel);
        v.Field("playerDisplayLineID", playerDisplayLineID);
        v.Field("playerTargetNode", playerTargetNode);
        v.Field("playerPrevNode", playerPrevNode);
        v.Field("playerPathData", playerPathData);
        v.Field("playerIsRunning", playerIsRunning);
        v.Field("playerLockedPath", playerLockedPath);
        v.Field("playerActivePath", playerActivePath);
        v.Field("playerPathAffectY", playerPathAffectY);
        v.Field("lastPlayerTargetNode", lastPlayerTargetNode);
        v.Field("lastPlayerPrevNode", lastPlayerPrevNode);
        v.Field("lastPlayerActivePath", lastPlayerActivePath);
        v.Field("playerUpLock", playerUpLock);
        v.Field("playerDownLock", playerDownLock);
        // The key is spelled exactly like the member, with a small l in lock. It has to stay so
        // for existing JSON and XML files to match.
        v.Field("playerLeftlock", playerLeftlock);
        v.Field("playerRightLock", playerRightLock);
        v.Field("playerRunLock", playerRunLock);
        v.Field("playerFreeAimLock", playerFreeAimLock);
        v.Field("playerIgnoreGravity", playerIgnoreGravity);
        v.Field("playerLockDirection", playerLockDirection);
        v.Field("playerSpriteDirection", playerSpriteDirection);
        v.Field("playerLockScale", playerLockScale);
        v.Field("playerSpriteScale", playerSpriteScale);
        v.Field("playerLockSorting", playerLockSorting);
        v.Field("playerSortingOrder", playerSortingOrder);
        v.Field("playerSortingLayer", playerSortingLayer);
        v.Field("inventoryData", inventoryData);
        v.Field("inCustomCharState", inCustomCharState);
        v.Field("playerLockHotspotHeadTurning", playerLockHotspotHeadTurning);
        v.Field("isHeadTurning", isHeadTurning);
        v.Field("headTargetID", headTargetID);
        v.Field("headTargetX", headTargetX);
        v.Field("headTargetY", headTargetY);
        v.Field("headTargetZ", headTargetZ);
        v.Field("gameCamera", gameCamera);
        v.Field("lastNavCamera", lastNavCamera);
        v.Field("lastNavCamera2", lastNavCamera2);
        v.Field("mainCameraLocX", mainCameraLocX);
        v.Field("mainCameraLocY", mainCameraLocY);
        v.Field("mainCameraLocZ", mainCameraLocZ);
        v.Field("mainCameraRotX", mainCameraRotX);
        v.Field("mainCameraRotY", mainCameraRotY);
        v.Field("mainCameraRotZ", mainCameraRotZ);
        v.Field("isSplitScreen", isSplitScreen);
        v.Field("isTopLeftSplit", isTopLeftSplit);
        v.Field("splitIsVertical", splitIsVertical);
        v.Field("splitCameraID", splitCameraID);
        v.Field("splitAmountMain", splitAmountMain);
        v.Field("splitAmountOther", splitAmountOther);
        v.Field("shakeIntensity", shakeIntensity);
        v.Field("shakeDuration", shakeDuration);
        v.Field("shakeEffect", shakeEffect);
        v.Field("followSortingMap", followSortingMap);
        v.Field("customSortingMapID", customSortingMapID);
        v.Field("activeDocumentID", activeDocumentID);
        v.Field("collectedDocumentData", collectedDocumentData);
        v.Field("lastOpenDocumentPagesData", lastOpenDocumentPagesData);
    }
    // Follows the members, not VisitFields, so a member forgotten there still counts here:
    // comparing a record with its reloaded copy then shows the loss, provided the value was not
    // the default.
    bool operator==(const PlayerData&) const = default;
};

/// A saved game's main part: the global block and one record per saved player character.
struct SaveData {
    VASK_SAVE_RECORD(SaveData)

    MainData mainData;
    // The order counts for equality: the same two characters stored the other way round make two
    // SaveData records unequal.
    std::vector<PlayerData> playerData;

    template <class V>
    void VisitFields(V& v)
    {
        // A whole record is handed over here instead of a single value, so a visitor used on
        // SaveData must also accept a nested record and a vector of records.
        v.Field("mainData", mainData);
        v.Field("playerData", playerData);
    }
    bool operator==(const SaveData&) const = default;
};

} // namespace Vask
