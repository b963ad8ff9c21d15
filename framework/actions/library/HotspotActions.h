#pragma once
// The hotspot actions: switching hotspots on and off, enabling their interaction records, checking a record, and
// highlighting objects or inventory items.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/interaction/InteractionTypes.h"

namespace Vask {

class Button;
class Highlight;
class Hotspot;

/// The hotspot an action works on: a SceneObject parameter, else the object with the constant ID, else the field.
struct HotspotTarget {
    int parameterID = -1;
    int constantID = 0;
    Engine::Ref<Hotspot> hotspot;

    /// Written at the action's own level ("parameterID", "constantID", "hotspot").
    void VisitFields(Engine::FieldVisitor& v);
    Hotspot* Resolve(std::vector<ActionParameter>* parameters) const;
};

/// "Hotspot: Enable or disable".
class ActionHotspotEnable : public Action {
    ENGINE_TYPE(ActionHotspotEnable)
public:
    HotspotTarget target;
    bool affectChildren = false;
    ChangeType changeType = ChangeType::Enable;

    ActionHotspotEnable();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Hotspot> runtimeHotspot;
};

/// "Hotspot: Change interaction" — enables or disables one record.
class ActionInteraction : public Action {
    ENGINE_TYPE(ActionInteraction)
public:
    HotspotTarget target;
    InteractionType interactionType = InteractionType::Use;
    ChangeType changeType = ChangeType::Enable;
    /// Index of the use or inventory record.
    int number = 0;

    ActionInteraction();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Hotspot> runtimeHotspot;
};

/// "Hotspot: Check interaction" — true when the record exists and is enabled.
class ActionInteractionCheck : public ActionCheck {
    ENGINE_TYPE(ActionInteractionCheck)
public:
    HotspotTarget target;
    InteractionType interactionType = InteractionType::Use;
    int number = 0;

    ActionInteractionCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Hotspot> runtimeHotspot;
};

/// What a highlight action acts on.
enum class WhatToHighlight { SceneObject = 0, InventoryItem = 1 };

/// "Object: Highlight".
class ActionHighlight : public Action {
    ENGINE_TYPE(ActionHighlight)
public:
    WhatToHighlight whatToHighlight = WhatToHighlight::SceneObject;
    HighlightType highlightType = HighlightType::Enable;
    bool isInstant = false;
    int parameterID = -1;
    int constantID = 0;
    Engine::Ref<Highlight> highlightObject;
    int invID = 0;

    ActionHighlight();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Highlight> runtimeHighlight;
};

/// The record an interaction type and number name on a hotspot (null when it does not exist).
Button* FindInteractionRecord(Hotspot& hotspot, InteractionType type, int number);

/// Registers the hotspot action kinds (idempotent).
void RegisterHotspotActions();

} // namespace Vask
