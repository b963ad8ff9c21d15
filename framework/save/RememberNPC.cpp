/*
 * Saves and restores a character's on/off state and transform, and passes the same record to the
 * NPC component for the rest. Loading switches the hotspot first, then places the object, then
 * lets the NPC read the record, so the NPC's own step has the last word.
 */
#include "framework/save/RememberNPC.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/characters/NPC.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/RememberData.h"

namespace Vask {

std::string RememberNPC::SaveData()
{
    NPCData data = NewRecord<NPCData>();
    Engine::Object& o = GetObject();
    Hotspot* hotspot = o.GetComponent<Hotspot>();
    // Without a hotspot the character counts as on; ApplyOnOff then has nothing to switch.
    data.isOn = hotspot ? hotspot->isOn : true;
    const Engine::Transform& t = o.transform;
    Engine::Vec3 p = t.GetPosition(), e = t.GetEulerAngles(), s = t.LocalScale();
    data.LocX = p.x, data.LocY = p.y, data.LocZ = p.z;
    data.RotX = e.x, data.RotY = e.y, data.RotZ = e.z;
    data.ScaleX = s.x, data.ScaleY = s.y, data.ScaleZ = s.z;
    if (NPC* npc = o.GetComponent<NPC>())
        npc->SaveData(data);
    return Serializer::SaveScriptData(data);
}

void RememberNPC::LoadData(const std::string& stringData)
{
    std::optional<NPCData> data = LoadRecord<NPCData>(stringData);
    if (!data)
        return;
    loadedData = true;
    ApplyOnOff(data->isOn, false);
    Engine::Object& o = GetObject();
    o.transform.SetPosition({data->LocX, data->LocY, data->LocZ});
    o.transform.SetLocalScale({data->ScaleX, data->ScaleY, data->ScaleZ});
    Engine::Quat rotation = Engine::Quat::Euler(data->RotX, data->RotY, data->RotZ);
    // An NPC is turned through its own SetRotation; the transform is set directly only without
    // one.
    if (NPC* npc = o.GetComponent<NPC>()) {
        npc->SetRotation(rotation);
        npc->LoadData(*data);
    } else {
        o.transform.SetRotation(rotation);
    }
}

void RememberNPC::ApplyOnOff(bool isOn, bool)
{
    Hotspot* hotspot = GetObject().GetComponent<Hotspot>();
    if (!hotspot)
        return;
    // Sets the flag directly, not through TurnOn or TurnOff as RememberHotspot does.
    hotspot->isOn = isOn;
    if (SettingsManager* settings = KickStarter::settingsManager()) {
        int layer = Engine::LayerMask::NameToLayer(isOn ? settings->hotspotLayer : settings->deactivatedLayer);
        // A negative layer is not applied, so the object keeps its present one.
        if (layer >= 0)
            GetObject().layer = layer;
    }
}

} // namespace Vask
