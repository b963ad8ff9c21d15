/*
 * Saves and restores a moveable object's layer and pose. For blend shapes, timelines and video
 * players it writes records with no playback state added, and their loads only pass the text to
 * LoadRecord. Saving and loading a moveable both go through LayerName, so they agree on which
 * layer stands for on and which for off.
 */
#include "framework/save/RememberPlayback.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/RememberData.h"

namespace Vask {

namespace {

std::string LayerName(bool isOn)
{
    // The fixed names apply only while there is no settings manager; otherwise both names come
    // from its settings.
    SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return isOn ? "Default" : "Ignore Raycast";
    return isOn ? settings->hotspotLayer : settings->deactivatedLayer;
}

} // namespace

// ---------------------------------------------------------------- Moveable

std::string RememberMoveable::SaveData()
{
    MoveableData data = NewRecord<MoveableData>();
    Engine::Object& o = GetObject();
    // The state is read from the layer alone: an object on any layer other than the hotspot layer
    // is saved as off.
    data.isOn = o.layer == Engine::LayerMask::NameToLayer(LayerName(true));
    const Engine::Transform& t = o.transform;
    Engine::Vec3 p = t.GetPosition();
    Engine::Quat r = t.GetRotation();
    data.LocX = p.x, data.LocY = p.y, data.LocZ = p.z;
    data.RotW = r.w, data.RotX = r.x, data.RotY = r.y, data.RotZ = r.z;
    // Scale is stored relative to the parent, so LoadData has to put it back with SetLocalScale.
    data.ScaleX = t.LocalScale().x, data.ScaleY = t.LocalScale().y, data.ScaleZ = t.LocalScale().z;
    data.inWorldSpace = true;
    return Serializer::SaveScriptData(data);
}

void RememberMoveable::LoadData(const std::string& stringData)
{
    std::optional<MoveableData> data = LoadRecord<MoveableData>(stringData);
    if (!data)
        return;
    Engine::Object& o = GetObject();
    int layer = Engine::LayerMask::NameToLayer(LayerName(data->isOn));
    // A negative index means the name matches no layer, and the object then keeps its present one.
    if (layer >= 0)
        o.layer = layer;
    o.transform.SetPosition({data->LocX, data->LocY, data->LocZ});
    Engine::Quat r{data->RotX, data->RotY, data->RotZ, data->RotW};
    // Four zeros do not describe a rotation, so such a record leaves the present one in place.
    if (r.x != 0 || r.y != 0 || r.z != 0 || r.w != 0)
        o.transform.SetRotation(r);
    o.transform.SetLocalScale({data->ScaleX, data->ScaleY, data->ScaleZ});
}

// ---------------------------------------------------------------- Blend shapes

std::string RememberShapeable::SaveData() { return Serializer::SaveScriptData(NewRecord<ShapeableData>()); }

void RememberShapeable::LoadData(const std::string& stringData) { LoadRecord<ShapeableData>(stringData); }

// ---------------------------------------------------------------- Timeline and video

void RememberTimeline::VisitFields(Engine::FieldVisitor& v)
{
    Remember::VisitFields(v);
    v.Field("saveBindings", saveBindings);
    v.Field("saveTimelineAsset", saveTimelineAsset);
}

std::string RememberTimeline::SaveData() { return Serializer::SaveScriptData(NewRecord<TimelineData>()); }

void RememberTimeline::LoadData(const std::string& stringData) { LoadRecord<TimelineData>(stringData); }

void RememberVideoPlayer::VisitFields(Engine::FieldVisitor& v)
{
    Remember::VisitFields(v);
    v.Field("saveClipAsset", saveClipAsset);
}

std::string RememberVideoPlayer::SaveData() { return Serializer::SaveScriptData(NewRecord<VideoPlayerData>()); }

void RememberVideoPlayer::LoadData(const std::string& stringData) { LoadRecord<VideoPlayerData>(stringData); }

} // namespace Vask
