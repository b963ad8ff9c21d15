// The real player saving where it cannot write: a full disk, a read-only data folder, a data folder that is a
// file. Each save gives a warning naming the file and the cause, ends as failed (never as written), loses
// nothing, and the game plays on.
#include "tests/game/reliability/PlayerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Reliability;

namespace {

namespace fs = std::filesystem;

constexpr int kCannotDropRights = 77;

struct Fault {
    const char* name;
    bool folderIsFile;
    bool readOnlyFolder;
    rlim_t fileSizeLimit; ///< 0: none
    const char* cause;    ///< the system's words for it, in the warning
};

const Fault kFaults[] = {
    // A limit between the options file (a few hundred bytes) and a save (about 6 KB): the disk fills mid-save.
    {"FullDisk", false, false, 3000, "File too large"},
    {"ReadOnlyDataFolder", false, true, 0, "Permission denied"},
    {"DataFolderIsAFile", true, false, 0, "Not a directory"},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

/// In the child: the fault's limits, and for root the rights that would let it write anyway.
void Limit(const Fault& fault)
{
    if (fault.fileSizeLimit) {
        // A real full disk fails the write; the limit would otherwise kill the player with SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{fault.fileSizeLimit, fault.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (fault.readOnlyFolder && geteuid() == 0)
        for (int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            if (prctl(PR_CAPBSET_DROP, right, 0, 0, 0) != 0)
                _exit(kCannotDropRights);
}

class SaveWhereItCannotWrite : public testing::TestWithParam<Fault> {
protected:
    TempFolder folder;
    std::string data = folder / "data";
    std::string slot = data + "/Storyloom_1.savj";

    std::vector<std::string> Walk(const std::string& script) const
    {
        return {"walkthrough", folder / script, DemoContent(), "--scene", "Ranch", "--data-dir", data,
                "--frames-dir", folder / "frames", "--verbose"};
    }
};

TEST_P(SaveWhereItCannotWrite, WarnsWithThePathReportsFailureKeepsTheOldSaveAndPlaysOn)
{
    const Fault& fault = GetParam();
    std::string before;
    if (fault.folderIsFile) {
        before = "not a folder\n";
        WriteText(data, before);
    } else {
        WriteText(folder / "first.walk", "checkpoint \"First save\"\nwait 0.2\nsave 1\nwait 0.1\nexpect save 1 written\n");
        PlayerResult first = RunPlayer(Walk("first.walk"));
        ASSERT_TRUE(first.exited && first.exitCode == 0) << first.output;
        before = ReadText(slot);
        ASSERT_FALSE(before.empty());
    }
    if (fault.readOnlyFolder)
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    WriteText(folder / "fault.walk", "checkpoint \"Saving where it cannot write\"\nwait 0.2\nsave 1\nwait 0.1\n"
                                     "expect save 1 failed\ncheckpoint \"Playing on\"\ntapworld 0 -1\nwait 1\n"
                                     "expect scene Ranch\nsave 2\nwait 0.1\nexpect save 2 failed\n");
    PlayerResult run = RunPlayer(Walk("fault.walk"), [&] { Limit(fault); });
    if (run.exited && run.exitCode == kCannotDropRights)
        GTEST_SKIP() << "running as root without the right to give up its file rights";

    // The player played the whole script: both saves ended as failed, and nothing was logged as an error.
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_NE(run.output.find("walkthrough fault.walk passed"), std::string::npos) << run.output;
    // The warning names the file and why it could not be written.
    EXPECT_NE(run.output.find("Could not save data to file '" + slot + "'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(fault.cause), std::string::npos) << run.output;
    // Nothing lost: the old save (or the file standing where the folder should be) is as it was, with no
    // half-written copy beside it.
    EXPECT_EQ(ReadText(fault.folderIsFile ? data : slot), before);
    EXPECT_FALSE(fs::exists(slot + ".tmp"));
    if (fault.readOnlyFolder)
        fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    if (!fault.folderIsFile) {
        // And the old save still loads once the fault is gone.
        WriteText(folder / "load.walk", "checkpoint \"Loading the old save\"\nload 1\nwait 1\nexpect load 1 loaded\n");
        PlayerResult load = RunPlayer(Walk("load.walk"));
        EXPECT_TRUE(load.exited && load.exitCode == 0) << load.output;
    }
}

INSTANTIATE_TEST_SUITE_P(EachFault, SaveWhereItCannotWrite, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace
