/*
 * Converts an object's pose, parent link and presence settings to a TransformData record and back,
 * and gives copies made during play their own IDs. Saving first asks SaveHolder whether a
 * character has the object in hand and otherwise falls back to the plain parent. Loading attaches
 * the object to the hand or parent and only then sets the pose, so the stored pose wins over any
 * placement the attachment caused. Parents are stored by constant ID, and OnSpawn renumbers copies
 * so that those of one template do not share an ID.
 */
#include "framework/save/RememberTransform.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Player.h"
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
    // A flat sprite character keeps its facing apart from its object's rotation.
    Char* character = GetObject().GetComponent<Char>();
    Engine::Vec3 euler = character ? character->GetRotation().EulerAngles() : t.GetEulerAngles();
    data.LocX = position.x;
    data.LocY = position.y;
    data.LocZ = position.z;
    data.RotX = euler.x;
    data.RotY = euler.y;
    data.RotZ = euler.z;
    data.ScaleX = t.LocalScale().x;
    data.ScaleY = t.LocalScale().y;
    data.ScaleZ = t.LocalScale().z;
    data.bringBack = saveScenePresence;
    data.linkedTemplateID = saveScenePresence ? linkedTemplateID : 0;
    // When SaveHolder succeeds it has already filled in the parent fields, and the plain parent
    // must not overwrite them: the direct parent may be a hand bone rather than the character.
    if (saveParent && SaveHolder(data))
        return data;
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
    // This branch does not ask for saveParent, and it takes the player from KickStarter rather
    // than by the stored ID, so whoever is the player at load time holds the object.
    if (data.parentIsPlayer) {
        if (Player* player = KickStarter::player())
            player->HoldObject(&object, data.heldHand);
    } else if (saveParent && data.parentID != 0) {
        if (Engine::Object* parent = ConstantID::FindObject(data.parentID)) {
            // Without an NPC on the parent found, the object becomes its ordinary child, unless
            // the ID led back to the object itself.
            NPC* npc = data.parentIsNPC ? parent->GetComponent<NPC>() : nullptr;
            if (npc)
                npc->HoldObject(&object, data.heldHand);
            else if (parent != &object)
                object.SetParent(parent, true);
        }
    }
    object.transform.SetPosition({data.LocX, data.LocY, data.LocZ});
    object.transform.SetEulerAngles({data.RotX, data.RotY, data.RotZ});
    object.transform.SetLocalScale({data.ScaleX, data.ScaleY, data.ScaleZ});
}

// Climbs the ancestors and stops at the first character that has the object in hand, either as its
// held object or below one of its hand bones. A character that merely has it somewhere beneath it
// is passed over, and the record stays untouched when none fits.
bool RememberTransform::SaveHolder(TransformData& data) const
{
    const Engine::Object* self = &GetObject();
    for (Engine::Object* o = self->Parent(); o; o = o->Parent()) {
        Char* holder = o->GetComponent<Char>();
        if (!holder)
            continue;
        Hand hand;
        if (holder->leftHandHeldObject.Get() == self || (holder->leftHandBone && self->IsChildOf(holder->leftHandBone.Get())))
            hand = Hand::Left;
        else if (holder->rightHandHeldObject.Get() == self || (holder->rightHandBone && self->IsChildOf(holder->rightHandBone.Get())))
            hand = Hand::Right;
        else
            continue;
        data.parentID = ConstantID::Of(o);
        data.parentIsPlayer = holder->IsPlayer();
        data.parentIsNPC = !holder->IsPlayer();
        data.heldHand = hand;
        return true;
    }
    return false;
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
    // Each number tried is used up: if -1000 is taken and -1001 is free, the first call returns
    // -1001 and the next one starts at -1002.
    int id = next--;
    // Stored records are searched too, since an object in another scene may have no live
    // counterpart and still own its ID there.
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
