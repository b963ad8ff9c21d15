/*
 * Keeps a tree of group volumes in decibels and moves them between snapshots over time. The
 * authored lists are the source; EnsureState derives working volumes from them on first use, and
 * SetFloat, transitions and Update then change only the working copy. A group set by SetFloat is
 * passed over by transitions until ClearFloat. GroupGain turns the result into a linear factor for
 * the output.
 */
#include "engine/audio/AudioMixerAsset.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Serialize.h"

#include <cmath>

namespace Engine {

void AudioMixerGroupData::VisitFields(FieldVisitor& v)
{
    v.Field("name", name);
    v.Field("parent", parent);
    v.Field("volume", volume);
}

void AudioMixerExposedParameter::VisitFields(FieldVisitor& v)
{
    v.Field("name", name);
    v.Field("group", group);
}

void AudioMixerSnapshotVolume::VisitFields(FieldVisitor& v)
{
    v.Field("group", group);
    v.Field("volume", volume);
}

void AudioMixerSnapshotData::VisitFields(FieldVisitor& v)
{
    v.Field("name", name);
    v.Field("volumes", volumes);
}

void AudioMixerAsset::VisitFields(FieldVisitor& v)
{
    v.Field("groups", groups);
    v.Field("exposedParameters", exposedParameters);
    v.Field("snapshots", snapshots);
    v.Field("startSnapshot", startSnapshot);
    // Freshly read data makes the working volumes stale, so the next EnsureState rebuilds them,
    // which also drops overrides.
    if (v.IsReading())
        started = false;
}

void AudioMixerSnapshot::VisitFields(FieldVisitor& v)
{
    v.Field("mixer", mixer);
    v.Field("name", name);
}

bool AudioMixerSnapshot::TransitionTo(float seconds) const { return mixer && mixer->TransitionTo(name, seconds); }

void AudioMixerAsset::EnsureState() const
{
    // A changed number of groups forces a restart too, which keeps the per-group vectors in step
    // with the list. Editing an authored volume alone does not.
    if (started && current.size() == groups.size())
        return;
    started = true;
    current.resize(groups.size());
    overridden.assign(groups.size(), false);
    for (size_t i = 0; i < groups.size(); ++i)
        current[i] = std::isfinite(groups[i].volume) ? groups[i].volume : 0.0f;
    // An unknown start name, or having no snapshots, gives −1 and leaves the authored volumes in
    // force.
    int start = startSnapshot.empty() ? (snapshots.empty() ? -1 : 0) : FindSnapshot(startSnapshot);
    if (start >= 0)
        current = SnapshotTargets(start);
}

int AudioMixerAsset::ParentOf(int group) const
{
    const std::string& parent = groups[group].parent;
    if (parent.empty())
        return -1;
    // The first group with the parent's name wins. A group is never its own parent, so one that
    // names itself becomes a root, as does one whose parent is not found.
    for (size_t i = 0; i < groups.size(); ++i)
        if (static_cast<int>(i) != group && groups[i].name == parent)
            return static_cast<int>(i);
    return -1;
}

std::string AudioMixerAsset::GroupPath(int group) const
{
    if (group < 0 || group >= static_cast<int>(groups.size()))
        return {};
    std::string path = groups[group].name;
    int g = ParentOf(group);
    // Bounded walk: a parent cycle in data must not hang us.
    for (size_t depth = 0; g >= 0 && depth < groups.size(); ++depth, g = ParentOf(g))
        path = groups[g].name + "/" + path;
    return path;
}

int AudioMixerAsset::FindGroup(std::string_view nameOrPath) const
{
    if (nameOrPath.empty())
        return -1;
    // With a slash the full path must match; without one the bare name is compared, and the first
    // of several groups sharing it is returned.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (size_t i = 0; i < groups.size(); ++i)
        if (isPath ? GroupPath(static_cast<int>(i)) == nameOrPath : groups[i].name == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> AudioMixerAsset::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<int> out;
    for (size_t i = 0; i < groups.size(); ++i)
        if (GroupPath(static_cast<int>(i)).find(subPath) != std::string::npos)
            out.push_back(static_cast<int>(i));
    return out;
}

int AudioMixerAsset::FindSnapshot(std::string_view name) const
{
    for (size_t i = 0; i < snapshots.size(); ++i)
        if (snapshots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The index must be valid, so both callers rule out a negative one first. Entries for unknown
// groups or with non-finite volumes are passed over, and if a group is listed twice the later
// entry counts.
std::vector<float> AudioMixerAsset::SnapshotTargets(int snapshot) const
{
    std::vector<float> target(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
        target[i] = std::isfinite(groups[i].volume) ? groups[i].volume : 0.0f;
    for (const auto& entry : snapshots[snapshot].volumes) {
        int g = FindGroup(entry.group);
        if (g >= 0 && std::isfinite(entry.volume))
            target[g] = entry.volume;
    }
    return target;
}

static const AudioMixerExposedParameter* FindParameter(const std::vector<AudioMixerExposedParameter>& list, std::string_view name)
{
    for (const auto& p : list)
        if (p.name == name)
            return &p;
    return nullptr;
}

bool AudioMixerAsset::SetFloat(std::string_view parameter, float decibels)
{
    EnsureState();
    const auto* p = FindParameter(exposedParameters, parameter);
    int g = p ? FindGroup(p->group) : -1;
    if (g < 0 || !std::isfinite(decibels))
        return false;
    current[g] = decibels;
    // From here on a running transition skips this group, so the value set is not overwritten by
    // the next Update.
    overridden[g] = true;
    ++version;
    return true;
}

bool AudioMixerAsset::GetFloat(std::string_view parameter, float& decibels) const
{
    EnsureState();
    const auto* p = FindParameter(exposedParameters, parameter);
    int g = p ? FindGroup(p->group) : -1;
    if (g < 0)
        return false;
    decibels = current[g];
    return true;
}

bool AudioMixerAsset::ClearFloat(std::string_view parameter)
{
    EnsureState();
    const auto* p = FindParameter(exposedParameters, parameter);
    int g = p ? FindGroup(p->group) : -1;
    if (g < 0)
        return false;
    // Only the mark goes; the volume stays until a transition writes it. One already running picks
    // the group up at its next Update, at the point the blend has reached, so the volume may jump.
    overridden[g] = false;
    return true;
}

bool AudioMixerAsset::TransitionTo(std::string_view snapshot, float seconds)
{
    return TransitionToSnapshots({std::string(snapshot)}, {1.0f}, seconds);
}

bool AudioMixerAsset::TransitionToSnapshots(const std::vector<std::string>& snapshotNames, const std::vector<float>& weights,
                                            float seconds)
{
    EnsureState();
    std::vector<float> target(groups.size(), 0.0f);
    float total = 0.0f;
    // Names and weights are paired by position, and the longer list's surplus is ignored.
    for (size_t i = 0; i < snapshotNames.size() && i < weights.size(); ++i) {
        int s = FindSnapshot(snapshotNames[i]);
        float w = weights[i];
        if (s < 0 || !(w > 0.0f) || !std::isfinite(w))
            continue;
        std::vector<float> t = SnapshotTargets(s);
        for (size_t g = 0; g < groups.size(); ++g)
            target[g] += t[g] * w;
        total += w;
    }
    // Returning before from and to are touched lets a transition already under way carry on.
    if (total <= 0.0f)
        return false;
    // The blend is a weighted mean of decibels, not of linear gains: −10 dB with weight 1 and 0 dB
    // with weight 3 give −2.5 dB.
    for (float& t : target)
        t /= total;
    // Starting from the present volumes means a transition that interrupts another continues
    // without a jump.
    from = current;
    to = std::move(target);
    // NaN and infinite durations are applied at once as well, so the division in Update has a
    // finite, positive length.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        transitionLength = transitionLeft = 0.0f;
        for (size_t g = 0; g < groups.size(); ++g)
            if (!overridden[g])
                current[g] = to[g];
        ++version;
        return true;
    }
    transitionLength = transitionLeft = seconds;
    return true;
}

void AudioMixerAsset::Update(float realSeconds)
{
    EnsureState();
    if (transitionLeft <= 0.0f || to.size() != groups.size() || from.size() != groups.size())
        return;
    if (realSeconds > 0.0f && std::isfinite(realSeconds))
        transitionLeft = std::max(0.0f, transitionLeft - realSeconds);
    // With 0.5 of 2 seconds left t is 0.75, so a group going from −20 dB to 0 dB stands at −5 dB.
    // When no time is left t is 1 and the target is reached.
    float t = 1.0f - transitionLeft / transitionLength;
    for (size_t g = 0; g < groups.size(); ++g)
        if (!overridden[g])
            current[g] = from[g] + (to[g] - from[g]) * t;
    ++version;
}

float AudioMixerAsset::GroupVolume(int group) const
{
    EnsureState();
    return group >= 0 && group < static_cast<int>(current.size()) ? current[group] : 0.0f;
}

float AudioMixerAsset::GroupGain(int group) const
{
    EnsureState();
    if (group < 0 || group >= static_cast<int>(groups.size()))
        return 1.0f;
    float gain = 1.0f;
    int g = group;
    // Multiplying linear gains adds decibels: a group at −6 dB under a parent at −6 dB comes out
    // at −12 dB, about 0.25. The depth limit ends the walk if parents form a cycle.
    for (size_t depth = 0; g >= 0 && depth <= groups.size(); ++depth, g = ParentOf(g))
        gain *= DecibelsToLinear(current[g]);
    return gain;
}

} // namespace Engine
