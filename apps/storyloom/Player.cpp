// The player of a Storyloom game: plays a content folder in a window (or headless), checks it for authoring
// errors, or prints the reference of every type data can name. Each game's executable runs it with its own types.
#include "apps/storyloom/Player.h"
#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/TypeReference.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/platform/SdlApp.h"
#include "apps/storyloom/NewGame.h"
#include "apps/storyloom/Walkthrough.h"
#include "framework/actions/Action.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/save/Options.h"
#include "game/GameLauncher.h"
#include "game/GameTypes.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kUsage = R"(usage:
  storyloom play [CONTENT] [options]   play a content folder (default: the bundled demo)
  storyloom check [CONTENT]            load every scene, template and asset without running them and
                                       list every problem; exit status 1 when anything is wrong
  storyloom new DIR                    write a new game folder: one room with a player, a hotspot and a
                                       start-up line in English and Korean, with the demo's resources
  storyloom walkthrough SCRIPT [CONTENT] [--lang EN|KO] [--frames-dir DIR]
                                       play a walkthrough (input and checkpoints) headless; exit status
                                       1 at the first checkpoint that does not hold
  storyloom explore [CONTENT] --frames N --seed S [--lang EN|KO]
                                       play N frames of seeded random input headless; exit status 1 on
                                       an error logged or a stuck game
  storyloom types [--markdown]         every component, action and asset type with its fields, their
                                       kinds, defaults and enumeration members
  storyloom --help

play options:
  --fullscreen             full-screen window
  --software-renderer      draw the window with SDL's software renderer instead of OpenGL (faster to
                           open and lighter where OpenGL is itself a CPU rasteriser, as on Xvfb)
  --device NAME            simulate a device: phone-landscape, phone-portrait or tablet (its screen size,
                           density, safe area and notch, and touch-only input); windowed or headless
  --lang EN|KO             language of this run (the stored choice stays as it was)
  --save-lang              with --lang: also store it as the game's language
  --data-dir DIR           folder for saves and options (default: a folder named after the game in the
                           user's data folder, ~/.local/share/storyloom/NAME)
  --save-form FORM         write saves as json, binary or xml instead of the settings' form
  --scene NAME             start in this scene instead of the first of the build list
  --overlay FILE|NAME      apply an overlay of field overrides (NAME: CONTENT/overlays/NAME.json); repeatable
  --headless               no window: run a fixed number of frames
  --frames N               frames to run (headless: default 600; windowed: default until closed)
  --input FILE             play scripted input (see engine/input/InputScript.h for the format)
  --record FILE            write this session's input in the same format, for exact replays
  --screenshot-dir DIR     write every frame as a PNG (headless)
  --screenshot-every N     write only every N-th frame
  --frames-dir DIR         walkthrough and explore: where the frames before a failure go
  --seed S                 explore: the random seed (default 1)
  --verbose                show information lines in the console too (by default only warnings and errors)
  --timings                print the start-up phases, the time to the first frame after the game started
                           (windowed: the first one shown) and the process's memory
)";

struct Options {
    std::string command;
    std::string content;
    std::string dataDir;
    std::string lang;
    std::string input;
    std::string record;
    std::string screenshotDir;
    std::string scene;
    std::string script;
    std::string framesDir;
    std::string saveForm;
    std::string device;
    std::vector<std::string> overlays;
    int frames = -1;
    int screenshotEvery = 1;
    uint32_t seed = 1;
    bool headless = false;
    bool fullscreen = false;
    bool softwareRenderer = false;
    bool markdown = false;
    bool verbose = false;
    bool saveLang = false;
    bool timings = false;
};

