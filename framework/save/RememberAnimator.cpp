/*
 * Turns an Animator's parameters, layer weights and playing states, and a SpriteRenderer's
 * materials or sprite, into record text and puts them back. Both components start saving from
 * NewRecord and restoring from LoadRecord, which yields nothing for a prevented record. Animator
 * values are stored by position without names, so restoring depends on the same parameter and
 * layer order as saving. States and sprites are stored as name hashes and found again by hashing
 * the candidates' names.
 */
#include "framework/save/RememberAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/RememberData.h"
#include "framework/save/SaveText.h"

namespace Vask {

namespace {

using ParamType = Engine::AnimatorControllerParameterType;

// Entries each followed by "|"; reading ignores the empty piece after the last one.
std::vector<std::string> Entries(std::string_view text)
{
    // "1|0|" splits into "1", "0" and an empty piece, which is dropped to leave two entries. Empty
    // text must give no entries, so that an Animator without parameters still matches its count of
    // 0.
    std::vector<std::string> out = Engine::Text::Split(text, '|');
    if (!out.empty() && out.back().empty())
        out.pop_back();
    if (text.empty())
        out.clear();
    return out;
}

} // namespace

std::string RememberAnimator::SaveData()
{
    // Made before the Animator is looked up, so an object without one still writes a record with
    // its ID and savePrevented.
    AnimatorData data = NewRecord<AnimatorData>();
    Engine::Animator* animator = GetObject().GetComponent<Engine::Animator>();
    if (!animator)
        return Serializer::SaveScriptData(data);
    for (int i = 0; i < animator->ParameterCount(); ++i) {
        Engine::AnimatorControllerParameter p = animator->GetParameter(i);
        switch (p.type) {
        case ParamType::Bool:
            data.parameterData += animator->GetBool(p.name) ? "1" : "0";
            break;
        case ParamType::Int:
            data.parameterData += std::to_string(animator->GetInteger(p.name));
            break;
        case ParamType::Float:
            data.parameterData += SaveText::FloatText(animator->GetFloat(p.name));
            break;
        case ParamType::Trigger:
            data.parameterData += "0"; // keeps the positions aligned
            break;
        }
        data.parameterData += "|";
    }
    for (int layer = 0; layer < animator->LayerCount(); ++layer) {
        data.layerWeightData += SaveText::FloatText(animator->GetLayerWeight(layer)) + "|";
        // During a transition the state being entered is stored, so restoring lands in the target
        // state and not partway through a blend.
        Engine::AnimatorStateInfo info = animator->IsInTransition(layer) ? animator->GetNextAnimatorStateInfo(layer)
                                                                         : animator->GetCurrentAnimatorStateInfo(layer);
        // Hash 123 at half its length becomes a piece of the form "123,0.5|".
        data.stateData += std::to_string(info.fullPathHash) + "," + SaveText::FloatText(info.normalizedTime) + "|";
    }
    return Serializer::SaveScriptData(data);
}

void RememberAnimator::LoadData(const std::string& stringData)
{
    std::optional<AnimatorData> data = LoadRecord<AnimatorData>(stringData);
    if (!data)
        return;
    Engine::Animator* animator = GetObject().GetComponent<Engine::Animator>();
    if (!animator)
        return;
    std::vector<std::string> params = Entries(data->parameterData);
    std::vector<std::string> weights = Entries(data->layerWeightData);
    std::vector<std::string> states = Entries(data->stateData);
    // All counts are checked before anything is set, so a mismatch leaves the Animator untouched:
    // three stored values against four parameters restore nothing. Comparing states with weights
    // also makes states[layer] valid in the loop below.
    if (static_cast<int>(params.size()) != animator->ParameterCount() ||
        static_cast<int>(weights.size()) != animator->LayerCount() || states.size() != weights.size()) {
        VaskDebug::LogWarning("Cannot restore " + GetObject().name +
                                  "'s Animator: its parameters or layers differ from the saved ones.",
                              &GetObject());
        return;
    }
    // A Trigger matches no branch, so its placeholder is passed over and the trigger is left as it
    // is.
    for (int i = 0; i < animator->ParameterCount(); ++i) {
        Engine::AnimatorControllerParameter p = animator->GetParameter(i);
        const std::string& v = params[i];
        if (p.type == ParamType::Bool)
            animator->SetBool(p.name, v == "1");
        else if (p.type == ParamType::Int)
            animator->SetInteger(p.name, Engine::Text::ToInt(v));
        else if (p.type == ParamType::Float)
            animator->SetFloat(p.name, Engine::Text::ToFloat(v));
    }
    for (int layer = 0; layer < animator->LayerCount(); ++layer) {
        float weight = 0;
        if (Engine::Text::ParseFloat(weights[layer], weight))
            animator->SetLayerWeight(layer, weight);
        std::vector<std::string> hashAndTime = Engine::Text::Split(states[layer], ',');
        int hash = 0;
        float time = 0;
        // A malformed piece, or a layer the controller lacks, skips only the state; the layer's
        // weight has been applied by then.
        if (hashAndTime.size() != 2 || !Engine::Text::ParseInt(hashAndTime[0], hash) ||
            !Engine::Text::ParseFloat(hashAndTime[1], time) || !animator->controller ||
            layer >= static_cast<int>(animator->controller->layers.size()))
            continue;
        const Engine::AnimatorLayer& l = animator->controller->layers[layer];
        // A hash cannot be turned back into a name, so each state's "Layer.State" path is hashed
        // and compared, for example "Base.Walk". With no match the layer keeps playing what it
        // was.
        for (const Engine::AnimatorState& state : l.states)
            if (Engine::Animator::StringToHash(l.name + "." + state.name) == hash)
                animator->Play(state.name, layer, time);
    }
}

std::string RememberMaterial::SaveData()
{
    MaterialData data = NewRecord<MaterialData>();
    if (Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>()) {
        std::vector<std::string> ids;
        for (int64_t id : renderer->materials)
            ids.push_back(std::to_string(id));
        // Without materials the sprite's name hash is stored as the single ID, the form that
        // LoadData hands to RestoreSprite.
        if (renderer->materials.empty() && renderer->sprite && !renderer->sprite->name.empty())
            ids.push_back(std::to_string(Engine::Fnv1a(renderer->sprite->name)));
        data._materialIDs = SaveText::ArrayToString(ids);
    }
    return Serializer::SaveScriptData(data);
}

void RememberMaterial::LoadData(const std::string& stringData)
{
    std::optional<MaterialData> data = LoadRecord<MaterialData>(stringData);
    Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>();
    if (!data || !renderer)
        return;
    std::vector<std::string> ids = SaveText::StringToStringArray(data->_materialIDs);
    // The renderer's present materials decide how the IDs are read: with none, a lone ID is taken
    // as a sprite hash.
    if (renderer->materials.empty()) {
        if (ids.size() == 1)
            RestoreSprite(*renderer, ids[0]);
        return;
    }
    // Stops at the shorter list: three stored IDs and two slots restore the first two. An
    // unreadable or zero ID leaves its slot unchanged, and the later IDs keep their positions.
    for (size_t i = 0; i < ids.size() && i < renderer->materials.size(); ++i) {
        int64_t id = 0;
        if (Engine::Text::ParseInt64(ids[i], id) && id != 0)
            renderer->materials[i] = id;
    }
}

void RememberMaterial::RestoreSprite(Engine::SpriteRenderer& renderer, const std::string& idText)
{
    int64_t id = 0;
    if (!Engine::Text::ParseInt64(idText, id) || id == 0)
        return;
    // The ID is parsed as 64 bits because a 32-bit unsigned hash can exceed the range of int, then
    // narrowed for comparing. A sprite that already matches needs no search through the resource
    // names.
    if (renderer.sprite && Engine::Fnv1a(renderer.sprite->name) == static_cast<uint32_t>(id))
        return;
    // The ID is the hash of the sprite's resource name, the same in every run.
    Engine::Resources& resources = GetWorld().GetResources();
    for (const std::string& name : resources.Names())
        if (Engine::Fnv1a(name) == static_cast<uint32_t>(id)) {
            // The first name with this hash ends the search, even when no sprite is found under
            // it; the current sprite then stays.
            if (auto sprite = Engine::Sprite::Find(resources, name, false))
                renderer.sprite = sprite;
            return;
        }
}

} // namespace Vask
