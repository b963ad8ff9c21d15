/*
 * Checks the mixer's data model without playing sound: group lookup and gain, snapshots and
 * exposed parameters. Every test starts from the same three-group mixer and refers to groups by
 * index. Volumes are in decibels and change through Update or at once when the duration is 0.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerAsset.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Order matters: tests use 0 for Master, 1 for Music and 2 for SFX. Normal lists no volumes, so it
// means the authored ones, and Quiet names one group bare and one by path to cover both lookups.
AudioMixerAsset MakeMixer()
{
    AudioMixerAsset m;
    m.groups = {{"Master", "", 0.0f}, {"Music", "Master", 0.0f}, {"SFX", "Master", -10.0f}};
    m.exposedParameters = {{"MusicVolume", "Music"}, {"MasterVolume", "Master"}};
    m.snapshots = {{"Normal", {}}, {"Quiet", {{"Music", -20.0f}, {"Master/SFX", -30.0f}}}, {"Silent", {{"Master", -80.0f}}}};
    return m;
}

} // namespace

TEST(AudioMixerAsset, GroupsResolveByNameAndPathAndChainGains)
{
    AudioMixerAsset m = MakeMixer();
    EXPECT_EQ(m.FindGroup("Music"), 1);
    EXPECT_EQ(m.FindGroup("Master/SFX"), 2);
    EXPECT_EQ(m.FindGroup("Other/SFX"), -1);
    EXPECT_EQ(m.GroupPath(2), "Master/SFX");
    // The match includes Master itself and both children.
    EXPECT_EQ(m.FindMatchingGroups("Master").size(), 3u);

    ASSERT_TRUE(m.SetFloat("MasterVolume", -6.0206f));
    // -6.0206 dB is a linear factor of about 0.5.
    EXPECT_NEAR(m.GroupGain(2), 0.5f * DecibelsToLinear(-10.0f), 1e-5f); // parent × own
    float db = 0;
    ASSERT_TRUE(m.GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, -6.0206f);
    EXPECT_FALSE(m.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(m.GetFloat("Nope", db));

    // A parent cycle in data does not hang the walk.
    m.groups[0].parent = "Music";
    EXPECT_GT(m.GroupGain(1), 0.0f);
    EXPECT_FALSE(m.GroupPath(1).empty());
}

TEST(AudioMixerAsset, SnapshotTransitionRunsOverRealTime)
{
    AudioMixerAsset m = MakeMixer();
    EXPECT_FLOAT_EQ(m.GroupVolume(1), 0.0f); // the first snapshot applies at start
    ASSERT_TRUE(m.TransitionTo("Quiet", 2.0f));
    m.Update(1.0f);
    // Half of the 2 s has passed, so Music is halfway from 0 to -20.
    EXPECT_NEAR(m.GroupVolume(1), -10.0f, 1e-4f);
    EXPECT_NEAR(m.GroupVolume(2), -20.0f, 1e-4f); // from its authored −10 towards −30
    EXPECT_TRUE(m.IsTransitioning());
    // Overshoots the remaining second; the volumes must stop at the target.
    m.Update(5.0f);
    EXPECT_FLOAT_EQ(m.GroupVolume(1), -20.0f);
    EXPECT_FALSE(m.IsTransitioning());

    ASSERT_TRUE(m.TransitionTo("Normal", 0.0f)); // at once
    EXPECT_FLOAT_EQ(m.GroupVolume(1), 0.0f);
    EXPECT_FLOAT_EQ(m.GroupVolume(2), -10.0f);
    EXPECT_FALSE(m.TransitionTo("Missing", 1.0f));
    EXPECT_FLOAT_EQ(m.GroupVolume(1), 0.0f);
}

TEST(AudioMixerAsset, WeightedBlendAndExposedOverrides)
{
    AudioMixerAsset m = MakeMixer();
    // 3:1 between Normal (0) and Quiet (−20) for Music.
    ASSERT_TRUE(m.TransitionToSnapshots({"Normal", "Quiet", "Missing"}, {3.0f, 1.0f, 5.0f}, 0.0f));
    // (3 × 0 + 1 × -20) / 4 = -5. The unknown snapshot's weight of 5 is left out of the divisor as
    // well.
    EXPECT_NEAR(m.GroupVolume(1), -5.0f, 1e-4f);
    EXPECT_FALSE(m.TransitionToSnapshots({"Normal"}, {0.0f}, 0.0f)); // nothing with weight

    // An exposed parameter that was set stays put under snapshots until cleared.
    ASSERT_TRUE(m.SetFloat("MusicVolume", -3.0f));
    m.TransitionTo("Quiet", 0.0f);
    EXPECT_FLOAT_EQ(m.GroupVolume(1), -3.0f);
    ASSERT_TRUE(m.ClearFloat("MusicVolume"));
    // Applied again after the override is cleared, to show that the snapshot's value now gets
    // through.
    m.TransitionTo("Quiet", 0.0f);
    EXPECT_FLOAT_EQ(m.GroupVolume(1), -20.0f);
}
