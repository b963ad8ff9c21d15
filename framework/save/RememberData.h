/*
 * Plain value records that carry one object's state between its remember component and the
 * serialiser. A component fills a record and passes it to Serializer::SaveScriptData; on load it
 * gets a record back and copies the values to the object. Each record describes itself through
 * VisitFields, which hands a visitor the name of each stored field together with a reference to
 * it, so that one list fixes what is visited and in which order. The records hold values and no
 * pointers to live objects, so they can be copied and compared apart from the scene.
 */
#pragma once
// The per-object records of the remember components. Every record starts with the base fields, then its
// own fields in declaration order; the order is part of the file format. A field added after a record shipped
// is an OptionalField at its end: always written, and its absence in an older file keeps the default.
#include "framework/save/RecordKind.h"

#include <cstdint>
#include <string>

namespace Vask {

/// Base of the per-object records.
struct RememberData {
    VASK_SAVE_RECORD(RememberData)

    int objectID = 0;
    bool savePrevented = false;

    // A member template cannot be virtual, so a derived record's version hides this one instead of
    // overriding it. Called through a RememberData reference to a HotspotData, it would visit just
    // the two base fields.
    template <class V>
    void VisitFields(V& v)
    {
        // These two precede a derived record's own fields, so changing this pair shifts the layout
        // of every record below.
        v.Field("objectID", objectID);
        v.Field("savePrevented", savePrevented);
    }
    // Compares member by member. The defaulted operator of a derived record begins with this base
    // part, so two records with the same state but different objectID are unequal.
    bool operator==(const RememberData&) const = default;
};
/// An animator's parameters, layer weights and states.
struct AnimatorData : RememberData {
    // The texts carry no description of the controller they came from, so whoever applies them has
    // to check that they fit the animator at hand.
    VASK_SAVE_RECORD(AnimatorData)
    std::string parameterData;
    std::string layerWeightData;
    std::string stateData;

    template <class V>
    void VisitFields(V& v)
    {
        // The derived version hides the base one, so without this call objectID and savePrevented
        // would not be visited at all. It stands first to keep them in front.
        RememberData::VisitFields(v);
        v.Field("parameterData", parameterData);
        v.Field("layerWeightData", layerWeightData);
        v.Field("stateData", stateData);
    }
    bool operator==(const AnimatorData&) const = default;
};

/// A collider's enabled flag.
struct ColliderData : RememberData {
    // Has the same shape as TriggerData but is a type of its own, so either can gain a field
    // without changing the other's layout.
    VASK_SAVE_RECORD(ColliderData)
    bool isOn = false;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isOn", isOn);
    }
    bool operator==(const ColliderData&) const = default;
};

/// A container's items as three integer arrays (array text form).
struct ContainerData : RememberData {
    VASK_SAVE_RECORD(ContainerData)
    std::string _linkedIDs;
    std::string _counts;
    std::string _IDs;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        // The visitor is given this quoted name, not the C++ one. Renaming the member leaves the
        // stored name alone as long as the string, underscore included, stays as it is.
        v.Field("_linkedIDs", _linkedIDs);
        v.Field("_counts", _counts);
        v.Field("_IDs", _IDs);
    }
    bool operator==(const ContainerData&) const = default;
};

/// A conversation's option states (array text form).
struct ConversationData : RememberData {
    VASK_SAVE_RECORD(ConversationData)
    std::string _optionStates;
    std::string _optionLocks;
    std::string _optionChosens;
    int lastOption = 0;
    std::string _optionLabels;
    std::string _optionLineIDs;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("_optionStates", _optionStates);
        v.Field("_optionLocks", _optionLocks);
        v.Field("_optionChosens", _optionChosens);
        // The one integer among the conversation's own fields sits fourth, between _optionChosens
        // and _optionLabels; moving it behind the texts would change the stored order.
        v.Field("lastOption", lastOption);
        v.Field("_optionLabels", _optionLabels);
        v.Field("_optionLineIDs", _optionLineIDs);
    }
    bool operator==(const ConversationData&) const = default;
};

/// Asset IDs of footstep clips (array text form).
struct FootstepSoundData : RememberData {
    VASK_SAVE_RECORD(FootstepSoundData)
    std::string walkSounds;
    std::string runSounds;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        // Both fields are strings, so swapping these two lines would still compile; the order has
        // to be kept by hand.
        v.Field("walkSounds", walkSounds);
        v.Field("runSounds", runSounds);
    }
    bool operator==(const FootstepSoundData&) const = default;
};

