/*
 * Checks how a scene is identified by name, number or both, and when asking for one leads to a
 * load. The first tests compare and build infos without a world, and the later ones need rooms in
 * a build and an open scene. A number of -1 stands for "not given", and an empty name for no name.
 */
#include "tests/framework/scenes/ScenesFixture.h"

#include "framework/core/SettingsManager.h"
#include "framework/scenes/SceneInfo.h"

using Vask::ChooseSceneBy;
using Vask::SceneInfo;

namespace {

struct MatchCase {
    SceneInfo a;
    SceneInfo b;
    bool matches;
};

TEST(SceneInfo, MatchingTable)
{
    // Whatever both sides give has to agree, and at least one thing must be given by both. Number
    // 0 is a real scene, so two infos with only 0 match, while two with only -1 do not.
    const MatchCase cases[] = {
        {SceneInfo("", 3), SceneInfo("Attic", 3), true},      // number agrees, one name missing
        {SceneInfo("Attic", 3), SceneInfo("", 3), true},
        {SceneInfo("Attic", -1), SceneInfo("Attic", 7), true}, // a number missing: names decide
        {SceneInfo("Attic", 7), SceneInfo("Attic", -1), true},
        {SceneInfo("Attic", 2), SceneInfo("Attic", 7), false}, // both numbers given and different
        {SceneInfo("Attic", 3), SceneInfo("Cellar", 3), false},
        {SceneInfo("attic", -1), SceneInfo("Attic", -1), false}, // ordinal comparison
        {SceneInfo("", -1), SceneInfo("Attic", -1), false},
        {SceneInfo("", -1), SceneInfo("", -1), false},          // two empty infos name no scene
        {SceneInfo("", 0), SceneInfo("", 0), true},
        {SceneInfo("", 4), SceneInfo("Attic", -1), false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(c.a.Matches(c.b), c.matches) << c.a.name << "/" << c.a.number << " vs " << c.b.name << "/" << c.b.number;
    // The cast picks the overload that takes a pointer, and null matches nothing.
    EXPECT_FALSE(SceneInfo("Attic", 3).Matches(static_cast<const SceneInfo*>(nullptr)));
}

TEST(SceneInfo, ConstructorsValidityAndLabel)
{
    SceneInfo byNumber(ChooseSceneBy::Number, "Attic", 4);
    EXPECT_EQ(byNumber.name, "");
    EXPECT_EQ(byNumber.number, 4);
    SceneInfo byName(ChooseSceneBy::Name, "Attic", 4);
    EXPECT_EQ(byName.name, "Attic");
    EXPECT_EQ(byName.number, -1);
    // Choosing by name with an empty name falls back to the number, so 4 is kept instead of -1.
    SceneInfo byNameButEmpty(ChooseSceneBy::Name, "", 4);
    EXPECT_EQ(byNameButEmpty.number, 4);

    EXPECT_TRUE(SceneInfo::None().IsNull());
    EXPECT_FALSE(SceneInfo::None().IsValid());
    EXPECT_TRUE(SceneInfo(0).IsValid());
    EXPECT_FALSE(SceneInfo(-2).IsValid());
    // A number of -2 can't be loaded, yet it is not the same as naming no scene.
    EXPECT_FALSE(SceneInfo(-2).IsNull());
    EXPECT_EQ(SceneInfo("Attic", 3).GetLabel(), "Attic");
    EXPECT_EQ(SceneInfo(12).GetLabel(), "12");
}

class SceneInfoLoading : public ScenesTest::ScenesWorld {};

TEST_F(SceneInfoLoading, DefaultIsTheActiveSceneAndBuildMembershipIsChecked)
{
    Build({"Hall", "Attic"});
    Open("Attic");
    // The default constructor reads the active scene, so a room must be open first.
    SceneInfo current;
    EXPECT_EQ(current.name, "Attic");
    EXPECT_EQ(current.number, 1);
    EXPECT_TRUE(SceneInfo("Hall").IsInBuild());
    EXPECT_TRUE(SceneInfo(1).IsInBuild());
    EXPECT_FALSE(SceneInfo(2).IsInBuild());
    EXPECT_FALSE(SceneInfo("Garden", 0).IsInBuild()); // a name, when given, is what loads
}

TEST_F(SceneInfoLoading, LoadLevelOfTheActiveSceneReloadsOnlyWhenAllowed)
{
    Build({"Hall", "Attic"});
    Open("Attic");
    struct Case {
        SceneInfo info;
        bool forceReload;
        bool reloadSetting;
        bool loads;
    };
    const Case cases[] = {
        {SceneInfo(1), false, false, false},
        {SceneInfo(1), true, false, true},
        {SceneInfo(1), false, true, true},       // by number: the setting reloads too
        {SceneInfo("Attic"), false, true, false}, // by name: only forceReload
        {SceneInfo("Attic"), true, false, true},
        {SceneInfo("Hall"), false, false, true},
    };
    for (const Case& c : cases) {
        // The setting outlasts a row, so it is set again for every case.
        w.settings->reloadSceneWhenLoading = c.reloadSetting;
        c.info.LoadLevel(c.forceReload);
        EXPECT_EQ(w.world->IsSceneLoadPending(), c.loads) << c.info.GetLabel() << " force " << c.forceReload;
        // The pending load is stepped to its end, so it can't be counted for the next row.
        Frames(2);
        // The rows assume that the Attic is open, and the one that loads the Hall leaves it.
        if (Active() != "Attic")
            Open("Attic");
    }
}

} // namespace
