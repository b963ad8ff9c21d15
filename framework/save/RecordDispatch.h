#pragma once
// Calls a generic function with the concrete record behind a RecordRef. Used by file-format handlers,
// which write every record kind through one set of visitors.
#include "framework/save/LevelData.h"
#include "framework/save/OptionsData.h"
#include "framework/save/RememberData.h"
#include "framework/save/SaveData.h"

namespace Vask {

#define VASK_SAVE_RECORD_TYPES(X)                                                                                 \
    X(SaveData) X(MainData) X(PlayerData) X(SingleLevelData) X(ScriptData) X(TransformData) X(OptionsData)        \
    X(RememberData) X(AnimatorData) X(ColliderData) X(ContainerData) X(ConversationData) X(FootstepSoundData)     \
    X(HotspotData) X(MaterialData) X(MoveableData) X(NameData) X(NavMesh2DData) X(NPCData) X(ShapeableData)       \
    X(SoundData) X(TimelineData) X(TriggerData) X(VideoPlayerData) X(VisibilityData)

/// Calls f(record) with the record's concrete type; returns fallback for an unknown kind (or RoomList).
template <class R, class F>
R DispatchRecord(RecordRef ref, R fallback, F&& f)
{
    switch (ref.kind) {
#define VASK_DISPATCH_CASE(Type)                                                                                  \
    case RecordKind::Type:                                                                                        \
        return f(*static_cast<Type*>(ref.record));
        VASK_SAVE_RECORD_TYPES(VASK_DISPATCH_CASE)
#undef VASK_DISPATCH_CASE
    default:
        return fallback;
    }
}

} // namespace Vask
