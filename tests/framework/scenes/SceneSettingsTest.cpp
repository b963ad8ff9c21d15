/*
 * Checks what the running scene's settings decide: which navigation mesh is on, which vertical
 * reduction factor, attributes and camera perspective apply, and which sound is the default. Each
 * test builds rooms from JSON, opens one and reads the live SceneSettings. That object belongs to
 * the open scene, so the accessor looks it up on each call and follows a scene change.
 */
#include "tests/framework/scenes/ScenesFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/EngineSetup.h"
#include "framework/core/SettingsManager.h"
#include "framework/navigation/NavigationManager.h"

namespace {

class SceneSettingsQueries : public ScenesTest::ScenesWorld {
protected:
    Vask::SceneSettings& Settings() { return *Vask::KickStarter::sceneSettings(); }
};

TEST_F(SceneSettingsQueries, OnlyTheChosenNavigationMeshStaysOn)
{
    Build({"Hall"});
    // The navMesh field names the object with id 41. MeshB is disabled in the JSON, so it has to
    // be switched on, not merely left alone.
    AddRoom("Hall", R"("navMesh": 41)", R"({"id": 40, "name": "MeshA", "components": [{"$type": "NavMeshBase"}]},
        {"id": 41, "name": "MeshB", "components": [{"$type": "NavMeshBase", "enabled": false}]})");
    Open("Hall");
    EXPECT_FALSE(Find("MeshA")->GetComponent<Vask::NavMeshBase>()->IsEnabled());
    EXPECT_TRUE(Find("MeshB")->GetComponent<Vask::NavMeshBase>()->IsEnabled());
}

TEST_F(SceneSettingsQueries, VerticalReductionAttributesAndPerspective)
{
    Build({"Hall"});
    AddRoom("Hall", R"("attributes": [{"id": 2, "label": "Mood", "type": 1, "val": 4}])");
    Open("Hall");
    w.settings->verticalReductionFactor = 0.6f;
    EXPECT_FLOAT_EQ(Settings().GetVerticalReductionFactor(), 0.6f);
    // The scene's own factor counts only once this flag is set; before that the project-wide 0.6
    // is returned.
    Settings().overrideVerticalReductionFactor = true;
    Settings().verticalReductionFactor = 0.25f;
    EXPECT_FLOAT_EQ(Settings().GetVerticalReductionFactor(), 0.25f);

    ASSERT_TRUE(Settings().GetAttribute(2));
    EXPECT_EQ(Settings().GetAttribute(2)->label, "Mood");
    // Attributes are found by id, not by position: the only entry has id 2, so -1 and 3 give null.
    EXPECT_EQ(Settings().GetAttribute(-1), nullptr);
    EXPECT_EQ(Settings().GetAttribute(3), nullptr);

    EXPECT_TRUE(Vask::SceneSettings::IsNative2D());
    Settings().overrideCameraPerspective = true;
    Settings().movingTurning = Vask::MovingTurning::TopDown;
    EXPECT_TRUE(Vask::SceneSettings::IsTopDown());
    EXPECT_FALSE(Vask::SceneSettings::IsNative2D());
    Settings().movingTurning = Vask::MovingTurning::ScreenSpace;
    EXPECT_TRUE(Vask::SceneSettings::ActInScreenSpace());
}

TEST_F(SceneSettingsQueries, DefaultSoundPlaysTheClipFromItsStart)
{
    Engine::RegisterEngineTypes();
    Build({"Hall", "Attic"});
    AddRoom("Attic", R"("defaultSound": 50)",
            R"({"id": 50, "name": "Speaker", "components": [{"$type": "AudioSource"}, {"$type": "Sound"}]})");
    Open("Hall");
    auto clip = Engine::AudioClip::Create("Chime", 100, 1, std::vector<float>(400, 0.0f));
    // Hall names no default sound, so the call only logs one message.
    Settings().PlayDefaultSound(clip, true);
    EXPECT_EQ(w.CountLog(Engine::LogLevel::Info,
                         "Cannot play sound since no Default Sound is defined in the scene - please assign one in the Scene Manager."),
              1u);

    Changer().ChangeScene(Vask::SceneInfo("Attic"), true);
    ASSERT_TRUE(SettleChange());
    // Settings() now resolves to Attic's settings, whose default sound is object 50.
    Settings().PlayDefaultSound(clip, true);
    Engine::AudioSource* source = Find("Speaker")->GetComponent<Engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetClip(), clip);
    EXPECT_TRUE(source->GetLoop());
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_TRUE(source->IsPlaying());
}

} // namespace
