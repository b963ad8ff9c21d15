// Old saves keep loading in the real player after the content changes: ids are stable, so a save that names
// variables, items, objects or scenes the content no longer has loads the rest and names what it skipped, and
// content that gained a variable or an item loads an old save with the new ones at their authored values.
#include "tests/game/reliability/PlayerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace Reliability;

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(STORYLOOM_SOURCE_DIR) / "tests" / "data" / "saves";

class OldSaveAfterContentEdit : public testing::Test {
protected:
    TempFolder folder;
    std::string data = folder / "data";

    /// Puts the fixture in slot 1 and loads it from the intro, as a player would, in CONTENT.
    PlayerResult LoadFixture(const std::string& fixture, const std::string& content, const std::string& checks)
    {
        fs::create_directories(data);
        fs::copy_file(kFixtures / fixture, data + "/Storyloom_1.savj");
        WriteText(folder / "load.walk", "checkpoint \"Loading an old save\"\nwait 0.5\nload 1\nuntil scene Ranch within 20\n"
                                        "wait 0.5\nexpect load 1 loaded\n" + checks);
        return RunPlayer({"walkthrough", folder / "load.walk", content, "--scene", "Intro", "--data-dir", data,
                          "--frames-dir", folder / "frames"});
    }
};

// unknown-ids.savj is ranch.savj with a variable (99), an item (999), a remember record (424242), a transform
// record (434343) and a scene (77) that the demo does not have, and the key (item 0) carried.
TEST_F(OldSaveAfterContentEdit, UnknownIdsAreSkippedAndNamedAndTheRestLoads)
{
    PlayerResult run = LoadFixture("unknown-ids.savj", DemoContent(),
                                   "expect var Ranch_IntroSeen true\nexpect inventory Key\n");
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const char* named[] = {"variable ID 99", "inventory with ID=999", "Constant ID 424242", "Constant ID 434343",
                           "scene 77"};
    for (const char* what : named)
        EXPECT_NE(run.output.find(what), std::string::npos) << what << " is not named:\n" << run.output;
}

TEST_F(OldSaveAfterContentEdit, ContentWithANewVariableAndItemLoadsASaveThatLacksThem)
{
    // The demo as a later version might ship it: one more variable and one more item, with ids of their own.
    std::string content = folder / "demo";
    fs::copy(DemoContent(), content, fs::copy_options::recursive);
    std::string variablesPath = content + "/resources/managers/Variables.asset.json";
    nlohmann::json variables = nlohmann::json::parse(ReadText(variablesPath));
    variables["vars"].push_back({{"label", "Added_Later"}, {"id", 40}, {"type", "Integer"}, {"val", 7}});
    WriteText(variablesPath, variables.dump(1));
    std::string inventoryPath = content + "/resources/managers/Inventory.asset.json";
    nlohmann::json inventory = nlohmann::json::parse(ReadText(inventoryPath));
    inventory["items"].push_back({{"id", 40}, {"label", "Added"}, {"tex", "art/item_key"}});
    WriteText(inventoryPath, inventory.dump(1));

    PlayerResult run = LoadFixture("ranch.savj", content, "expect var Ranch_IntroSeen true\nexpect var Added_Later 7\n"
                                                          "expect inventory\n");
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_EQ(run.output.find("Skipped"), std::string::npos) << "nothing of the old save is unknown:\n" << run.output;
}

} // namespace