/// A hotspot's state, button states and name.
struct HotspotData : RememberData {
    VASK_SAVE_RECORD(HotspotData)
    bool isOn = false;
    // Text made by RememberHotspot::SaveButtonStates. Under the context-sensitive method, with
    // look enabled, the second of two use buttons disabled and no inventory interactions provided,
    // it reads "1|1,0|".
    std::string buttonStates;
    int displayLineID = 0;
    std::string hotspotName;
    /// Which interactions have run, grouped like buttonStates ("1" run, "0" not). Saves made before it
    /// existed lack it, which reads as nothing used.
    std::string usedStates;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isOn", isOn);
        v.Field("buttonStates", buttonStates);
        // Visited before the name, although RememberHotspot::SaveData assigns the name first. The
        // order of assignment is free; the order of these calls is not.
        v.Field("displayLineID", displayLineID);
        v.Field("hotspotName", hotspotName);
        v.OptionalField("usedStates", usedStates);
    }
    bool operator==(const HotspotData&) const = default;
};

/// Asset IDs of a renderer's materials (array text form).
struct MaterialData : RememberData {
    VASK_SAVE_RECORD(MaterialData)
    std::string _materialIDs;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("_materialIDs", _materialIDs);
    }
    bool operator==(const MaterialData&) const = default;
};

/// A moveable object's state and transform.
struct MoveableData : RememberData {
    VASK_SAVE_RECORD(MoveableData)
    bool isOn = false;
    float trackValue = 0.0f;
    int revolutions = 0;
    float LocX = 0.0f;
    float LocY = 0.0f;
    float LocZ = 0.0f;
    bool doEulerRotation = false;
    float RotW = 0.0f;
    float RotX = 0.0f;
    float RotY = 0.0f;
    float RotZ = 0.0f;
    // Scale defaults to 0, not 1, and the rotation parts are all 0 too, so an unfilled record is
    // not a neutral transform. A writer has to set these before the record is applied to an
    // object.
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
    float ScaleZ = 0.0f;
    bool inWorldSpace = false;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isOn", isOn);
        v.Field("trackValue", trackValue);
        v.Field("revolutions", revolutions);
        v.Field("LocX", LocX);
        v.Field("LocY", LocY);
        v.Field("LocZ", LocZ);
        v.Field("doEulerRotation", doEulerRotation);
        // W is visited ahead of X, Y and Z, so code that handles the four by position must not
        // expect W last.
        v.Field("RotW", RotW);
        v.Field("RotX", RotX);
        v.Field("RotY", RotY);
        v.Field("RotZ", RotZ);
        v.Field("ScaleX", ScaleX);
        v.Field("ScaleY", ScaleY);
        v.Field("ScaleZ", ScaleZ);
        v.Field("inWorldSpace", inWorldSpace);
    }
    bool operator==(const MoveableData&) const = default;
};

/// An object's name.
struct NameData : RememberData {
    VASK_SAVE_RECORD(NameData)
    std::string newName;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("newName", newName);
    }
    bool operator==(const NameData&) const = default;
};

/// Constant IDs of a navigation mesh's holes (array text form).
struct NavMesh2DData : RememberData {
    VASK_SAVE_RECORD(NavMesh2DData)
    std::string _linkedIDs;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("_linkedIDs", _linkedIDs);
    }
    bool operator==(const NavMesh2DData&) const = default;
};

/// A non-player character's state, transform and path.
struct NPCData : RememberData {
    // RememberNPC sets isOn, position, rotation and scale itself, then hands the same record to
    // the NPC component. For an object without that component the other fields are saved at their
    // defaults.
    VASK_SAVE_RECORD(NPCData)
    bool isOn = false;
    float LocX = 0.0f;
    float LocY = 0.0f;
    float LocZ = 0.0f;
    // Euler angles, so there is no W as in MoveableData; RememberNPC rebuilds the rotation from
    // them with Quat::Euler.
    float RotX = 0.0f;
    float RotY = 0.0f;
    float RotZ = 0.0f;
    // The local scale. A default of 0 would shrink the character to nothing, so RememberNPC writes
    // it with or without an NPC component.
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
    float ScaleZ = 0.0f;
    std::string idleAnim;
    std::string walkAnim;
    std::string talkAnim;
    std::string runAnim;
    std::string walkSound;
    std::string runSound;
    std::string portraitGraphic;
    float walkSpeed = 0.0f;
    float runSpeed = 0.0f;
    bool lockDirection = false;
    std::string spriteDirection;
    bool lockScale = false;
    float spriteScale = 0.0f;
    bool lockSorting = false;
    int sortingOrder = 0;
    std::string sortingLayer;
    int pathID = 0;
    int targetNode = 0;
    int prevNode = 0;
    std::string pathData;
    bool isRunning = false;
    bool pathAffectY = false;
    int lastPathID = 0;
    int lastTargetNode = 0;
    int lastPrevNode = 0;
    int followTargetID = 0;
    bool followTargetIsPlayer = false;
    float followFrequency = 0.0f;
    float followDistance = 0.0f;
    float followDistanceMax = 0.0f;
    bool followFaceWhenIdle = false;
    bool followRandomDirection = false;
    bool inCustomCharState = false;
    bool isHeadTurning = false;
    int headTargetID = 0;
    float headTargetX = 0.0f;
    float headTargetY = 0.0f;
    float headTargetZ = 0.0f;
    bool followSortingMap = false;
    int customSortingMapID = 0;
    std::string speechLabel;
    int displayLineID = 0;

