#pragma once
// Remember components for hotspots, colliders, triggers and visibility. Each puts its object into its start
// state when it wakes with no record applied, so a record applied before a late wake is not undone.
#include "framework/save/Remember.h"

namespace Vask {

class Hotspot;

/// Whether an object starts on or off.
enum class Vask_OnOff { On = 0, Off = 1 };

/// Shared start-state handling.
class RememberWithStartState : public Remember {
    ENGINE_TYPE(RememberWithStartState)
public:
    Vask_OnOff startState = Vask_OnOff::On;
    /// A record has been applied.
    bool loadedData = false;

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    /// Puts the object on or off; fromStartState is set when waking without a record.
    virtual void ApplyOnOff(bool isOn, bool fromStartState) = 0;
};

/// The object's hotspot: on/off (with its layer), name and line ID, and which interactions have run.
class RememberHotspot : public RememberWithStartState {
    ENGINE_TYPE(RememberHotspot)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
    /// "look|use,use|inv,inv": "1" for an enabled record, "0" for a disabled one.
    static std::string SaveButtonStates(const Hotspot& hotspot);
    /// Applies the flags by position; missing or unreadable entries leave records unchanged.
    static void LoadButtonStates(Hotspot& hotspot, const std::string& states);
    /// "look|use,use|inv,inv": "1" for a record whose interaction has run, every record listed.
    static std::string SaveUsedStates(const Hotspot& hotspot);
    /// Sets exactly the records marked "1" as run; an empty text clears them all.
    static void LoadUsedStates(Hotspot& hotspot, const std::string& states);

protected:
    void ApplyOnOff(bool isOn, bool fromStartState) override;
};

/// The object's 2D collider's enabled flag.
class RememberCollider : public RememberWithStartState {
    ENGINE_TYPE(RememberCollider)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;

protected:
    void ApplyOnOff(bool isOn, bool fromStartState) override;
};

/// A trigger's collider's enabled flag.
class RememberTrigger : public RememberWithStartState {
    ENGINE_TYPE(RememberTrigger)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;

protected:
    void ApplyOnOff(bool isOn, bool fromStartState) override;
};

/// A sprite renderer's enabled flag and, with saveColour, its colour.
class RememberVisibility : public RememberWithStartState {
    ENGINE_TYPE(RememberVisibility)
public:
    bool affectChildren = false;
    bool saveColour = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;

protected:
    void ApplyOnOff(bool isOn, bool fromStartState) override;
};

} // namespace Vask
