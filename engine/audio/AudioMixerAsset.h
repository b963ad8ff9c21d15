#pragma once
// An authored mixer: a tree of named groups with volumes in dB, parameters exposed by name, and snapshots
// (named sets of group volumes) that the mixer moves to over real seconds, alone or as a weighted blend.
// Authored as "*.asset.json": {"$type": "AudioMixerAsset", "groups": [...], "snapshots": [...], ...}.
#include "engine/core/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FieldVisitor;

/// One group of the tree; "" as parent makes it a root (normally "Master").
struct AudioMixerGroupData {
    std::string name;
    std::string parent;
    float volume = 0.0f; ///< dB
    void VisitFields(FieldVisitor& v);
};

/// A parameter name that scripts set and read, bound to a group's volume.
struct AudioMixerExposedParameter {
    std::string name;
    std::string group;
    void VisitFields(FieldVisitor& v);
};

struct AudioMixerSnapshotVolume {
    std::string group;
    float volume = 0.0f; ///< dB
    void VisitFields(FieldVisitor& v);
};

/// A named set of group volumes; groups it does not list keep their authored volume.
struct AudioMixerSnapshotData {
    std::string name;
    std::vector<AudioMixerSnapshotVolume> volumes;
    void VisitFields(FieldVisitor& v);
};

class AudioMixerAsset : public Asset {
    ENGINE_TYPE(AudioMixerAsset)
public:
    std::vector<AudioMixerGroupData> groups;
    std::vector<AudioMixerExposedParameter> exposedParameters;
    std::vector<AudioMixerSnapshotData> snapshots;
    /// Snapshot applied when the mixer starts; "" means the first one, if any.
    std::string startSnapshot;

    void VisitFields(FieldVisitor& v) override;

    /// Index of a group by name or by path from a root ("Master/Music"); −1 when none.
    int FindGroup(std::string_view nameOrPath) const;
    /// Indices of the groups whose path contains the text (all for "").
    std::vector<int> FindMatchingGroups(std::string_view subPath) const;
    /// "Master/Music" for a group index ("" when out of range).
    std::string GroupPath(int group) const;
    int FindSnapshot(std::string_view name) const;

    /// Sets an exposed parameter in dB; it then stays put under snapshots until cleared. False when unknown.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Current value of an exposed parameter in dB; false when unknown.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    /// Hands an exposed parameter back to the snapshots. False when unknown.
    bool ClearFloat(std::string_view parameter);

    /// Moves to a snapshot over real seconds (≤ 0: at once). False (nothing changes) for an unknown name.
    bool TransitionTo(std::string_view snapshot, float seconds);
    /// Moves to the weighted blend of snapshots over real seconds. Unknown names and weights ≤ 0 are left
    /// out; false (nothing changes) when nothing is left.
    bool TransitionToSnapshots(const std::vector<std::string>& snapshotNames, const std::vector<float>& weights, float seconds);
    /// Advances a running transition by real seconds.
    void Update(float realSeconds);
    bool IsTransitioning() const { return transitionLeft > 0.0f; }

    /// Current volume of a group in dB (0 for an unknown index).
    float GroupVolume(int group) const;
    /// Linear gain of a group with every ancestor's volume applied.
    float GroupGain(int group) const;
    /// Counts every change of group volumes, so a consumer knows when to refresh.
    uint64_t Version() const { return version; }

private:
    void EnsureState() const;
    int ParentOf(int group) const;
    std::vector<float> SnapshotTargets(int snapshot) const;

    mutable std::vector<float> current;   ///< dB per group
    mutable std::vector<bool> overridden; ///< set by SetFloat
    mutable bool started = false;
    std::vector<float> from, to;
    float transitionLength = 0.0f;
    float transitionLeft = 0.0f;
    uint64_t version = 1;
};

/// A reference to one snapshot of a mixer, for data (the mixer asset and the snapshot's name).
struct AudioMixerSnapshot {
    std::shared_ptr<AudioMixerAsset> mixer;
    std::string name;
    void VisitFields(FieldVisitor& v);
    /// Transitions the mixer to this snapshot over real seconds; false when the mixer or snapshot is missing.
    bool TransitionTo(float seconds) const;
    bool IsValid() const { return mixer && mixer->FindSnapshot(name) >= 0; }
};

} // namespace Engine