/// Start-up phases in milliseconds from the player's entry, printed with --timings. Phases that run on the
/// game's start-up thread keep their own lane, so each phase's length is its own thread's time.
class StartupTimings {
public:
    using Clock = std::chrono::steady_clock;
    struct Lane {
        Clock::time_point last = Clock::now();
    };
    static StartupTimings& Instance()
    {
        static StartupTimings timings;
        return timings;
    }
    void Begin() { start = main.last = Clock::now(); }
    /// Ends a phase of a lane: prints its length and the time since the start.
    void Phase(const char* name, Lane& lane)
    {
        if (!enabled)
            return;
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(printing);
        std::printf("timings: %-30s %8.1f ms  (at %8.1f ms)\n", name, Millis(lane.last, now), Millis(start, now));
        lane.last = now;
    }
    void Phase(const char* name) { Phase(name, main); }
    void Total(const char* what)
    {
        if (enabled)
            std::printf("timings: %s at %.1f ms\n", what, Millis(start, Clock::now()));
    }
    /// Resident and peak memory of the process, from /proc/self/status where there is one.
    void Memory()
    {
        if (!enabled)
            return;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0)
                std::printf("timings: memory %s\n", line.c_str());
    }
    bool enabled = false;

private:
    static double Millis(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
    Clock::time_point start = Clock::now();
    Lane main;
    std::mutex printing;
};

/// The console shows what a player should see, warnings and errors; the game's information lines only when asked.
class PlayerConsoleSink : public Engine::LogSink {
public:
    explicit PlayerConsoleSink(bool verbose) : verbose(verbose) {}
    void Write(const Engine::LogEntry& entry) override
    {
        if (verbose || entry.level != Engine::LogLevel::Info)
            console.Write(entry);
    }

private:
    bool verbose;
    Engine::ConsoleLogSink console;
};

std::string DefaultContent(const char* argv0)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The running executable, wherever it was started from; argv[0] only when /proc is not there.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::weakly_canonical(fs::path(argv0), ec);
    // Installed: <prefix>/bin/storyloom with <prefix>/share/storyloom/demo; in a build: a parent holds content/demo.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (fs::is_directory(p / "content" / "demo", ec))
            return (p / "content" / "demo").string();
        if (fs::is_directory(p / "share" / "storyloom" / "demo", ec))
            return (p / "share" / "storyloom" / "demo").string();
    }
    return "content/demo";
}

bool ParseArgs(int argc, char** argv, Options& o, std::string& error)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    if (i < args.size() && (args[i] == "play" || args[i] == "check" || args[i] == "types" || args[i] == "new" ||
                            args[i] == "walkthrough" || args[i] == "explore"))
        o.command = args[i++];
    else
        o.command = "play";
    auto value = [&](const std::string& flag) -> std::string {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return {};
        }
        return args[++i];
    };
    for (; i < args.size() && error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.command = "help";
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--markdown" && o.command == "types") {
            o.markdown = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--software-renderer") {
            o.softwareRenderer = true;
        } else if (a == "--lang") {
            o.lang = Engine::Text::ToUpper(value(a));
            if (error.empty() && o.lang != "EN" && o.lang != "KO")
                error = "--lang takes EN or KO";
        } else if (a == "--device") {
            o.device = value(a);
            if (error.empty() && !Engine::FindDeviceProfile(o.device))
                error = "--device takes phone-landscape, phone-portrait or tablet";
        } else if (a == "--save-lang") {
            o.saveLang = true;
        } else if (a == "--data-dir") {
            o.dataDir = value(a);
        } else if (a == "--save-form") {
            o.saveForm = Engine::Text::ToLower(value(a));
            if (error.empty() && o.saveForm != "json" && o.saveForm != "binary" && o.saveForm != "xml")
                error = "--save-form takes json, binary or xml";
        } else if (a == "--scene") {
            o.scene = value(a);
        } else if (a == "--overlay") {
            o.overlays.push_back(value(a));
        } else if (a == "--input") {
            o.input = value(a);
        } else if (a == "--record") {
            o.record = value(a);
        } else if (a == "--frames-dir") {
            o.framesDir = value(a);
        } else if (a == "--seed") {
            int n = 0;
            if (std::string v = value(a); error.empty() && (!Engine::Text::ParseInt(v, n) || n < 0))
                error = "--seed takes a whole number";
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = value(a);
        } else if (a == "--frames" || a == "--screenshot-every") {
            std::string v = value(a);
            int n = 0;
            if (error.empty() && (!Engine::Text::ParseInt(v, n) || n < 1))
                error = a + " takes a positive whole number";
            (a == "--frames" ? o.frames : o.screenshotEvery) = n;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
        } else if (o.command == "walkthrough" && o.script.empty()) {
            o.script = a;
        } else if (o.content.empty()) {
            o.content = a;
        } else {
            error = "unexpected argument " + a;
        }
    }
    return error.empty();
}

