#pragma once
// Remembers an object's transform, its parent and, for objects made or removed during play, its presence.
#include "framework/save/ConstantID.h"
#include "framework/save/LevelData.h"

namespace Vask {

class RememberTransform : public ConstantID {
    ENGINE_TYPE(RememberTransform)
public:
    bool saveParent = false;
    /// The object may be created or destroyed during play; its presence is stored.
    bool saveScenePresence = false;
    /// Constant ID of the object template it was made from.
    int linkedTemplateID = 0;
    bool savePrevented = false;

    void VisitFields(Engine::FieldVisitor& v) override;

    /// World position, Euler angles (degrees), local scale, parent and presence.
    TransformData SaveTransformData();
    /// Re-parents first, then sets the pose; nothing when the record is prevented.
    void LoadTransformData(const TransformData& data);
    /// A copy made during play takes a fresh ID from the reserved negative range on every ConstantID.
    void OnSpawn();

    /// With the object in a character's hand: that character as the parent, with the hand; false otherwise.
    bool SaveHolder(TransformData& data) const;
    /// The next ID for a spawned copy: negative, never one in use or in a stored record.
    static int NextSpawnedID();
};

} // namespace Vask
