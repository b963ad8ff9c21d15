#include "framework/save/RememberComponents.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/RememberData.h"

namespace Vask {

// ---- start state ----

void RememberWithStartState::Awake()
{
    if (!loadedData)
        ApplyOnOff(startState == Vask_OnOff::On, true);
}

void RememberWithStartState::VisitFields(Engine::FieldVisitor& v)
{
    Remember::VisitFields(v);
    v.Field("startState", startState);
}

// ---- hotspot ----

namespace {

void SetHotspotLayer(Engine::Object& object, bool isOn)
{
    SettingsManager* settings = KickStarter::settingsManager();
    std::string name = settings ? (isOn ? settings->hotspotLayer : settings->deactivatedLayer)
                                : std::string(isOn ? "Default" : "Ignore Raycast");
    int layer = Engine::LayerMask::NameToLayer(name);
    if (layer >= 0)
        object.layer = layer;
}

} // namespace

std::string RememberHotspot::SaveData()
{
    HotspotData data = NewRecord<HotspotData>();
    if (Hotspot* hotspot = GetObject().GetComponent<Hotspot>()) {
        data.isOn = hotspot->isOn;
        data.hotspotName = hotspot->hotspotName;
        data.displayLineID = hotspot->lineID;
    }
    // Look group, use buttons, inventory buttons: this hotspot model keeps no per-button switches.
    data.buttonStates = "||";
    return Serializer::SaveScriptData(data);
}

void RememberHotspot::LoadData(const std::string& stringData)
{
    std::optional<HotspotData> data = LoadRecord<HotspotData>(stringData);
    if (!data)
        return;
    ApplyOnOff(data->isOn, false);
    if (Hotspot* hotspot = GetObject().GetComponent<Hotspot>()) {
        if (!data->hotspotName.empty()) {
            hotspot->hotspotName = data->hotspotName;
            hotspot->lineID = data->displayLineID;
        }
    }
    loadedData = true;
}

void RememberHotspot::ApplyOnOff(bool isOn, bool fromStartState)
{
    SetHotspotLayer(GetObject(), isOn);
    if (Hotspot* hotspot = GetObject().GetComponent<Hotspot>())
        hotspot->isOn = isOn;
}

// ---- colliders and triggers ----

namespace {

bool ColliderOn(Engine::Object& object)
{
    Engine::Collider2D* collider = object.GetComponent<Engine::Collider2D>();
    return collider && collider->IsEnabled();
}

void SetColliderOn(Engine::Object& object, bool isOn)
{
    for (Engine::Collider2D* collider : object.GetComponents<Engine::Collider2D>())
        collider->SetEnabled(isOn);
}

} // namespace

std::string RememberCollider::SaveData()
{
    ColliderData data = NewRecord<ColliderData>();
    data.isOn = ColliderOn(GetObject());
    return Serializer::SaveScriptData(data);
}

void RememberCollider::LoadData(const std::string& stringData)
{
    if (std::optional<ColliderData> data = LoadRecord<ColliderData>(stringData)) {
        ApplyOnOff(data->isOn, false);
        loadedData = true;
    }
}

void RememberCollider::ApplyOnOff(bool isOn, bool)
{
    SetColliderOn(GetObject(), isOn);
}

std::string RememberTrigger::SaveData()
{
    TriggerData data = NewRecord<TriggerData>();
    data.isOn = ColliderOn(GetObject());
    return Serializer::SaveScriptData(data);
}

void RememberTrigger::LoadData(const std::string& stringData)
{
    if (std::optional<TriggerData> data = LoadRecord<TriggerData>(stringData)) {
        ApplyOnOff(data->isOn, false);
        loadedData = true;
    }
}

void RememberTrigger::ApplyOnOff(bool isOn, bool)
{
    SetColliderOn(GetObject(), isOn);
}

// ---- visibility ----

void RememberVisibility::VisitFields(Engine::FieldVisitor& v)
{
    RememberWithStartState::VisitFields(v);
    v.Field("affectChildren", affectChildren);
    v.Field("saveColour", saveColour);
}

std::string RememberVisibility::SaveData()
{
    VisibilityData data = NewRecord<VisibilityData>();
    Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>();
    if (!renderer)
        renderer = GetObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (renderer) {
        data.isOn = renderer->IsEnabled();
        if (saveColour) {
            data.colourR = renderer->color.r;
            data.colourG = renderer->color.g;
            data.colourB = renderer->color.b;
            data.colourA = renderer->color.a;
        }
        data.fadeAlpha = renderer->color.a;
    }
    return Serializer::SaveScriptData(data);
}

void RememberVisibility::LoadData(const std::string& stringData)
{
    std::optional<VisibilityData> data = LoadRecord<VisibilityData>(stringData);
    if (!data)
        return;
    if (saveColour)
        if (Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>())
            renderer->color = Engine::Color{data->colourR, data->colourG, data->colourB, data->colourA};
    ApplyOnOff(data->isOn, false);
    loadedData = true;
}

void RememberVisibility::ApplyOnOff(bool isOn, bool)
{
    if (Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>())
        renderer->SetEnabled(isOn);
    else if (Engine::SpriteRenderer* child = GetObject().GetComponentInChildren<Engine::SpriteRenderer>(true))
        child->SetEnabled(isOn);
    if (affectChildren)
        for (Engine::SpriteRenderer* r : GetObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
            r->SetEnabled(isOn);
}

} // namespace Vask