    // A member declared above but left out of this list would still take part in operator==, yet
    // never be visited, so it would come back from a file at its default. With this many fields,
    // compare the two lists after an edit.
    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isOn", isOn);
        v.Field("LocX", LocX);
        v.Field("LocY", LocY);
        v.Field("LocZ", LocZ);
        v.Field("RotX", RotX);
        v.Field("RotY", RotY);
        v.Field("RotZ", RotZ);
        v.Field("ScaleX", ScaleX);
        v.Field("ScaleY", ScaleY);
        v.Field("ScaleZ", ScaleZ);
        v.Field("idleAnim", idleAnim);
        v.Field("walkAnim", walkAnim);
        v.Field("talkAnim", talkAnim);
        v.Field("runAnim", runAnim);
        v.Field("walkSound", walkSound);
        v.Field("runSound", runSound);
        v.Field("portraitGraphic", portraitGraphic);
        v.Field("walkSpeed", walkSpeed);
        v.Field("runSpeed", runSpeed);
        v.Field("lockDirection", lockDirection);
        v.Field("spriteDirection", spriteDirection);
        v.Field("lockScale", lockScale);
        v.Field("spriteScale", spriteScale);
        v.Field("lockSorting", lockSorting);
        v.Field("sortingOrder", sortingOrder);
        v.Field("sortingLayer", sortingLayer);
        v.Field("pathID", pathID);
        v.Field("targetNode", targetNode);
        v.Field("prevNode", prevNode);
        v.Field("pathData", pathData);
        v.Field("isRunning", isRunning);
        v.Field("pathAffectY", pathAffectY);
        v.Field("lastPathID", lastPathID);
        v.Field("lastTargetNode", lastTargetNode);
        v.Field("lastPrevNode", lastPrevNode);
        v.Field("followTargetID", followTargetID);
        v.Field("followTargetIsPlayer", followTargetIsPlayer);
        v.Field("followFrequency", followFrequency);
        v.Field("followDistance", followDistance);
        v.Field("followDistanceMax", followDistanceMax);
        v.Field("followFaceWhenIdle", followFaceWhenIdle);
        v.Field("followRandomDirection", followRandomDirection);
        v.Field("inCustomCharState", inCustomCharState);
        v.Field("isHeadTurning", isHeadTurning);
        v.Field("headTargetID", headTargetID);
        v.Field("headTargetX", headTargetX);
        v.Field("headTargetY", headTargetY);
        v.Field("headTargetZ", headTargetZ);
        v.Field("followSortingMap", followSortingMap);
        v.Field("customSortingMapID", customSortingMapID);
        v.Field("speechLabel", speechLabel);
        v.Field("displayLineID", displayLineID);
    }
    bool operator==(const NPCData&) const = default;
};

/// Active shape keys and values (array text form).
struct ShapeableData : RememberData {
    VASK_SAVE_RECORD(ShapeableData)
    std::string _activeKeyIDs;
    std::string _values;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("_activeKeyIDs", _activeKeyIDs);
        v.Field("_values", _values);
    }
    bool operator==(const ShapeableData&) const = default;
};

