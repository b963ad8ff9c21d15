// The shipped demo, played headless through the real content: boot to the ranch, languages, saves, checker.
#include "engine/audio/AudioSource.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/EventManager.h"
#include "framework/core/Hooks.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/GameLauncher.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/CustomText.h"
#include "game/shell/InGameUI.h"
#include "tests/game/demo/DemoSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <set>

using namespace Engine;
using namespace DemoTest;


// Plays the scripted opening once per language and checks the whole way: the scenes passed, the
// greeting, the log, the sound and finally the picture.
TEST(DemoPlaythrough, BootToRanchInEachLanguage)
{
    struct Case {
        const char* language;
        const char* greeting;
    };
    for (const Case& c : {Case{"EN", "Welcome to the ranch!"}, Case{"KO", "목장에 온 걸 환영해!"}}) {
        SCOPED_TRACE(c.language);
        Session s(std::make_shared<MemoryFileSystem>(), c.language);
        std::vector<std::string> visited;
        ASSERT_TRUE(s.RunUntil([&] {
            // The predicate runs after every step, so it can also note the route. A scene is added
            // only when it differs from the last one, which leaves one entry per visit.
            if (visited.empty() || visited.back() != s.Scene())
                visited.push_back(s.Scene());
            // The scene name alone is not enough: the autosave in slot 0 must exist as well. The
            // limit of 2400 frames is 40 s of game time.
            return s.Scene() == "Ranch" && s.HasSave(0);
        }, 2400)) << "scene reached: " << s.Scene();
        EXPECT_EQ(visited, (std::vector<std::string>{"Boot", "Disclaimer", "Loading", "Intro", "Prologue", "Ranch"}));
        EXPECT_TRUE(BoolVariable(kRanchIntroSeen));
        ASSERT_FALSE(s.popups.empty());
        EXPECT_EQ(s.popups.back(), c.greeting);
        // The message is only put together when the check fails. There is then at least one error
        // in the log, so front() has an entry to return.
        EXPECT_EQ(s.log->Count(LogLevel::Error), 0u) << s.log->entries.front().text;
        ASSERT_NE(CustomGameController::instance, nullptr);
        // The room's music and ambience play (simulated device in headless runs).
        for (const char* name : {"RanchMusic", "Birds"}) {
            Object* o = s.world.Find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_TRUE(o->GetComponent<AudioSource>()->IsPlaying()) << name;
        }

        // The last frame shows the room, faded in: many colours, and not a dark screen.
        Renderer* r = s.world.GetSystem<Renderer>();
        ASSERT_NE(r, nullptr);
        // The Session switched drawing off, so without this line the frame would hold no fresh
        // picture to measure.
        r->rasterize = true;
        // The predicate is never true, so this steps exactly 90 frames, or 1.5 s, with drawing on.
        s.RunUntil([] { return false; }, 90);
        const Bitmap& frame = r->FrameImage();
        std::set<uint32_t> colours;
        double luminance = 0;
        // Every eighth pixel both ways is enough for this check and takes 1 in 64 of the picture.
        for (int y = 0; y < frame.Height(); y += 8)
            for (int x = 0; x < frame.Width(); x += 8) {
                Rgba8 px = frame.At(x, y);
                // Red, green and blue are packed into one number, so the set counts distinct
                // colours. Alpha is left out.
                colours.insert((uint32_t(px.r) << 16) | (uint32_t(px.g) << 8) | uint32_t(px.b));
                // The weights add up to 1, so a pixel gives 0 for black and 1 for white.
                luminance += (0.3 * px.r + 0.59 * px.g + 0.11 * px.b) / 255.0;
            }
        // Divides by the number of samples, which is exact when both sides are multiples of 8: a
        // width of 1280 gives 160 columns.
        luminance /= (frame.Width() / 8) * (frame.Height() / 8);
        EXPECT_GT(colours.size(), 200u);
        EXPECT_GT(luminance, 0.25);
    }
}

