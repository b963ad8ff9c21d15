// The real player, killed with SIGKILL at a system call of a save, in each save form: the slot it was writing
// keeps the old save or holds the new one, never nothing once a save existed, and the next run loads it.
// STORYLOOM_KILL_RUNS and STORYLOOM_KILL_SEED make a longer seeded run (scripts/killtest).
#include "tests/game/reliability/PlayerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

using namespace Reliability;

namespace {

struct SaveForm {
    const char* name;
    const char* extension;
    const char* prefix; ///< what a complete save text of the form starts with
};

const SaveForm kForms[] = {
    {"json", ".savj", "Json{"},
    {"binary", ".save", "Binary"},
    {"xml", ".savx", "XML<?xml"},
};

void PrintTo(const SaveForm& form, std::ostream* out) { *out << form.name; }

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// File-changing calls of one save: the slot's temp file (open, writes, flush, close, rename) and then the
// options that keep its label (the same five). Two saves' worth covers every point of a save and the gap
// between two of them.
constexpr int kPointsPerSave = 12;

class KillDuringSave : public testing::TestWithParam<SaveForm> {
protected:
    TempFolder folder;
    std::string data = folder / "data";
    std::string slot;

    void SetUp() override
    {
        slot = data + "/Storyloom_1" + GetParam().extension;
        // Each run loads what the last one left (so an unreadable save fails that run), then saves again and again.
        std::ostringstream loop;
        loop << "checkpoint \"Loaded the last save\"\nload 1\nuntil scene Ranch within 10\nwait 0.2\n"
             << "checkpoint \"Saving again\"\n";
        for (int i = 0; i < 6; ++i)
            loop << "save 1\nwait 0.05\n";
        WriteText(folder / "loop.walk", loop.str());
        WriteText(folder / "first.walk", "checkpoint \"First save\"\nwait 0.2\nsave 1\nwait 0.1\n");
    }

    std::vector<std::string> Walk(const std::string& script, const std::string& scene) const
    {
        return {"walkthrough", folder / script, DemoContent(), "--scene", scene, "--data-dir", data,
                "--save-form", GetParam().name, "--frames-dir", folder / "frames"};
    }
};

TEST_P(KillDuringSave, LeavesTheOldOrTheNewSaveAndTheNextRunLoadsIt)
{
    const SaveForm& form = GetParam();
    PlayerResult first = RunPlayer(Walk("first.walk", "Ranch"));
    ASSERT_TRUE(first.exited && first.exitCode == 0) << first.output;
    std::string previous = ReadText(slot);
    ASSERT_EQ(previous.rfind(form.prefix, 0), 0u) << "the first save, in " << slot;

    std::mt19937 random(static_cast<uint32_t>(EnvInt("STORYLOOM_KILL_SEED", 20261226)));
    const int runs = EnvInt("STORYLOOM_KILL_RUNS", 8);
    for (int run = 0; run < runs; ++run) {
        KillPoint point{.armingPrefix = data + "/Storyloom_1",
                        .index = std::uniform_int_distribution<int>(0, 2 * kPointsPerSave - 1)(random),
                        .afterCall = std::uniform_int_distribution<int>(0, 1)(random) == 1};
        SCOPED_TRACE("run " + std::to_string(run) + ": killed " + (point.afterCall ? "after" : "before") +
                     " file call " + std::to_string(point.index) + " of the saves");
        PlayerResult killed = RunPlayerKilledAt(Walk("loop.walk", "Intro"), point);
        if (killed.traceRefused)
            GTEST_SKIP() << "this system does not let a test trace the player (ptrace or seccomp refused, or an architecture the filter does not know)";
        ASSERT_TRUE(killed.killedAtPoint) << "the player ended before the kill point:\n" << killed.output;
        ASSERT_EQ(killed.signal, SIGKILL);

        std::string now = ReadText(slot);
        ASSERT_TRUE(std::filesystem::exists(slot)) << "the save is gone";
        // Old or new, the slot holds a whole save text: its form's start and its room part.
        EXPECT_EQ(now.rfind(form.prefix, 0), 0u) << now.substr(0, 80);
        EXPECT_NE(now.find("||"), std::string::npos) << "no room part: the save was cut short";
        // The options keep the slots' labels; they are written the same way.
        EXPECT_FALSE(nlohmann::json::parse(ReadText(data + "/options.json"), nullptr, false).is_discarded())
            << "options.json is not whole";
        previous = now;
    }
    // The last survivor loads in a run of its own.
    PlayerResult last = RunPlayer(Walk("loop.walk", "Intro"));
    EXPECT_TRUE(last.exited && last.exitCode == 0) << last.output;
}

INSTANTIATE_TEST_SUITE_P(EachForm, KillDuringSave, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<SaveForm>& info) { return std::string(info.param.name); });

} // namespace
