/*
 * Turns the state of four kinds of component into text records and back. Saving fills a new record
 * only when the component is on the object, so a missing component still yields a record. Loading
 * needs both a readable record and the component, and otherwise changes nothing. Lists travel as
 * joined numbers: items as three parallel lists, mesh holes as constant IDs, and clips as asset
 * IDs that are looked up again on load.
 */
#include "framework/save/RememberObjects.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/physics/ShapeColliders2D.h"
#include "framework/audio/FootstepSounds.h"
#include "framework/audio/Sound.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/inventory/JournalData.h"
#include "framework/navigation/NavigationEngine.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/save/RememberData.h"

namespace Vask {

namespace {

/// The stored integers, nothing when the text is not an integer array.
std::vector<int> Ints(const std::string& text)
{
    return SaveText::StringToIntArray(text).value_or(std::vector<int>{});
}

std::string ClipIDs(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips)
{
    std::string text;
    for (size_t i = 0; i < clips.size(); ++i) {
        if (i > 0)
            text += "|";
        // A missing clip is written as 0, so assets 12, none and 40 give "12|0|40". FindClips
        // drops the 0, so two clips come back and the later one moves up a place.
        text += clips[i] ? std::to_string(clips[i]->assetID) : "0";
    }
    return text;
}

/// The clips found again by asset ID; an empty list when none is found.
std::vector<std::shared_ptr<Engine::AudioClip>> FindClips(Engine::World& world, const std::string& text)
{
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (const std::string& piece : Engine::Text::Split(text, '|')) {
        int64_t id = 0;
        if (!Engine::Text::ParseInt64(piece, id) || id == 0)
            continue;
        // A live asset is preferred; the world's resources are asked only when there is none with
        // that ID or it is not an audio clip.
        auto clip = std::dynamic_pointer_cast<Engine::AudioClip>(Engine::Asset::FindLive(id));
        if (!clip)
            clip = std::dynamic_pointer_cast<Engine::AudioClip>(world.GetResources().FindByAssetID(id));
        if (clip)
            clips.push_back(clip);
    }
    return clips;
}

} // namespace

// ---------------------------------------------------------------- Sound

std::string RememberSound::SaveData()
{
    SoundData data = NewRecord<SoundData>();
    if (Sound* sound = GetObject().GetComponent<Sound>())
        sound->GetSaveData(data);
    return Serializer::SaveScriptData(data);
}

void RememberSound::LoadData(const std::string& stringData, bool restoringSaveFile)
{
    std::optional<SoundData> data = LoadRecord<SoundData>(stringData);
    Sound* sound = GetObject().GetComponent<Sound>();
    if (!data || !sound)
        return;
    // The one-argument overload passes false for restoringSaveFile, so a surviving sound takes its
    // stored state only through a call that passes true; music takes it through neither.
    if (sound->soundType == SoundType::Music || (sound->surviveSceneChange && !restoringSaveFile))
        return;
    sound->LoadData(*data);
}

// ---------------------------------------------------------------- Container

std::string RememberContainer::SaveData()
{
    ContainerData data = NewRecord<ContainerData>();
    if (JournalData* container = GetObject().GetComponent<JournalData>()) {
        std::vector<int> linked, counts, ids;
        for (const ContainerItem& item : container->items) {
            linked.push_back(item.linkedID);
            counts.push_back(item.count);
            ids.push_back(item.id);
        }
        data._linkedIDs = SaveText::ArrayToString(linked);
        data._counts = SaveText::ArrayToString(counts);
        data._IDs = SaveText::ArrayToString(ids);
    }
    return Serializer::SaveScriptData(data);
}

void RememberContainer::LoadData(const std::string& stringData)
{
    std::optional<ContainerData> data = LoadRecord<ContainerData>(stringData);
    JournalData* container = GetObject().GetComponent<JournalData>();
    if (!data || !container)
        return;
    std::vector<int> linked = Ints(data->_linkedIDs), counts = Ints(data->_counts), ids = Ints(data->_IDs);
    // The old items go only after the record and the container are both known to exist, so a
    // failed load does not empty it.
    container->items.clear();
    // The linked IDs decide how many items there are. A shorter count list gives 1 and a shorter
    // ID list gives the position: linked 5 and 7 with the single count 3 and no IDs make item 5
    // with count 3 and ID 0, and item 7 with count 1 and ID 1.
    for (size_t i = 0; i < linked.size(); ++i)
        container->items.push_back({.linkedID = linked[i], .count = i < counts.size() ? counts[i] : 1, .id = i < ids.size() ? ids[i] : static_cast<int>(i)});
}

// ---------------------------------------------------------------- Navigation mesh holes

std::string RememberNavMesh2D::SaveData()
{
    NavMesh2DData data = NewRecord<NavMesh2DData>();
    if (NavigationMesh* mesh = GetObject().GetComponent<NavigationMesh>()) {
        std::vector<int> ids;
        for (const auto& hole : mesh->polygonColliderHoles) {
            if (!hole)
                continue;
            // An ID of 0 leaves nothing to find the hole by on load, so it is reported and kept
            // out of the record.
            int id = ConstantID::Of(&hole->GetObject());
            if (id == 0)
                VaskDebug::LogWarning("Cannot save " + GetObject().name + "'s holes because " + hole->GetObject().name + " has no Constant ID!");
            else
                ids.push_back(id);
        }
        data._linkedIDs = SaveText::ArrayToString(ids);
    }
    return Serializer::SaveScriptData(data);
}

void RememberNavMesh2D::LoadData(const std::string& stringData)
{
    std::optional<NavMesh2DData> data = LoadRecord<NavMesh2DData>(stringData);
    NavigationMesh* mesh = GetObject().GetComponent<NavigationMesh>();
    if (!data || !mesh)
        return;
    // Present holes are cleared before the stored ones are added, so the record replaces the set
    // instead of adding to it.
    mesh->polygonColliderHoles.clear();
    mesh->ResetHoles();
    for (int id : Ints(data->_linkedIDs))
        if (auto* hole = ConstantID::FindComponent<Engine::PolygonCollider2D>(id))
            mesh->AddHole(hole);
}

// ---------------------------------------------------------------- Footsteps

std::string RememberFootstepSounds::SaveData()
{
    FootstepSoundData data = NewRecord<FootstepSoundData>();
    if (FootstepSounds* steps = GetObject().GetComponent<FootstepSounds>()) {
        data.walkSounds = ClipIDs(steps->footstepSounds);
        data.runSounds = ClipIDs(steps->runSounds);
    }
    return Serializer::SaveScriptData(data);
}

void RememberFootstepSounds::LoadData(const std::string& stringData)
{
    std::optional<FootstepSoundData> data = LoadRecord<FootstepSoundData>(stringData);
    FootstepSounds* steps = GetObject().GetComponent<FootstepSounds>();
    if (!data || !steps)
        return;
    // An empty result keeps the clips already there, so a record whose assets cannot be found does
    // not strip them. Walking and running lists are judged apart.
    if (auto walk = FindClips(GetWorld(), data->walkSounds); !walk.empty())
        steps->footstepSounds = std::move(walk);
    if (auto run = FindClips(GetWorld(), data->runSounds); !run.empty())
        steps->runSounds = std::move(run);
}

} // namespace Vask