// Follows the hooks through their life: the warning at start-up, a call that passes through one of
// them, and the reset when another world is prepared.
TEST(DemoStartUp, TheGameHooksAreConnectedByTheStartUpAndTheRestAreNamed)
{
    Session s(std::make_shared<MemoryFileSystem>(), "EN");
    // One warning names exactly the hooks that nothing connected.
    std::string expected = "Hooks left unconnected at start-up (they will do nothing): ";
    std::vector<std::string> empty = Vask::UnconnectedHooks();
    // Builds the list as the warning writes it, with a comma before every name but the first.
    for (size_t i = 0; i < empty.size(); ++i)
        expected += (i ? ", " : "") + empty[i];
    size_t warnings = 0;
    // The entry may be the expected text alone or have more lines after it. Searching backwards
    // from position 0 is a test for a prefix, so a warning with further names on the same line
    // does not match.
    for (const LogEntry& e : s.log->entries)
        warnings += e.level == LogLevel::Warning && (e.text == expected || e.text.rfind(expected + "\n", 0) == 0);
    EXPECT_EQ(warnings, empty.empty() ? 0u : 1u);
    for (const std::string name : {"GameHooks.onSaved", "GameHooks.resetState"})
        EXPECT_EQ(std::find(empty.begin(), empty.end(), name), empty.end()) << name;
    // The demo's speech settings animate lips themselves (or not at all), so its log has no such warning.
    EXPECT_TRUE(empty.empty()) << expected;

    // A save shows the game's save icon: the framework reached the game through onSaved.
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch" && s.HasSave(0); }, 2400));
    ASSERT_NE(InGameUI::instance, nullptr);
    // Read before the save, because the opening's autosave may already have shown the icon. Only a
    // rise above this number counts.
    const int shown = InGameUI::instance->saveIconShows;
    // Slot 2 keeps this save apart from the autosave in slot 0.
    Vask::KickStarter::saveSystem()->SaveGame(2, true, "");
    ASSERT_TRUE(s.RunUntil([&] { return InGameUI::instance->saveIconShows > shown; }, 120)) << "the icon follows the save";

    // Starting another world forgets this one's game singletons through resetState.
    World next;
    GameLaunchOptions o{.content = kDemo, .fileSystem = std::make_shared<MemoryFileSystem>()};
    // The first session is still alive here, so the null pointers below come from preparing the
    // new world and not from destroying the old one.
    ASSERT_TRUE(PrepareGameWorld(next, o));
    EXPECT_EQ(CustomGameController::instance, nullptr);
    EXPECT_EQ(InGameUI::instance, nullptr);
}

TEST(DemoStartUp, OnlyTheFirstOpeningOnADeviceIsGreeted)
{
    const std::string greeting = "환영합니다! 이어폰을 끼고 이야기를 들어 보세요.";
    // Stands for the device: both sessions get the same files, so what the first one stored is
    // there for the second.
    auto files = std::make_shared<MemoryFileSystem>();
    // Searches all the popups gathered so far, since other texts may have followed the greeting.
    auto greeted = [&](const Session& s) { return std::find(s.popups.begin(), s.popups.end(), greeting) != s.popups.end(); };
    {
        Session first(files, "KO");
        // 60 * 20 is 1200 frames, or 20 s of game time.
        ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == "Prologue"; }, 60 * 20)) << first.Scene();
        EXPECT_TRUE(greeted(first));
    }
    // The first session ended with its block, so only the files link the two.
    Session second(files, "KO");
    ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == "Prologue"; }, 60 * 20)) << second.Scene();
    EXPECT_FALSE(greeted(second));
}

TEST(DemoPlaythrough, AutosaveCanBeContinuedAfterRestart)
{
    auto fs = std::make_shared<MemoryFileSystem>();
    {
        Session first(fs, "EN");
        ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == "Ranch" && first.HasSave(0); }, 2400));
    }
    // A new run on the same data: past the disclaimer to the title, then Continue instead of Start.
    Session second(fs, "EN", false);
    std::string error;
    auto script = std::make_shared<InputScript>();
    // Each line says when to tap and where. The last tap is the one meant for Continue.
    ASSERT_TRUE(script->Parse("220 tap 640 360\n300 tap 640 420\n330 tap 640 420\n400 tap 640 266\n", "continue.input", &error)) << error;
    // This session was made with autoplay off, so the demo's own script does not compete with
    // these taps.
    InputSystem::Install(second.world).PlayScript(script);
    ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == "Intro"; }, 600)) << second.Scene();
    // Still false in the Intro, which shows that the new run did not start with the variable set.
    // The true value in the Ranch has to be gained after this point.
    EXPECT_FALSE(BoolVariable(kRanchIntroSeen));
    ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == "Ranch"; }, 600)) << second.Scene();
    EXPECT_TRUE(BoolVariable(kRanchIntroSeen));
}