/// True when DISPLAY names a display that is there: a local X display needs its socket
/// (/tmp/.X11-unix/X<n>); a remote one ("host:0") is trusted.
bool XDisplayAlive(const char* display)
{
    if (!display || !*display)
        return false;
    std::string d = display;
    size_t colon = d.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string host = d.substr(0, colon);
    if (!host.empty() && host != "unix" && host != "localhost")
        return true;
    std::string number = d.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    int n = 0;
    if (!Engine::Text::ParseInt(number, n) || n < 0)
        return false;
    std::error_code ec;
    return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n), ec);
}

bool WaylandDisplayAlive(const char* display)
{
    if (!display || !*display)
        return false;
    if (display[0] == '/')
        return std::filesystem::exists(display);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/" + display, ec);
}

bool HasDisplay() { return XDisplayAlive(std::getenv("DISPLAY")) || WaylandDisplayAlive(std::getenv("WAYLAND_DISPLAY")); }

/// Frames of a run without a display go where they do not litter the folder the player was started in.
std::string DefaultFramesDir()
{
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ((ec ? std::filesystem::path("/tmp") : temp) / "storyloom-frames").string();
}

int RunCheck(const Options& o)
{
    Engine::World world;
    if (!world.MountContent(o.content))
        return 1;
    Engine::InstallEngineSystems(world);
    int problems = Engine::CheckContent(world);
    if (problems == 0) {
        std::printf("%s: no problems found\n", o.content.c_str());
        return 0;
    }
    std::printf("%s: %d problem%s found\n", o.content.c_str(), problems, problems == 1 ? "" : "s");
    return 1;
}

int RunTypes(const Options& o)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    auto classify = [](const Engine::Serializable& t) -> std::string {
        if (dynamic_cast<const Vask::Action*>(&t))
            return "Actions";
        if (dynamic_cast<const Engine::Component*>(&t))
            return "Components";
        if (dynamic_cast<const Engine::Asset*>(&t))
            return "Assets";
        return "Data";
    };
    std::string text = Engine::FormatTypeReference(Engine::DescribeRegisteredTypes(classify), o.markdown);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

/// Without a display the player runs headless, writing frames where they do not litter the current folder,
/// and the content's own demo script plays it.
void FallBackToHeadless(Options& o)
{
    o.headless = true;
    if (o.screenshotDir.empty())
        o.screenshotDir = DefaultFramesDir();
    if (o.screenshotEvery == 1)
        o.screenshotEvery = 30;
    std::printf("No display available: running headless and writing every %d. frame to %s/\n", o.screenshotEvery, o.screenshotDir.c_str());
    std::string autoplay = o.content + "/autoplay.input";
    if (o.input.empty() && std::filesystem::exists(autoplay)) {
        o.input = autoplay;
        if (o.frames < 0)
            o.frames = 900;
        std::printf("Playing the demo's scripted input %s\n", autoplay.c_str());
    }
}

