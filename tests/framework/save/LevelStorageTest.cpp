/*
 * Checks how the state of a scene's objects is recorded, and how it is put back when the scene is
 * visited again or a game is loaded. Remember components, matched by constant ID, write themselves
 * into a SingleLevelData record; sending that record to a scene hands each entry back to the
 * component with the same ID. The tests either store the live scene or build a record by hand,
 * change the objects, apply the record and look at the result. Constant ID 0 stands for no ID
 * throughout. The last test runs the whole path through a saved game and a change of scene.
 */
#include "tests/framework/save/SaveFixture.h"

#include "framework/scenes/SceneChanger.h"
#include "framework/save/RememberData.h"
#include "framework/save/RememberTransform.h"
#include "framework/save/SaveTypes.h"
#include "framework/save/Serializer.h"

using namespace Vask;

namespace {

class LevelStorageTest : public SaveTest::SaveFixture {};

TEST_F(LevelStorageTest, ASceneLooksAsItWasLeftOnTheNextVisit)
{
    Engine::Object* door = NamedObject("Open door", 7);
    Engine::Object* box = world.CreateObject("Box", room);
    auto* boxTransform = box->AddComponent<RememberTransform>();
    boxTransform->constantID = 8;
    box->transform.SetPosition({3, 4, 0});
    box->transform.SetLocalScale({2, 2, 1});
    levelStorage->StoreCurrentLevelData();

    // Three states follow one another: stored, stored again, and changed without storing. Only the
    // middle one may come back, which shows both that the second store replaced the first and that
    // the values come from the record rather than from the live objects.
    door->name = "Closed door";
    box->transform.SetPosition({0, 0, 0});
    levelStorage->StoreCurrentLevelData(); // a second visit replaces the record
    ASSERT_EQ(levelStorage->allLevelData.size(), 1u);
    door->name = "Moved on";
    box->transform.SetPosition({9, 9, 9});

    levelStorage->ReturnCurrentLevelData(false);
    EXPECT_EQ(door->name, "Closed door");
    EXPECT_FLOAT_EQ(box->transform.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(box->transform.LocalScale().x, 2.0f);

    levelStorage->ClearCurrentLevelData();
    EXPECT_EQ(levelStorage->GetLevelData(room->buildIndex), nullptr);
}

TEST_F(LevelStorageTest, ObjectsWithoutConstantIDAreSkippedWithAWarning)
{
    NamedObject("Nameless", 0);
    levelStorage->StoreCurrentLevelData();
    // The scene still gets its record; only the entry for the object without an ID is left out.
    EXPECT_TRUE(levelStorage->allLevelData.at(0).allScriptData.empty());
    EXPECT_TRUE(log->Contains("Nameless was not saved", Engine::LogLevel::Warning));
}

TEST_F(LevelStorageTest, ConstantIDsAndComponentsFoundByThem)
{
    Engine::Object* plain = world.CreateObject("Plain", room);
    // Null, an object without the component and a component numbered 0 all give 0. Only the last
    // two log a warning, and its wording tells them apart.
    EXPECT_EQ(Serializer::GetConstantID(nullptr), 0);
    EXPECT_EQ(Serializer::GetConstantID(plain), 0);
    EXPECT_TRUE(log->Contains("Plain was not saved because it has no Constant ID component.", Engine::LogLevel::Warning));
    Engine::Object* zero = NamedObject("Zero", 0);
    EXPECT_EQ(Serializer::GetConstantID(zero), 0);
    EXPECT_TRUE(log->Contains("Zero was not saved because it has no Constant ID number.", Engine::LogLevel::Warning));
    Engine::Object* door = NamedObject("Door", 7);
    EXPECT_EQ(Serializer::GetConstantID(door), 7);
    EXPECT_EQ(Serializer::returnComponent<RememberName>(7), door->GetComponent<RememberName>());
    // 0 is never looked up as a real ID, even though an object numbered 0 exists in this scene.
    EXPECT_EQ(Serializer::returnComponent<RememberName>(0), nullptr);
    EXPECT_EQ(Serializer::returnComponent<RememberName>(7, plain), nullptr) << "not under that object";
    // The search below a given object includes that object itself.
    EXPECT_EQ(Serializer::returnComponents<RememberName>(7, door).size(), 1u);
}

TEST_F(LevelStorageTest, APreventedRecordRestoresNothingButKeepsTheFlag)
{
    Engine::Object* door = NamedObject("Door", 7);
    NameData prevented;
    prevented.objectID = 7;
    // The record carries both the flag and a new name, so the test can tell that the flag was
    // taken over while the name was not.
    prevented.savePrevented = true;
    prevented.newName = "Should not apply";
    SingleLevelData record;
    record.sceneNumber = room->buildIndex;
    record.allScriptData.push_back({7, Serializer::SaveScriptData(prevented)});
    levelStorage->SendDataToScene(record, true);
    EXPECT_EQ(door->name, "Door");
    auto* remember = door->GetComponent<RememberName>();
    EXPECT_TRUE(remember->savePrevented);
    // Reads back what the component would write next. The result is empty if the text can't be
    // read as NameData, hence the ASSERT before it is used.
    auto written = Serializer::LoadScriptData<NameData>(remember->SaveData());
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->savePrevented) << "the next save writes it again";
}

TEST_F(LevelStorageTest, RecordsOfAnotherKindAreIgnored)
{
    Engine::Object* door = NamedObject("Door", 7);
    SingleLevelData record;
    record.sceneNumber = room->buildIndex;
    // The ID matches the door's, so only the kind of data inside the entry can make the component
    // turn it down.
    HotspotData hotspot;
    hotspot.objectID = 7;
    hotspot.hotspotName = "Not a name record";
    record.allScriptData.push_back({7, Serializer::SaveScriptData(hotspot)});
    levelStorage->SendDataToScene(record, true);
    EXPECT_EQ(door->name, "Door");
}

TEST_F(LevelStorageTest, ScenePresenceRemovesAndRecreatesObjects)
{
    Engine::Object* spawned = world.CreateObject("Coin(Clone)", room);
    auto* coin = spawned->AddComponent<RememberTransform>();
    coin->constantID = 40;
    // With this flag on, absence from the record has a meaning: the object had gone when the scene
    // was stored, so applying the record removes it.
    coin->saveScenePresence = true;
    coin->linkedTemplateID = 99;
    SingleLevelData empty;
    empty.sceneNumber = room->buildIndex;
    levelStorage->SendDataToScene(empty, true);
    EXPECT_EQ(world.Find("Coin(Clone)"), nullptr) << "not in the record: it was removed during play";

    // The reverse case: the record knows an object that the scene lacks. bringBack asks for it to
    // be made again, and linkedTemplateID 99 leads to the template to copy.
    TransformData back;
    back.objectID = 41;
    back.bringBack = true;
    back.linkedTemplateID = 99;
    back.LocX = 5;
    SingleLevelData record;
    record.sceneNumber = room->buildIndex;
    record.allTransformData.push_back(back);
    // The template's own constant ID names it; its copies carry the ID they were stored under.
    world.GetResources().AddFile("Coin", ".template.json", R"json({"name": "Coin", "components": [
        {"$type": "RememberTransform", "constantID": 99, "saveScenePresence": true, "linkedTemplateID": 99}]})json");
    levelStorage->SendDataToScene(record, true);
    Engine::Object* made = world.Find("Coin(Clone)");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetScene(), room);
    EXPECT_EQ(made->GetComponent<RememberTransform>()->constantID, 41) << "keeps its stored ID";
    EXPECT_FLOAT_EQ(made->transform.GetPosition().x, 5.0f);
}

