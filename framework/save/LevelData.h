#pragma once
// Per-scene save records: what level storage keeps of a scene between visits and inside save files.
#include "framework/save/RecordKind.h"

#include <string>
#include <vector>

namespace Vask {

/// The hand a character holds an object in.
enum class Hand { Left = 0, Right = 1 };

/// One scene object's remember record, as text made by the active file-format handler.
struct ScriptData {
    VASK_SAVE_RECORD(ScriptData)

    int objectID = 0;
    std::string data;

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("objectID", objectID);
        v.Field("data", data);
    }
    bool operator==(const ScriptData&) const = default;
};

/// A remembered transform, its parent and whether the object must be re-created from a template.
struct TransformData {
    VASK_SAVE_RECORD(TransformData)

    int objectID = 0;
    bool savePrevented = false;
    float LocX = 0.0f;
    float LocY = 0.0f;
    float LocZ = 0.0f;
    float RotX = 0.0f;
    float RotY = 0.0f;
    float RotZ = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float ScaleZ = 1.0f;
    bool bringBack = false;
    int linkedTemplateID = 0;
    int parentID = 0;
    bool parentIsNPC = false;
    bool parentIsPlayer = false;
    Hand heldHand = Hand::Left;

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("objectID", objectID);
        v.Field("savePrevented", savePrevented);
        v.Field("LocX", LocX);
        v.Field("LocY", LocY);
        v.Field("LocZ", LocZ);
        v.Field("RotX", RotX);
        v.Field("RotY", RotY);
        v.Field("RotZ", RotZ);
        v.Field("ScaleX", ScaleX);
        v.Field("ScaleY", ScaleY);
        v.Field("ScaleZ", ScaleZ);
        v.Field("bringBack", bringBack);
        v.Field("linkedTemplateID", linkedTemplateID);
        v.Field("parentID", parentID);
        v.Field("parentIsNPC", parentIsNPC);
        v.Field("parentIsPlayer", parentIsPlayer);
        v.Field("heldHand", heldHand);
    }
    bool operator==(const TransformData&) const = default;
};

/// Everything stored of one scene, keyed by its scene number.
struct SingleLevelData {
    VASK_SAVE_RECORD(SingleLevelData)

    std::vector<ScriptData> allScriptData;
    std::vector<TransformData> allTransformData;
    int sceneNumber = 0;
    int navMesh = 0;
    int playerStart = 0;
    int sortingMap = 0;
    int tintMap = 0;
    int onLoadCutscene = 0;
    int onStartCutscene = 0;
    std::string activeLists;
    std::string localVariablesData;

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("allScriptData", allScriptData);
        v.Field("allTransformData", allTransformData);
        v.Field("sceneNumber", sceneNumber);
        v.Field("navMesh", navMesh);
        v.Field("playerStart", playerStart);
        v.Field("sortingMap", sortingMap);
        v.Field("tintMap", tintMap);
        v.Field("onLoadCutscene", onLoadCutscene);
        v.Field("onStartCutscene", onStartCutscene);
        v.Field("activeLists", activeLists);
        v.Field("localVariablesData", localVariablesData);
    }
    bool operator==(const SingleLevelData&) const = default;
};

} // namespace Vask
