#pragma once
// Identity of every save record kind. The numbers are written into binary streams, so they are fixed.
#include <cstdint>
#include <string_view>

namespace Vask {

enum class RecordKind : uint16_t {
    SaveData = 1,
    MainData = 2,
    PlayerData = 3,
    SingleLevelData = 4,
    ScriptData = 5,
    TransformData = 6,
    OptionsData = 7,
    RememberData = 8,
    AnimatorData = 9,
    ColliderData = 10,
    ContainerData = 11,
    ConversationData = 12,
    FootstepSoundData = 13,
    HotspotData = 14,
    MaterialData = 15,
    MoveableData = 16,
    NameData = 17,
    NavMesh2DData = 18,
    NPCData = 19,
    ShapeableData = 20,
    SoundData = 21,
    TimelineData = 22,
    TriggerData = 23,
    VideoPlayerData = 24,
    VisibilityData = 25,
    RoomList = 100, ///< a whole list of SingleLevelData (binary and XML room part)
};

/// A record of some kind, for the handlers' type-erased entry points.
struct RecordRef {
    RecordKind kind = RecordKind::SaveData;
    void* record = nullptr;
};

/// Declares a record's kind and type name inside its body.
#define VASK_SAVE_RECORD(Type)                                                   \
    static constexpr ::Vask::RecordKind recordKind = ::Vask::RecordKind::Type;  \
    static constexpr std::string_view recordName = #Type;

/// The type-erased reference to a record.
template <class T>
RecordRef RefOf(const T& record)
{
    return {T::recordKind, const_cast<T*>(&record)};
}

} // namespace Vask