TEST_F(LevelStorageTest, SpawnedCopiesTakeIDsThatCollideWithNothing)
{
    Engine::Object* copy = world.CreateObject("Copy", room);
    auto* rt = copy->AddComponent<RememberTransform>();
    rt->linkedTemplateID = 5;
    auto* name = copy->AddComponent<RememberName>();
    // The record belongs to scene 3, not to the room, so a new ID has to be checked against the
    // records of other scenes as well.
    SingleLevelData stored;
    stored.sceneNumber = 3;
    stored.allScriptData.push_back({-1000, "x"});
    levelStorage->allLevelData.push_back(stored);
    rt->OnSpawn();
    // Spawned copies get negative IDs, and the components on one object share the same one.
    EXPECT_LT(rt->constantID, 0);
    EXPECT_NE(rt->constantID, -1000) << "an ID held by a stored record is skipped";
    EXPECT_EQ(name->constantID, rt->constantID);
}

TEST_F(LevelStorageTest, ParentIsRestoredByConstantID)
{
    Engine::Object* shelf = world.CreateObject("Shelf", room);
    shelf->AddComponent<ConstantID>()->constantID = 20;
    Engine::Object* vase = world.CreateObject("Vase", room);
    auto* rt = vase->AddComponent<RememberTransform>();
    rt->constantID = 21;
    rt->saveParent = true;
    vase->SetParent(shelf, true);
    // The parent is written as its constant ID, 20, not as a pointer, so the shelf needs an ID of
    // its own for the vase to find its way back.
    TransformData data = rt->SaveTransformData();
    EXPECT_EQ(data.parentID, 20);
    vase->SetParent(nullptr, true);
    rt->LoadTransformData(data);
    EXPECT_EQ(vase->Parent(), shelf);
}

TEST_F(LevelStorageTest, ALoadIntoAnotherSceneDoesNotStoreTheSceneBeingLeft)
{
    RegisterSaveTypes();
    // Stands in for scene files: Room always holds a fresh door named "Door" with ID 7, and any
    // other name gives an empty scene.
    world.SetSceneSource([](const std::string& name) -> std::optional<std::string> {
        if (name == "Room")
            return std::string(R"({"objects":[{"name":"Door","components":[{"$type":"RememberName","constantID":7}]}]})");
        return std::string(R"({"objects":[]})");
    });
    Engine::Object* door = NamedObject("Saved door", 7);
    saveSystem->SaveGame(1, true, "");
    // The saved door is destroyed, so a "Saved door" found later can only be the freshly loaded
    // "Door" renamed by the record.
    world.DestroyImmediate(door);

    Engine::Scene* other = world.CreateScene("Other");
    world.SetActiveScene(other);
    Vask::KickStarter::sceneChanger()->AssignThisSceneInfo();
    ASSERT_EQ(other->buildIndex, 1);
    // Drops the events raised by saving, so that the list below holds those of the load alone.
    events.clear();
    // LoadGame only starts the work when the save belongs to another scene. The scene change and
    // the restoring take place during the frames run below.
    saveSystem->LoadGame(1);
    EXPECT_EQ(saveSystem->loadingGame, LoadingGame::InNewScene);
    runner.Frames(3);
    Engine::Object* loaded = world.Find("Saved door");
    ASSERT_NE(loaded, nullptr) << "the room's record applied to the freshly loaded room";
    EXPECT_EQ(levelStorage->GetLevelData(1), nullptr) << "the scene being left was not stored";
    EXPECT_EQ(events, (std::vector<std::string>{"load-before 1", "load-after"}));
    EXPECT_EQ(saveSystem->loadingGame, LoadingGame::No);
}

} // namespace