// Loads the same save twice: first within the session that made it, then from the title of a new
// one. The two loads share the lambdas below, so both are held to the same result.
TEST(DemoPlaythrough, ASaveMadeInTheRanchIsLoadedWholeFromTheTitleAfterARestartAndInPlace)
{
    constexpr int kBarnOpen = 13;
    auto fs = std::make_shared<MemoryFileSystem>();
    // Touches three kinds of state: an object's position, whether a component is enabled, and a
    // global variable. Each would be lost separately if its part of the save were not applied.
    auto changeTheRanch = [](World& world) {
        world.Find("Drawer")->transform.SetPosition(Vec3{2.5f, -1.0f, -0.1f});
        world.Find("BarnDoor")->GetComponent<SpriteRenderer>()->SetEnabled(false);
        Vask::GlobalVariables::SetBooleanValue(kBarnOpen, true);
    };
    auto expectTheRanchAsChanged = [](World& world) {
        Object* drawer = world.Find("Drawer");
        Object* door = world.Find("BarnDoor");
        // An ASSERT in a lambda leaves only the lambda. That is enough to keep the lines below
        // from using a null pointer, while the test itself goes on.
        ASSERT_TRUE(drawer && door);
        EXPECT_NEAR(drawer->transform.GetPosition().x, 2.5f, 1e-4);
        EXPECT_NEAR(drawer->transform.GetPosition().y, -1.0f, 1e-4);
        EXPECT_FALSE(door->GetComponent<SpriteRenderer>()->IsEnabled());
        EXPECT_TRUE(BoolVariable(kBarnOpen));
    };
    // What the hand-back looks like: the state when the save had been applied, and whether the camera faded in.
    struct HandBack {
        // Starts as Normal, not the Cutscene the test expects, so the check cannot pass on the
        // default.
        Vask::GameState stateWhenLoaded = Vask::GameState::Normal;
        bool fadedIn = false;
        int finished = 0;
    };
    // Call this before the load begins, since it adds the handler that notes the finish. It
    // returns the predicate for RunUntil, and both write to the same HandBack.
    auto watchTheLoad = [](HandBack& seen) {
        Vask::EventManager::OnFinishLoading.Add([&seen] {
            seen.stateWhenLoaded = Vask::KickStarter::stateHandler()->gameState();
            ++seen.finished;
        });
        // Runs after every step until the load is over, which takes both the finish event and
        // loadingGame being back to No.
        return [&seen] {
            // Frames without a main camera are passed over. The flag keeps its value once set,
            // because the fade may have ended by the time the load is reported as done.
            if (Vask::MainCamera* camera = Vask::KickStarter::mainCamera())
                seen.fadedIn = seen.fadedIn || (camera->fadeType == Vask::FadeType::fadeIn && camera->alpha > 0.0f);
            Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
            return seen.finished > 0 && saves->loadingGame == Vask::LoadingGame::No;
        };
    };
    {
        Session first(fs, "EN");
        ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == "Ranch" && first.HasSave(0); }, 2400));
        // Waits for the opening to hand over control, so the save is made during normal play.
        ASSERT_TRUE(first.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 600));
        changeTheRanch(first.world);
        Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
        // Slot 1, so the autosave in slot 0 is not written over.
        saves->SaveGame(1, true, "");
        ASSERT_TRUE(saves->DoesSaveExist(1));

        // In place: the room is put back as it was saved.
        first.world.Find("Drawer")->transform.SetPosition(Vec3{0, 0, 0});
        // All three changes are undone before loading, so finding them again afterwards can only
        // be the work of the load.
        first.world.Find("BarnDoor")->GetComponent<SpriteRenderer>()->SetEnabled(true);
        Vask::GlobalVariables::SetBooleanValue(kBarnOpen, false);
        HandBack seen;
        // Has to come before LoadGame, or a finish reported early would be missed.
        auto loaded = watchTheLoad(seen);
        saves->LoadGame(1);
        ASSERT_TRUE(first.RunUntil(loaded, 600));
        expectTheRanchAsChanged(first.world);
        EXPECT_EQ(seen.stateWhenLoaded, Vask::GameState::Cutscene);
        EXPECT_TRUE(seen.fadedIn);
    }

    // A new run on the same data: past the disclaimer to the title, then Continue, which loads the last save.
    Session second(fs, "EN", false);
    HandBack seen;
    auto loaded = watchTheLoad(seen);
    std::string error;
    auto script = std::make_shared<InputScript>();
    ASSERT_TRUE(script->Parse("220 tap 640 360\n300 tap 640 420\n330 tap 640 420\n400 tap 640 266\n", "continue.input", &error)) << error;
    // The load is started by the taps, so the watch above is already in place when it happens.
    InputSystem::Install(second.world).PlayScript(script);
    ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == "Intro"; }, 600)) << second.Scene();
    ASSERT_TRUE(second.RunUntil(loaded, 900)) << second.Scene();
    EXPECT_EQ(second.Scene(), "Ranch");
    expectTheRanchAsChanged(second.world);
    EXPECT_EQ(seen.stateWhenLoaded, Vask::GameState::Cutscene) << "the load completes in Cutscene";
    EXPECT_TRUE(seen.fadedIn) << "the restored room fades in";
    // Cutscene must not last: normal play has to be back within 120 frames, or 2 s.
    ASSERT_TRUE(second.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 120))
        << "gameplay resumes once the load is over";
}

