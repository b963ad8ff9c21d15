#include "framework/save/RememberTransform.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/LevelStorage.h"

namespace Vask {

void RememberTransform::VisitFields(Engine::FieldVisitor& v)
{
    ConstantID::VisitFields(v);
    v.Field("saveParent", saveParent);
    v.Field("saveScenePresence", saveScenePresence);
    v.Field("linkedTemplateID", linkedTemplateID);
    v.Field("savePrevented", savePrevented);
}

TransformData RememberTransform::SaveTransformData()
{
    Engine::Transform& t = GetObject().transform;
    TransformData data;
    data.objectID = constantID;
    data.savePrevented = savePrevented;
    Engine::Vec3 position = t.GetPosition();
    Engine::Vec3 euler = t.GetEulerAngles();
    data.LocX = position.x;
    data.LocY = position.y;
    data.LocZ = position.z;
    data.RotX = euler.x;
    data.RotY = euler.y;
    data.RotZ = euler.z;
    data.ScaleX = t.localScale.x;
    data.ScaleY = t.localScale.y;
    data.ScaleZ = t.localScale.z;
    data.bringBack = saveScenePresence;
    data.linkedTemplateID = saveScenePresence ? linkedTemplateID : 0;
    if (saveParent) {
        if (Engine::Object* parent = GetObject().Parent()) {
            data.parentID = ConstantID::Of(parent);
            if (data.parentID == 0)
                VaskDebug::LogWarning("Could not save " + GetObject().name + "'s parent since it has no Constant ID",
                                      &GetObject());
        }
    }
    return data;
}

void RememberTransform::LoadTransformData(const TransformData& data)
{
    savePrevented = data.savePrevented;
    if (savePrevented)
        return;
    Engine::Object& object = GetObject();
    if (saveParent && data.parentID != 0) {
        if (Engine::Object* parent = ConstantID::FindObject(data.parentID))
            if (parent != &object)
                object.SetParent(parent, true);
    }
    object.transform.SetPosition({data.LocX, data.LocY, data.LocZ});
    object.transform.SetEulerAngles({data.RotX, data.RotY, data.RotZ});
    object.transform.localScale = {data.ScaleX, data.ScaleY, data.ScaleZ};
}

int RememberTransform::NextSpawnedID()
{
    // Authored IDs are positive; spawned copies count down from here, skipping any ID still in use or stored.
    static int next = -1000;
    LevelStorage* storage = KickStarter::levelStorage();
    auto stored = [&](int id) {
        if (!storage)
            return false;
        for (const SingleLevelData& level : storage->allLevelData) {
            for (const TransformData& t : level.allTransformData)
                if (t.objectID == id)
                    return true;
            for (const ScriptData& s : level.allScriptData)
                if (s.objectID == id)
                    return true;
        }
        return false;
    };
    int id = next--;
    while (ConstantID::FindObject(id) || stored(id))
        id = next--;
    return id;
}

void RememberTransform::OnSpawn()
{
    if (linkedTemplateID == 0)
        return;
    int id = NextSpawnedID();
    for (ConstantID* c : GetObject().GetComponents<ConstantID>())
        c->constantID = id;
    VaskDebug::Log("Spawned new instance of " + GetObject().name + ", given new ID: " + std::to_string(id), &GetObject());
}

} // namespace Vask