/// Prepares the world, installs the scripted input and the recorder, and runs the game's first frame, on
/// whichever thread calls it. 0 when the game runs, else the player's exit status.
int PrepareAndStart(Engine::World& world, const Options& o, const GameLaunchOptions& launch, Engine::InputRecorder& recorder,
                    StartupTimings::Lane& lane)
{
    StartupTimings& timings = StartupTimings::Instance();
    if (!PrepareGameWorld(world, launch))
        return 1;
    timings.Phase("prepare game world", lane);
    auto& input = Engine::InputSystem::Install(world);
    input.touchFromMouse = true;
    // The game's screen is the design screen unless a device gave its own; scripts and recordings name it.
    if (input.screenSize.x < 1 || input.screenSize.y < 1)
        input.screenSize = Engine::Vec2{static_cast<float>(world.project.designWidth), static_cast<float>(world.project.designHeight)};
    if (!o.input.empty()) {
        std::string error;
        if (!input.PlayScriptFile(o.input, &error)) {
            std::fprintf(stderr, "storyloom: %s\n", error.c_str());
            return 2;
        }
    }
    if (!o.record.empty())
        recorder.Start(input);
    timings.Phase("input", lane);
    if (!StartGame(world, launch))
        return 1;
    timings.Phase("start game", lane);
    return 0;
}