// No save or load is asked for here. The changed objects have to keep their state through a plain
// change of scene and back.
TEST(DemoPlaythrough, LeavingAndComingBackRestoresRememberedObjects)
{
    Session s(std::make_shared<MemoryFileSystem>(), "EN");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch" && s.HasSave(0); }, 2400));
    Object* drawer = s.world.Find("Drawer");
    Object* door = s.world.Find("BarnDoor");
    ASSERT_TRUE(drawer && door);
    drawer->transform.SetPosition(Vec3{2.5f, -1.0f, -0.1f});
    door->GetComponent<SpriteRenderer>()->SetEnabled(false);

    Vask::SceneChanger* changer = Vask::KickStarter::sceneChanger();
    ASSERT_NE(changer, nullptr);
    changer->ChangeScene(Vask::SceneInfo(std::string("Intro")), true);
    // Waits for the change to be over as well as for the name, so the next one is not asked for
    // while this one is still loading.
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Intro" && !changer->IsLoading(); }, 600)) << s.Scene();
    // The room's objects are gone, so the pointers taken above must not be used any more. They are
    // looked up again after the return.
    EXPECT_EQ(s.world.Find("Drawer"), nullptr);
    changer->ChangeScene(Vask::SceneInfo(std::string("Ranch")), true);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch" && !changer->IsLoading(); }, 600)) << s.Scene();
    // Steps five more frames before the room is looked at.
    s.RunUntil([] { return false; }, 5);

    // These are the objects of the newly loaded room, so the values below were put back and not
    // simply left in place.
    drawer = s.world.Find("Drawer");
    door = s.world.Find("BarnDoor");
    ASSERT_TRUE(drawer && door);
    EXPECT_NEAR(drawer->transform.GetPosition().x, 2.5f, 1e-4);
    EXPECT_NEAR(drawer->transform.GetPosition().y, -1.0f, 1e-4);
    EXPECT_FALSE(door->GetComponent<SpriteRenderer>()->IsEnabled());
    EXPECT_EQ(changer->GetPreviousSceneInfo(true).name, "Intro");
}

TEST(DemoPlaythrough, SameInputGivesTheSameFrame)
{
    // Determinism: the same content and input, stepped at the same rate, end on identical pixels.
    auto frameHash = [] {
        // Each call builds its own session with empty files, so nothing saved by the first run can
        // alter the second.
        Session s(std::make_shared<MemoryFileSystem>(), "KO");
        // The result is not looked at here; the scene check before the return catches a run that
        // never got there. ASSERT would not do, as it cannot be used in a lambda that returns a
        // value.
        s.RunUntil([&] { return s.Scene() == "Ranch"; }, 2400);
        s.RunUntil([] { return false; }, 120);
        Renderer* r = s.world.GetSystem<Renderer>();
        r->rasterize = true;
        // One step with drawing on is enough, because only the last frame is compared.
        s.RunUntil([] { return false; }, 1);
        const Bitmap& frame = r->FrameImage();
        // Every byte is mixed in by xor and then multiplication, with unsigned overflow wrapping
        // round. The order of the bytes counts, so the same colours in other places give another
        // hash.
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                Rgba8 p = frame.At(x, y);
                for (uint8_t c : {p.r, p.g, p.b, p.a})
                    h = (h ^ c) * 1099511628211ull;
            }
        EXPECT_EQ(s.Scene(), "Ranch");
        return h;
    };
    EXPECT_EQ(frameHash(), frameHash());
}