/// A sound's playback state.
struct SoundData : RememberData {
    VASK_SAVE_RECORD(SoundData)
    bool isPlaying = false;
    bool isLooping = false;
    int samplePoint = 0;
    std::string clipID;
    float relativeVolume = 0.0f;
    float maxVolume = 0.0f;
    float smoothVolume = 0.0f;
    float fadeTime = 0.0f;
    float originalFadeTime = 0.0f;
    // A plain int, so the numbering its writer uses becomes part of saved files; renumbering would
    // change what older records mean.
    int fadeType = 0;
    float otherVolume = 0.0f;
    float targetRelativeVolume = 0.0f;
    float originalRelativeVolume = 0.0f;
    float relativeChangeTime = 0.0f;
    float originalRelativeChangeTime = 0.0f;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isPlaying", isPlaying);
        v.Field("isLooping", isLooping);
        v.Field("samplePoint", samplePoint);
        v.Field("clipID", clipID);
        v.Field("relativeVolume", relativeVolume);
        v.Field("maxVolume", maxVolume);
        v.Field("smoothVolume", smoothVolume);
        v.Field("fadeTime", fadeTime);
        v.Field("originalFadeTime", originalFadeTime);
        v.Field("fadeType", fadeType);
        v.Field("otherVolume", otherVolume);
        v.Field("targetRelativeVolume", targetRelativeVolume);
        v.Field("originalRelativeVolume", originalRelativeVolume);
        v.Field("relativeChangeTime", relativeChangeTime);
        v.Field("originalRelativeChangeTime", originalRelativeChangeTime);
    }
    bool operator==(const SoundData&) const = default;
};

/// A timeline director's state.
struct TimelineData : RememberData {
    VASK_SAVE_RECORD(TimelineData)
    bool isPlaying = false;
    // A double keeps fine steps at large values: near 20000 neighbouring floats are already about
    // 0.002 apart, so a restored position could land slightly off.
    double currentTime = 0.0;
    std::string trackObjectData;
    std::string timelineAssetID;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isPlaying", isPlaying);
        v.Field("currentTime", currentTime);
        v.Field("trackObjectData", trackObjectData);
        v.Field("timelineAssetID", timelineAssetID);
    }
    bool operator==(const TimelineData&) const = default;
};

/// A trigger's enabled flag.
struct TriggerData : RememberData {
    VASK_SAVE_RECORD(TriggerData)
    bool isOn = false;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isOn", isOn);
    }
    bool operator==(const TriggerData&) const = default;
};

/// A video player's state.
struct VideoPlayerData : RememberData {
    VASK_SAVE_RECORD(VideoPlayerData)
    bool isPlaying = false;
    // Sixty-four bits wide, so a frame number above 2147483647 still fits. It is stored beside
    // currentTime, and neither is derived from the other here.
    int64_t currentFrame = 0;
    double currentTime = 0.0;
    std::string clipAssetID;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isPlaying", isPlaying);
        v.Field("currentFrame", currentFrame);
        v.Field("currentTime", currentTime);
        v.Field("clipAssetID", clipAssetID);
    }
    bool operator==(const VideoPlayerData&) const = default;
};

/// A renderer's visibility, fade and colour.
struct VisibilityData : RememberData {
    // RememberVisibility fills isOn, fadeAlpha and, when asked, the colour. The fade and tint
    // fields it does not set are still visited at their defaults, because they hold their places
    // in the stored order.
    VASK_SAVE_RECORD(VisibilityData)
    bool isOn = false;
    bool isFading = false;
    bool isFadingIn = false;
    float fadeTime = 0.0f;
    float fadeStartTime = 0.0f;
    // RememberVisibility stores the renderer's alpha here even without saveColour; with it,
    // colourA holds the same value.
    float fadeAlpha = 0.0f;
    bool useDefaultTintMap = false;
    int tintMapID = 0;
    float tintIntensity = 0.0f;
    // The defaults describe fully transparent black. They are also what is stored when the colour
    // is not saved, so a reader needs to know from elsewhere whether these four count;
    // RememberVisibility goes by its saveColour flag.
    float colourR = 0.0f;
    float colourG = 0.0f;
    float colourB = 0.0f;
    float colourA = 0.0f;

    template <class V>
    void VisitFields(V& v)
    {
        RememberData::VisitFields(v);
        v.Field("isOn", isOn);
        v.Field("isFading", isFading);
        v.Field("isFadingIn", isFadingIn);
        v.Field("fadeTime", fadeTime);
        v.Field("fadeStartTime", fadeStartTime);
        v.Field("fadeAlpha", fadeAlpha);
        v.Field("useDefaultTintMap", useDefaultTintMap);
        v.Field("tintMapID", tintMapID);
        v.Field("tintIntensity", tintIntensity);
        v.Field("colourR", colourR);
        v.Field("colourG", colourG);
        v.Field("colourB", colourB);
        v.Field("colourA", colourA);
    }
    // Floats are compared exactly, without a tolerance, so the smallest difference in one colour
    // part makes two records unequal.
    bool operator==(const VisibilityData&) const = default;
};

} // namespace Vask