int RunHeadless(Engine::World& world, const Options& o)
{
    StartupTimings& timings = StartupTimings::Instance();
    Engine::HeadlessAppSettings hs;
    hs.frames = o.frames > 0 ? o.frames : 600;
    hs.width = world.project.designWidth;
    hs.height = world.project.designHeight;
    hs.screenshotDir = o.screenshotDir;
    hs.screenshotEvery = o.screenshotEvery;
    Engine::HeadlessApp app(hs);
    Engine::HeadlessAppResult r = app.Run(world);
    timings.Phase("headless frames");
    timings.Memory();
    if (!r.ok) {
        std::fprintf(stderr, "storyloom: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("Ran %d frames headless", r.framesRun);
    if (!o.screenshotDir.empty())
        std::printf(", wrote %d PNG frames to %s", r.framesWritten, o.screenshotDir.c_str());
    std::printf("; active scene: %s", world.GetActiveScene() ? world.GetActiveScene()->name.c_str() : "(none)");
    std::printf(r.quitRequested ? "; the game quit\n" : "\n");
    return 0;
}

/// The window's settings for the started world: its title, its design screen or the simulated device's.
Engine::SdlAppSettings WindowSettings(const Engine::World& world, const Options& o)
{
    Engine::SdlAppSettings ss;
    ss.title = world.project.name;
    ss.width = world.project.designWidth;
    ss.height = world.project.designHeight;
    if (const Engine::DeviceProfile* device = Engine::FindDeviceProfile(o.device)) {
        // The device's screen, in a window that fits a desktop display (the frame scales into it).
        ss.width = device->width;
        ss.height = device->height;
        const float fit = std::min(1.0f, 1000.0f / static_cast<float>(std::max(device->width, device->height)));
        ss.windowWidth = static_cast<int>(static_cast<float>(device->width) * fit);
        ss.windowHeight = static_cast<int>(static_cast<float>(device->height) * fit);
    }
    ss.maxFrames = o.frames > 0 ? o.frames : 0;
    ss.fullscreen = o.fullscreen;
    ss.softwareRenderer = o.softwareRenderer;
    return ss;
}

int RunPlay(Options o)
{
    StartupTimings& timings = StartupTimings::Instance();
    if (!o.headless && !HasDisplay())
        FallBackToHeadless(o);
    Engine::World world;
    GameLaunchOptions launch{.content = o.content, .dataDir = o.dataDir, .language = o.lang, .saveLanguage = o.saveLang, .startScene = o.scene, .overlays = o.overlays,
                             .saveForm = o.saveForm, .device = o.device};
    Engine::InputRecorder recorder;
    StartupTimings::Lane lane;
    int status = 0;
    if (o.headless) {
        status = PrepareAndStart(world, o, launch, recorder, lane);
        if (status == 0)
            status = RunHeadless(world, o);
    } else {
        // The window and its renderer open hidden on this thread while the game prepares and starts on a
        // second one: the two share nothing until the join, which hands the world back to this thread.
        Engine::SdlAppSettings opening;
        opening.softwareRenderer = o.softwareRenderer;
        Engine::SdlApp app(opening);
        std::thread starter([&] { status = PrepareAndStart(world, o, launch, recorder, lane); });
        std::string error;
        const bool opened = app.OpenWindow(&error, true);
        timings.Phase("open window (hidden)");
        starter.join();
        timings.Phase("game started (joined)");
        if (status != 0)
            return status;
        if (opened)
            app.Show(WindowSettings(world, o));
        if (!opened || !app.Attach(world, &error)) {
            std::fprintf(stderr, "storyloom: no window (%s); run with --headless\n", error.c_str());
            return 1;
        }
        timings.Phase("show window");
        if (timings.enabled)
            std::printf("timings: renderer %s\n", app.RendererName().c_str());
        if (timings.enabled && app.PumpEvents()) {
            // The first frame shown after the game started takes input: that is the moment a player can act.
            world.Step(1.0f / 60.0f, 1.0f / 60.0f);
            timings.Phase("first frame stepped");
            app.PresentFrame();
            timings.Phase("first frame shown");
            timings.Total("first interactive windowed frame");
            timings.Memory();
        }
        const int framesRun = app.Run();
        if (timings.enabled) {
            std::printf("timings: ran %d windowed frames\n", framesRun);
            timings.Memory();
        }
    }
    if (status != 0)
        return status;
    world.Quit();
    if (!o.record.empty()) {
        std::string error;
        if (!recorder.WriteFile(o.record, &error))
            std::fprintf(stderr, "storyloom: %s\n", error.c_str());
    }
    return 0;
}

} // namespace

int StoryloomPlayerMain(int argc, char** argv, const StoryloomGame& game)
{
    StartupTimings::Instance().Begin();
#if defined(__GLIBC__)
    // Large blocks (decoded images and sounds, the GPU driver's textures) come from the system and go back
    // to it when freed. Left to itself, glibc raises this threshold after the first such block is freed and
    // keeps every later one in a heap that does not shrink, so pixels a window has uploaded and freed would
    // still count against the game.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // The game's own types join the framework's and the shell's before any content is read.
    Engine::RegisterEngineTypes();
    Vask::RegisterFrameworkTypes();
    RegisterGameTypes();
    if (game.registerTypes)
        game.registerTypes();
    Options o;
    std::string error;
    if (!ParseArgs(argc, argv, o, error)) {
        std::fprintf(stderr, "storyloom: %s\n\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (o.command == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    StartupTimings::Instance().enabled = o.timings;
    StartupTimings::Instance().Phase("register types");
    if (o.content.empty())
        o.content = game.content && *game.content ? game.content : DefaultContent(argv[0]);
    if (o.command == "types")
        return RunTypes(o);
    if (o.command == "new") {
        if (o.content.empty()) {
            std::fprintf(stderr, "storyloom: new needs a folder\n\n%s", kUsage);
            return 2;
        }
        std::string demo = DefaultContent(argv[0]);
        return WriteNewGame(o.content, demo, (std::filesystem::path(demo).parent_path() / "starter").string());
    }
    Engine::Log::SetConsoleEnabled(false);
    Engine::Log::AddSink(std::make_shared<PlayerConsoleSink>(o.verbose));
    if (o.command == "walkthrough" || o.command == "explore") {
        HarnessOptions h{.launch = {.content = o.content, .dataDir = o.dataDir, .language = o.lang, .saveLanguage = o.saveLang, .startScene = o.scene,
                                    .overlays = o.overlays, .saveForm = o.saveForm, .device = o.device},
                         .framesDir = o.framesDir};
        if (o.command == "explore")
            return RunExplore(h, o.frames > 0 ? o.frames : 3600, o.seed);
        if (o.script.empty()) {
            std::fprintf(stderr, "storyloom: walkthrough needs a script\n\n%s", kUsage);
            return 2;
        }
        return RunWalkthrough(h, o.script);
    }
    return o.command == "check" ? RunCheck(o) : RunPlay(o);
}