// The untouched demo must give no problems at all, and a copy with two faults must have both
// reported. The first half gives the second its meaning.
TEST(DemoContent, CheckerIsCleanOnTheDemoAndReportsPlantedFaults)
{
    {
        World world;
        ScopedLogCapture log;
        ASSERT_TRUE(PrepareGameWorld(world, {.content = kDemo, .fileSystem = std::make_shared<MemoryFileSystem>()}));
        EXPECT_EQ(CheckContent(world), 0) << (log->entries.empty() ? "" : log->entries.front().text);
    }
    namespace fs = std::filesystem;
    // Per process, so parallel runs of the suite do not share the copy.
    fs::path broken = fs::path(::testing::TempDir()) / ("storyloom-broken-demo-" + std::to_string(::getpid()));
    fs::remove_all(broken);
    fs::create_directories(broken);
    fs::copy(kDemo, broken, fs::copy_options::recursive);
    {
        std::ifstream in(broken / "scenes" / "Ranch.scene.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened again for writing.
        in.close();
        // Changes the first occurrence only. If the text is missing, the ASSERT fails the test and
        // leaves the lambda before replace is given a bad position.
        auto replace = [&](const std::string& from, const std::string& to) {
            size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        // One fault of each kind: a type name that does not exist and a picture that is not there.
        replace("\"TextPopupAnimation\"", "\"TextPopupAnimaton\"");
        replace("\"art/drawer_closed\"", "\"art/drawer_missing\"");
        std::ofstream(broken / "scenes" / "Ranch.scene.json") << text;
    }
    World world;
    ScopedLogCapture log;
    ASSERT_TRUE(PrepareGameWorld(world, {.content = broken.string(), .fileSystem = std::make_shared<MemoryFileSystem>()}));
    // At least one problem for each of the two faults.
    EXPECT_GE(CheckContent(world), 2);
    EXPECT_TRUE(log->Contains("scenes/Ranch.scene.json: objects[6].components[1](Cutscene).actions[20](TextPopupAnimaton): unknown type", LogLevel::Error));
    EXPECT_TRUE(log->Contains("art/drawer_missing"));
    fs::remove_all(broken);
}

// Goes through the same steps as Session does, but by hand, because Session has no parameter for
// the device.
TEST(DemoPlaythrough, TheScriptedOpeningPlaysOnEveryDevice)
{
    // The demo's script is written for the design screen; on a phone its taps land where the same controls are.
    for (const char* device : {"phone-portrait", "phone-landscape", "tablet"}) {
        SCOPED_TRACE(device);
        World world;
        ScopedLogCapture log;
        GameLaunchOptions o{.content = kDemo, .fileSystem = std::make_shared<MemoryFileSystem>(), .language = "EN", .device = device};
        ASSERT_TRUE(PrepareGameWorld(world, o));
        std::string error;
        ASSERT_TRUE(InputSystem::Install(world).PlayScriptFile(kDemo + "/autoplay.input", &error)) << error;
        if (Renderer* r = world.GetSystem<Renderer>())
            r->rasterize = false;
        ASSERT_TRUE(StartGame(world, o, kFrame));
        std::vector<std::string> visited;
        // Ends at the Intro or after 900 frames, which is 15 s. The last entry of visited serves
        // as the current scene.
        for (int i = 0; i < 900 && (visited.empty() || visited.back() != "Intro"); ++i) {
            world.Step(kFrame);
            // With no active scene the name is empty. It would be added to the route like any
            // other and make the exact comparison below fail.
            const std::string scene = world.GetActiveScene() ? world.GetActiveScene()->name : "";
            if (visited.empty() || visited.back() != scene)
                visited.push_back(scene);
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"Boot", "Disclaimer", "Loading", "Intro"}));
    }
}
