/*
 * Drives a game headless at a fixed step and judges it, either against a script of commands and
 * expected facts or under seeded random input. Both entry points build a Driver, which owns the
 * world, the captured log and a short history of frame images; Start has to succeed before
 * anything is stepped or tapped. The script runner turns lines into input, waits and checks, while
 * the random run makes a move, steps a little and looks for logged errors, leaks and a stuck game.
 * On a failed check or move the recent frames are saved as PNGs and the exit status is 1.
 */
#include "apps/storyloom/Walkthrough.h"

#include "engine/animation/Animator.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventManager.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionList.h"
#include "framework/core/GameState.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"
#include "game/journal/CustomJournalData.h"
#include "game/journal/JournalController.h"
#include "game/minigames/Rope.h"
#include "game/minigames/SkippingGameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include <unistd.h>

namespace {

// Time advances by this amount per step whatever the real clock does, so frame counts and seconds
// convert by 60 throughout: 60 * 120 frames are two minutes of play.
constexpr float kFrame = 1.0f / 60.0f;
/// Frames kept for a failure report: one every kSampleEvery frames, the last kSamplesKept of them.
constexpr int kSampleEvery = 15;
// Ten samples at 15 frames apart cover about 150 frames, the last 2.5 seconds before a failure.
constexpr size_t kSamplesKept = 10;

/// A fresh folder for this run's saves and options, so a run never starts from an earlier one's state.
std::string FreshDataDir(const char* kind)
{
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / (std::string("storyloom-") + kind + "-XXXXXX")).string();
    // mkdtemp overwrites the X's of its argument in place, so it needs a writable, null-terminated
    // copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // An empty result means that the folder could not be made.
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

/// One run of the game the way the player starts it, stepped frame by frame, keeping the recent frames and
/// every warning and error logged.
class Driver {
public:
    // The kind becomes part of the temporary folder's name. A folder is made here only when the
    // launch options bring neither a data folder nor a file system of their own.
    explicit Driver(HarnessOptions o, const char* kind) : options(std::move(o))
    {
        if (options.launch.dataDir.empty() && !options.launch.fileSystem) {
            options.launch.dataDir = FreshDataDir(kind);
            ownDataDir = true;
        }
        // This comes after the data folder is settled because the default is derived from it:
        // /tmp/storyloom-explore-Ab12Cd gives /tmp/storyloom-explore-Ab12Cd-frames. Being a
        // sibling and not a subfolder, it is untouched when the destructor removes the data
        // folder.
        if (options.framesDir.empty())
            options.framesDir = options.launch.dataDir + "-frames";
        // The sink is in place before Start is called, so warnings and errors logged while the
        // game starts are counted too.
        Engine::Log::AddSink(capture);
    }
    ~Driver()
    {
        Engine::Log::RemoveSink(capture);
        // A data folder named by the caller is left alone. One made here goes at the end of the
        // run unless WriteFrames has marked it to be kept.
        if (ownDataDir && keepDataDir == false) {
            std::error_code ec;
            std::filesystem::remove_all(options.launch.dataDir, ec);
        }
    }

    bool Start()
    {
        // The input and renderer pointers are null until this has succeeded, and Step and Input
        // use them without a test. Both systems are installed before StartGame so that they are
        // there when the game starts, with the renderer at the project's design size.
        if (!PrepareGameWorld(world, options.launch))
            return false;
        input = &Engine::InputSystem::Install(world);
        input->touchFromMouse = true;
        renderer = &Engine::Renderer::Install(world, world.project.designWidth, world.project.designHeight);
        return StartGame(world, options.launch, kFrame);
    }

    void Step()
    {
        world.MakeCurrent();
        world.Step(kFrame, kFrame);
        ++frame;
        // Frames 15, 30, 45 and so on are kept. The new image goes in before the oldest goes out,
        // so between steps the queue holds at most kSamplesKept images.
        if (frame % kSampleEvery == 0) {
            samples.push_back({frame, renderer->FrameImage()});
            if (samples.size() > kSamplesKept)
                samples.pop_front();
        }
    }
    void StepSeconds(float seconds)
    {
        // Rounds to the nearest frame and steps at least once: 0.1 s becomes 6.5, cut to 6 frames,
        // and 0 s still gives one frame.
        for (int i = 0, n = std::max(1, static_cast<int>(seconds * 60.0f + 0.5f)); i < n; ++i)
            Step();
    }

    /// Plays one line of scripted input from the next frame on, and steps until it has all been delivered.
    bool Input(const std::string& line, std::string* error)
    {
        // The leading 1 makes the text a script line timed at the first frame, so callers pass
        // just the input itself. A line that does not parse returns false with the reason in
        // error, and no frame is stepped.
        auto script = std::make_shared<Engine::InputScript>();
        if (!script->Parse("1 " + line, "input", error))
            return false;
        input->PlayScript(script);
        // The limit of 6000 steps, 100 seconds of play, keeps a very long script from holding up
        // the run.
        for (int i = 0; i < 6000 && input->IsScriptPlaying(); ++i)
            Step();
        // One more frame runs after the script's end, so a call that parses advances the game by
        // at least one frame.
        Step();
        return true;
    }
    void Tap(Engine::Vec2 at)
    {
        std::string error;
        Input("tap " + std::to_string(at.x) + " " + std::to_string(at.y), &error);
    }

    std::string Scene() const { return world.GetActiveScene() ? world.GetActiveScene()->name : ""; }

    /// Writes the kept frames and this one; returns the folder.
    std::string WriteFrames()
    {
        // After a failure the data folder survives the destructor, so the saves and options of the
        // failed run can be looked at beside its frames.
        keepDataDir = true;
        std::error_code ec;
        std::filesystem::create_directories(options.framesDir, ec);
        // Only this failure's frames: earlier runs' are removed.
        for (const auto& old : std::filesystem::directory_iterator(options.framesDir, ec))
            if (old.path().extension() == ".png")
                std::filesystem::remove(old.path(), ec);
        // The current frame is added even when it falls between samples. If it was sampled
        // already, as at frame 30, both entries have the same file name and the second write
        // replaces the first.
        samples.push_back({frame, renderer->FrameImage()});
        for (const auto& [at, image] : samples) {
            char name[32];
            // Zero padding makes the files sort in playing order: frame 45 becomes
            // frame_00045.png.
            std::snprintf(name, sizeof name, "frame_%05d.png", at);
            image.SavePng((std::filesystem::path(options.framesDir) / name).string());
        }
        return options.framesDir;
    }

    size_t Count(Engine::LogLevel level) const { return capture->Count(level); }
    const std::vector<Engine::LogEntry>& Entries() const { return capture->entries; }

    HarnessOptions options;
    Engine::World world;
    Engine::InputSystem* input = nullptr;
    Engine::Renderer* renderer = nullptr;
    int frame = 0;

private:
    // Declared with its initial value so that it exists when the constructor hands it to the log.
    // The destructor passes the same pointer to take it out again.
    std::shared_ptr<Engine::CaptureLogSink> capture = std::make_shared<Engine::CaptureLogSink>();
    std::deque<std::pair<int, Engine::Bitmap>> samples;
    bool ownDataDir = false;
    bool keepDataDir = false;
};

// Facts about the running game that the walkthrough checks.

std::string CurrentState()
{
    Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
    return sh ? Vask::GameStateName(sh->gameState()) : "(none)";
}

/// The lists running now, scene lists by object path and assets by name, for failure messages.
std::string RunningLists()
{
    std::string text;
    auto add = [&](const std::vector<std::shared_ptr<Vask::ActiveList>>& lists) {
        for (const auto& entry : lists) {
            if (!entry || !entry->IsRunning())
                continue;
            // An entry with an asset is named by it even if it also has a scene list; one with
            // neither shows as a question mark.
            std::string name = entry->actionListAsset ? entry->actionListAsset->name
                               : entry->actionList   ? entry->actionList->GetObject().Path()
                                                     : std::string("?");
            text += (text.empty() ? "" : ", ") + name;
        }
    };
    if (Vask::ActionListManager* scene = Vask::KickStarter::actionListManager())
        add(scene->activeLists);
    if (Vask::ActionListAssetManager* assets = Vask::KickStarter::actionListAssetManager())
        add(assets->activeLists);
    return text.empty() ? "none" : text;
}

/// The menus on now, with those that take no tap marked, for failure messages.
std::string MenusOn()
{
    std::string text;
    if (Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus())
        for (const auto& m : menus->GetMenus())
            if (m && m->IsOn())
                text += (text.empty() ? "" : ", ") + m->title + (m->IsClickable() ? "" : " (not clickable)");
    return text.empty() ? "none" : text;
}

Vask::GVar* VariableNamed(const std::string& label)
{
    // Global variables are searched first, so a local variable with the same label as a global one
    // is not reached by a script.
    if (Vask::GVar* v = Vask::GlobalVariables::GetVariableByLabel(label))
        return v;
    return Vask::LocalVariables::GetVariableByLabel(label);
}

/// "true"/"false" for a boolean, the number for an integer, else the variable's text.
std::string VariableText(Vask::GVar& v)
{
    switch (v.type) {
    case Vask::VariableType::Boolean: return v.BooleanValue() ? "true" : "false";
    case Vask::VariableType::Integer: return std::to_string(v.IntegerValue());
    default: return v.GetValue();
    }
}

bool MenuOn(const std::string& name)
{
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    Vask::Menu* m = menus ? menus->GetMenuWithName(name) : nullptr;
    // A menu counts as off from the moment it starts to fade out, and so does a name that no menu
    // has. This is stricter than the IsOn test in MenusOn, so the two can differ during a fade.
    return m && m->IsEnabled() && !m->IsFadingOut();
}

/// The carried items as "Key Apple*5", in item-id order.
std::string CarriedItems()
{
    std::string out;
    Vask::InventoryManager* im = Vask::KickStarter::inventoryManager();
    Vask::RuntimeInventory* inv = Vask::KickStarter::runtimeInventory();
    if (!im || !inv)
        return out;
    // The order is that of the manager's item list, not that in which things were picked up, so an
    // expected inventory does not depend on the route taken. A single item is written without a
    // count, and empty hands give an empty text.
    for (const Vask::InvItem& item : im->items) {
        int n = inv->GetCount(item.id);
        if (n <= 0)
            continue;
        out += (out.empty() ? "" : " ") + item.label + (n > 1 ? "*" + std::to_string(n) : "");
    }
    return out;
}

/// The journal's revealed pages as "20 10", in book order.
std::string RevealedPages()
{
    std::vector<std::pair<int, int>> pages;
    // Just these five ids are looked up, and an index of 0 or less means not revealed. Pairs sort
    // by index first, so page 20 at index 1 and page 10 at index 2 read as "20 10".
    if (JournalController::instance)
        for (int id : {10, 20, 30, 40, 50})
            if (CustomJournalData* d = JournalController::instance->GetJournalDataById(id); d && d->index > 0)
                pages.push_back({d->index, id});
    std::sort(pages.begin(), pages.end());
    std::string out;
    for (const auto& [index, id] : pages)
        out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
}

std::string AutosaveText(Engine::World& world)
{
    // Slot 0 is read as the autosave. Going through the world's file system keeps this working
    // when the launch options supply one; a file that cannot be read gives an empty text.
    std::string path = Vask::SaveFileHandler_SystemFile::GetSaveFilename(0);
    return world.GetFileSystem().ReadAll(path).value_or("");
}

std::string Join(const std::vector<std::string>& words, size_t from)
{
    // Words are rejoined with single spaces, so quotes and repeated spaces of the script line are
    // gone from the result. A start past the last word gives an empty text.
    std::string out;
    for (size_t i = from; i < words.size(); ++i)
        out += (i > from ? " " : "") + words[i];
    return out;
}

/// Splits a line into words; "quoted text" is one word.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '#') {
            // A # starts a comment only where a word could begin; inside a word, as in a#b, it is
            // an ordinary character.
            break;
        } else if (line[i] == '"') {
            // For example, menu "Main Menu" on gives three words. A quote that is never closed
            // takes the rest of the line.
            size_t end = line.find('"', i + 1);
            out.push_back(line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return out;
}

/// The screen point of a named object: a hotspot's icon, else the centre of a UI control.
std::optional<Engine::Vec2> ScreenPointOf(Engine::World& world, const std::string& path)
{
    Engine::Object* o = world.Find(path);
    if (!o)
        return std::nullopt;
    // The hotspot is tried first, so an object with both components is tapped at its icon. An
    // object with neither gives no point, just like a path that is not found.
    if (auto* h = o->GetComponent<Vask::Hotspot>())
        return h->GetIconScreenPosition();
    if (auto* rect = o->GetComponent<Engine::UI::RectTransform>()) {
        Engine::Rect r = rect->GetScreenRect();
        return Engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
    }
    return std::nullopt;
}

/// Plays the skipping-rope game like a steady player, tapping the jump button at `at` once a turn so that the
/// jump has left the ground a little before the rope's trigger opens. True once the game is over.
bool PlaySkippingRope(Driver& driver, Engine::Vec2 at, int maxFrames)
{
    // The trigger is on from 0.55 s of the 1.2 s turn at speed 1; a tap lands two frames after the finger goes down.
    constexpr float kWindowOpens = 0.55f;
    // Turns count from 0, so -1 leaves the first turn open for a tap.
    int lastTurnTapped = -1;
    for (int i = 0; i < maxFrames; ++i) {
        // Both objects are looked up again on each pass, so no pointer to them has to survive a
        // Step.
        SkippingGameController* game = driver.world.FindObjectOfType<SkippingGameController>();
        Rope* rope = driver.world.FindObjectOfType<Rope>();
        // No controller in the scene ends the play at once with false; there is no waiting for one
        // to appear.
        if (!game || game->IsFinished())
            return game != nullptr;
        Engine::Rigidbody2D* body = game->jumpingCharacter ? game->jumpingCharacter->GetComponent<Engine::Rigidbody2D>() : nullptr;
        if (rope && rope->anim && body) {
            Engine::Animator& a = *rope->anim.Get();
            Engine::AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
            // The whole part of the normalized time counts turns and the fraction is the place
            // within the turn. At 3.25 with a 1.2 s clip, this is turn 3 at 0.3 s.
            const int turn = static_cast<int>(std::floor(info.normalizedTime));
            const float clipTime = (info.normalizedTime - std::floor(info.normalizedTime)) * info.length;
            // Seconds left until the trigger opens, less the two frames a tap needs to land;
            // dividing by the speed turns clip time into played time. At 0.4 s and speed 1 that is
            // 0.15 - 0.033 = 0.117, within the range for a tap. At speed 1.5 the same place gives
            // 0.1 - 0.033 = 0.067, already too late.
            const float lead = (kWindowOpens - clipTime) / a.speed - 2 * kFrame;
            const bool grounded = std::fabs(body->velocity.y) < 0.15f;
            // The range of 0.07 to 0.16 s spans several frames, so the remembered turn is what
            // holds the player to one tap per turn. The vertical speed test keeps it from tapping
            // during the fast part of a jump.
            if (info.IsName("Spin") && turn != lastTurnTapped && lead <= 0.16f && lead >= 0.07f && grounded) {
                lastTurnTapped = turn;
                std::string error;
                auto script = std::make_shared<Engine::InputScript>();
                script->Parse("1 tap " + std::to_string(at.x) + " " + std::to_string(at.y), "jump", &error);
                // The script is queued here instead of calling Driver::Tap, which would step
                // frames until the tap was over. The loop's own Step delivers it, and the rope is
                // still looked at on each frame.
                driver.input->PlayScript(script);
            }
        }
        driver.Step();
    }
    return false;
}

// Carries out a walkthrough line by line. Run interprets the commands, Differs tests the facts for
// both expect and until, and Fail reports the place and saves the frames. The outcome of a save or
// load arrives through events, which fill the two outcome maps while the driver steps.
class Walkthrough {
public:
    // The handlers capture this object, so it has to stay in place while they are registered and
    // the destructor must take out all four.
    Walkthrough(Driver& d, std::string file) : driver(d), file(std::move(file))
    {
        // What became of each save the script asked for, as the save menus learn it.
        finishedID = Vask::EventManager::OnFinishSaving.Add([this](Vask::SaveFile* saved) {
            if (saved)
                saveOutcome[saved->saveID] = "written";
        });
        failedID = Vask::EventManager::OnFailSaving.Add([this](int saveID) { saveOutcome[saveID] = "failed"; });
        // The load events are filed under the slot last asked for, because this one carries no
        // slot number. Run therefore sets lastLoad before it calls LoadGame.
        loadedID = Vask::EventManager::OnFinishLoading.Add([this] { loadOutcome[lastLoad] = "loaded"; });
        loadFailedID = Vask::EventManager::OnFailLoading.Add([this](int) { loadOutcome[lastLoad] = "failed"; });
    }
    ~Walkthrough()
    {
        Vask::EventManager::OnFinishSaving.Remove(finishedID);
        Vask::EventManager::OnFailSaving.Remove(failedID);
        Vask::EventManager::OnFinishLoading.Remove(loadedID);
        Vask::EventManager::OnFailLoading.Remove(loadFailedID);
    }

    /// Empty when the fact holds; else what was found instead.
    std::string Differs(const std::vector<std::string>& w, size_t at)
    {
        const std::string& what = w[at];
        // Everything after the fact's name is the expected text, so a scene name with a space
        // works with or without quotes.
        std::string wanted = Join(w, at + 1);
        // wanted is captured by reference: the variable, save and load checks narrow it to their
        // last word before they call compare.
        auto compare = [&](const std::string& name, const std::string& found) {
            return found == wanted ? std::string() : name + " is \"" + found + "\", expected \"" + wanted + "\"";
        };
        if (what == "scene")
            return compare("the scene", driver.Scene());
        if (what == "state")
            return compare("the game state", CurrentState());
        if (what == "inventory")
            return compare("the inventory", CarriedItems());
        if (what == "pages")
            return compare("the journal's pages", RevealedPages());
        // A wrong number of words does not match here or in the similar tests below; the line then
        // ends as an unknown check.
        if (what == "menu" && w.size() == at + 3) {
            bool on = MenuOn(w[at + 1]);
            return (on ? "on" : "off") == w[at + 2] ? "" : "menu " + w[at + 1] + " is " + (on ? "on" : "off");
        }
        if (what == "var" && w.size() == at + 3) {
            Vask::GVar* v = VariableNamed(w[at + 1]);
            if (!v)
                return "there is no variable " + w[at + 1];
            wanted = w[at + 2];
            return compare("variable " + w[at + 1], VariableText(*v));
        }
        if ((what == "save" || what == "load") && w.size() == at + 3) {
            int slot = 0;
            if (!Engine::Text::ParseInt(w[at + 1], slot))
                return what + " takes a slot number";
            // A slot goes from "unfinished" to "written" or "loaded", or else to "failed". A
            // script can thus say until save 1 written, and gets a message of its own for a slot
            // with no recorded outcome.
            const std::map<int, std::string>& outcomes = what == "save" ? saveOutcome : loadOutcome;
            auto outcome = outcomes.find(slot);
            if (outcome == outcomes.end())
                return "the walkthrough has not " + std::string(what == "save" ? "saved to" : "loaded from") + " slot " + w[at + 1];
            wanted = w[at + 2];
            return compare("the " + what + " of slot " + w[at + 1], outcome->second);
        }
        if (what == "autosave") {
            std::string now = AutosaveText(driver.world);
            if (now.empty())
                return "there is no autosave";
            // The comparison is by content, and a passing check remembers the text it saw. A
            // second check right after it therefore fails until the autosave's text changes; the
            // first one passes with any autosave that is not empty.
            if (now == lastAutosave)
                return "the autosave has not been written since the last check";
            lastAutosave = now;
            return "";
        }
        return "unknown check \"" + Join(w, at) + "\"";
    }

    // Returns false so that Run can report and stop in one statement. WriteFrames is called from
    // here, which also keeps the data folder.
    bool Fail(int line, const std::string& what)
    {
        std::string where = file + ":" + std::to_string(line);
        std::fprintf(stderr, "walkthrough failed at %s, %s (frame %d, scene %s, state %s): %s\n", where.c_str(),
                     checkpoint.empty() ? "before the first checkpoint" : ("checkpoint \"" + checkpoint + "\"").c_str(),
                     driver.frame, driver.Scene().c_str(), CurrentState().c_str(), what.c_str());
        std::fprintf(stderr, "frames before the failure: %s/\n", driver.WriteFrames().c_str());
        return false;
    }

    bool Run(std::istream& in)
    {
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::vector<std::string> w = Words(text);
            if (w.empty())
                continue;
            const std::string& c = w[0];
            // Strictness reaches back: entriesSeen does not move before this is set, so warnings
            // logged earlier, even during the start, are judged too. The continue skips the log
            // checks below, which lets tolerate lines placed right after strict take effect first.
            if (c == "strict" && w.size() == 1) {
                strict = true;
                continue;
            }
            // Takes exactly one word, so a beginning with spaces in it needs quotes.
            if (c == "tolerate" && w.size() == 2) {
                tolerated.push_back(w[1]);
                continue;
            }
            if (c == "checkpoint") {
                checkpoint = Join(w, 1);
                std::printf("checkpoint \"%s\" at frame %d\n", checkpoint.c_str(), driver.frame);
            } else if (c == "expect" && w.size() >= 2) {
                // Tests the game as it stands, without stepping; until is the form that waits.
                if (std::string d = Differs(w, 1); !d.empty())
                    return Fail(line, d);
            } else if (c == "wait" && w.size() == 2) {
                float s = 0;
                if (!Engine::Text::ParseFloat(w[1], s) || s < 0)
                    return Fail(line, "wait takes seconds");
                driver.StepSeconds(s);
            } else if (c == "until" && w.size() >= 3) {
                // until FACT... [within SECONDS]
                float limit = 30;
                // For until scene Room within 5, the fact starts as scene Room within 5, the limit
                // becomes 5 and the last two words are dropped, which leaves scene Room. Without a
                // within the limit is 30 seconds.
                std::vector<std::string> fact(w.begin() + 1, w.end());
                if (fact.size() >= 3 && fact[fact.size() - 2] == "within") {
                    Engine::Text::ParseFloat(fact.back(), limit);
                    fact.resize(fact.size() - 2);
                }
                // A word in front gives the fact the same shape as an expect line, so Differs is
                // called with the same position for both.
                fact.insert(fact.begin(), "until");
                std::string d = Differs(fact, 1);
                // The fact was tested once before this loop, so one that already holds costs no
                // frames. It is tested again after each frame, up to 1800 times for the default
                // limit. The log is not looked at until the wait is over.
                for (int i = 0; !d.empty() && i < static_cast<int>(limit * 60); ++i) {
                    driver.Step();
                    d = Differs(fact, 1);
                }
                if (!d.empty())
                    return Fail(line, "after " + Engine::Text::FormatFloat(limit) + " s " + d);
            } else if (c == "tapon" && w.size() == 2) {
                std::optional<Engine::Vec2> at = ScreenPointOf(driver.world, w[1]);
                if (!at)
                    return Fail(line, "there is no hotspot or control \"" + w[1] + "\" to tap");
                // Screen points are measured in the project's design size, the size the renderer
                // was installed with. A point off the screen fails here with its position, instead
                // of as a tap with no effect.
                if (at->x < 0 || at->y < 0 || at->x > driver.world.project.designWidth || at->y > driver.world.project.designHeight)
                    return Fail(line, "\"" + w[1] + "\" is off screen, at " + Engine::Text::FormatFloat(at->x) + ", " +
                                          Engine::Text::FormatFloat(at->y));
                driver.Tap(*at);
            } else if (c == "jumprope" && w.size() == 3) {
                float x = 0, y = 0;
                if (!Engine::Text::ParseFloat(w[1], x) || !Engine::Text::ParseFloat(w[2], y))
                    return Fail(line, "jumprope takes the jump button's screen point X Y");
                // 7200 frames, two minutes at the fixed step.
                if (!PlaySkippingRope(driver, {x, y}, 60 * 120))
                    return Fail(line, "the skipping-rope game did not finish within two minutes");
            } else if ((c == "save" || c == "load") && w.size() == 2) {
                // As the save and load menus do: the slot is written or read at the end of this frame.
                int slot = 0;
                Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
                if (!Engine::Text::ParseInt(w[1], slot) || slot < 0)
                    return Fail(line, c + " takes a slot number");
                if (!saves)
                    return Fail(line, "there is no save system to " + c + " with");
                if (c == "save") {
                    // Set before the call so that an outcome left from an earlier save to this
                    // slot cannot satisfy a later check. It also means that an event raised during
                    // the call is not overwritten.
                    saveOutcome[slot] = "unfinished";
                    saves->SaveGame(slot);
                }
                else if (!saves->DoesSaveExist(slot))
                    return Fail(line, "there is no saved game in slot " + w[1] + " to load");
                else {
                    // Both are set before LoadGame because the load handlers write to the entry
                    // that lastLoad names.
                    lastLoad = slot;
                    loadOutcome[slot] = "unfinished";
                    saves->LoadGame(slot);
                }
                driver.Step();
            } else if (c == "tapworld" && w.size() == 3) {
                float x = 0, y = 0;
                if (!Engine::Text::ParseFloat(w[1], x) || !Engine::Text::ParseFloat(w[2], y))
                    return Fail(line, "tapworld takes a world point X Y");
                driver.Tap(Vask::WorldToScreen({x, y, 0}));
            } else {
                // Whatever is not a command is tried as an input line, such as tap 100 200. A
                // known command with the wrong number of words also ends up here.
                std::string error;
                if (!driver.Input(Join(w, 0), &error))
                    return Fail(line, "not a walkthrough command or input line: " + error);
            }
            // The count starts at 0 and includes the game's start, so an error logged there fails
            // the script at its first command.
            if (size_t errors = driver.Count(Engine::LogLevel::Error); errors > errorsSeen) {
                errorsSeen = errors;
                return Fail(line, "an error was logged");
            }
            // On a strict walk a correct game logs no warnings either, beyond those the script names as known.
            const auto& entries = driver.Entries();
            for (; strict && entriesSeen < entries.size(); ++entriesSeen) {
                const Engine::LogEntry& e = entries[entriesSeen];
                if (e.level != Engine::LogLevel::Warning || Tolerated(e.text))
                    continue;
                // The return skips the loop's own increment, so the reported entry is counted as
                // seen here.
                ++entriesSeen;
                // A warning can span several lines; its first is enough for the message.
                return Fail(line, "a warning was logged: " + e.text.substr(0, e.text.find('\n')));
            }
        }
        return true;
    }

    Driver& driver;
    std::string file;
    std::string checkpoint;
    std::string lastAutosave;
    std::map<int, std::string> saveOutcome;
    std::map<int, std::string> loadOutcome;
    int lastLoad = -1;
    int finishedID = -1;
    int failedID = -1;
    int loadedID = -1;
    int loadFailedID = -1;
    size_t errorsSeen = 0;
    // Index of the first log entry not yet judged. It moves only on a strict walk.
    size_t entriesSeen = 0;
    bool strict = false;
    std::vector<std::string> tolerated;

    bool Tolerated(const std::string& text) const
    {
        // Each tolerated text is matched as a beginning of the warning, so details that vary at
        // the end do not matter. An empty one would match any warning.
        return std::any_of(tolerated.begin(), tolerated.end(), [&](const std::string& t) { return text.rfind(t, 0) == 0; });
    }
};

/// What a scene leaves behind when it is loaded again: live objects, running routines, running action lists and
/// the process's resident memory.
struct Footprint {
    size_t objects = 0;
    size_t routines = 0;
    size_t lists = 0;
    long residentKiB = 0;
};

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // Where the file cannot be read the result is 0. The memory test in LeakWatch then compares 0
    // with 0 plus its allowance and stays quiet.
    if (!(statm >> pages >> resident))
        return 0;
    // The second number in statm is in pages: with 4 KiB pages, 25600 of them are 102400 KiB, or
    // 100 MiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Footprint Measure(Engine::World& world)
{
    Footprint f;
    f.objects = world.AllObjects(true).size();
    f.routines = world.RunningRoutineCount();
    // Counts all entries of the managers' lists without asking whether they still run, unlike
    // RunningLists, so finished entries that pile up show as well.
    if (Vask::ActionListManager* lists = Vask::KickStarter::actionListManager())
        f.lists += lists->activeLists.size();
    if (Vask::ActionListAssetManager* assets = Vask::KickStarter::actionListAssetManager())
        f.lists += assets->activeLists.size();
    f.residentKiB = ResidentKiB();
    return f;
}

std::string Describe(const Footprint& f)
{
    return std::to_string(f.objects) + " objects, " + std::to_string(f.routines) + " routines, " + std::to_string(f.lists) +
           " action lists, " + std::to_string(f.residentKiB / 1024) + " MiB resident";
}

/// Scene loads watched for leaks: each scene's footprint a moment after it loads is kept from its first load, and a
/// later load of the same scene that holds clearly more (beyond what random play may leave open: menus, popups,
/// a list or two) is a leak; so is memory that keeps growing far past the first scene's.
class LeakWatch {
public:
    explicit LeakWatch(Engine::World& world) : world(world)
    {
        // The callback just counts; measuring is left to Check, which runs between steps. A scene
        // that is already active when the watch is made is not measured until it is loaded again.
        callback = world.OnActiveSceneChanged([this](Engine::Scene*, Engine::Scene*) { ++changes; });
    }
    // The callback refers to this object, so the watch has to be destroyed before the world it
    // watches.
    ~LeakWatch() { world.RemoveCallback(callback); }

    /// Empty while nothing leaks; else what grew.
    std::string Check(int frame)
    {
        // A change noticed at frame 200 sets the measurement for frame 290. Another change noticed
        // before then starts the wait again, and several changes between two calls count as one
        // load.
        if (changes != seenChanges) {
            seenChanges = changes;
            measureAt = frame + kSettleFrames;
        }
        // A negative measureAt means that no measurement is due.
        if (measureAt < 0 || frame < measureAt || !world.GetActiveScene())
            return {};
        measureAt = -1;
        ++loads;
        const std::string scene = world.GetActiveScene()->name;
        const Footprint now = Measure(world);
        if (firstResidentKiB == 0)
            firstResidentKiB = now.residentKiB;
        // emplace leaves an existing entry alone, so the baseline stays that of the scene's first
        // measured load. Slow growth thus adds up against it instead of hiding in small steps from
        // one load to the next.
        auto [it, first] = baselines.emplace(scene, now);
        const Footprint& base = it->second;
        // Tested before the return for a first load, so memory that grows across ever new scenes
        // is caught too.
        if (now.residentKiB > firstResidentKiB + kMemoryGrowthKiB)
            return "memory grew from " + std::to_string(firstResidentKiB / 1024) + " MiB to " + std::to_string(now.residentKiB / 1024) +
                   " MiB over " + std::to_string(loads) + " scene loads";
        if (first)
            return {};
        // A share of the baseline plus a fixed allowance, so that small scenes do not fail over a
        // few menus. With 200 objects the limit is 200 + 50 + 40 = 290, with 10 routines it is 10
        // + 5 + 20 = 35, and with 3 lists it is 11.
        if (now.objects > base.objects + base.objects / 4 + 40 || now.routines > base.routines + base.routines / 2 + 20 ||
            now.lists > base.lists + 8)
            return "load " + std::to_string(loads) + " of " + scene + " holds " + Describe(now) + ", its first load held " + Describe(base);
        return {};
    }

    // Measured loads over all scenes together; a scene left before its measurement is not counted.
    int loads = 0;

private:
    // 1.5 seconds for a freshly loaded scene to settle before it is measured.
    static constexpr int kSettleFrames = 90;
    static constexpr long kMemoryGrowthKiB = 256 * 1024;
    Engine::World& world;
    int callback = 0;
    int changes = 0;
    int seenChanges = 0;
    int measureAt = -1;
    long firstResidentKiB = 0;
    std::map<std::string, Footprint> baselines;
};

} // namespace

// Returns 0 when the whole script passed, 1 when the game did not start or a line failed, and 2
// when the script cannot be read. The script is opened first, so a wrong path does not cost a game
// start.
int RunWalkthrough(const HarnessOptions& options, const std::string& scriptPath)
{
    std::ifstream in(scriptPath);
    if (!in) {
        std::fprintf(stderr, "storyloom: cannot read walkthrough %s\n", scriptPath.c_str());
        return 2;
    }
    Driver driver(options, "walkthrough");
    if (!driver.Start())
        return 1;
    // Declared after the driver, so it is destroyed first and its event handlers are gone before
    // the world is.
    Walkthrough walk(driver, std::filesystem::path(scriptPath).filename().string());
    if (!walk.Run(in))
        return 1;
    std::printf("walkthrough %s passed: %d frames, last checkpoint \"%s\", %zu warnings logged\n",
                walk.file.c_str(), driver.frame, walk.checkpoint.c_str(), driver.Count(Engine::LogLevel::Warning));
    return 0;
}

// Each turn of the loop makes one move, steps a random time and then checks for errors, leaks and
// a stuck game. All choices come from one generator, so the seed fixes the draws as long as the
// game responds in the same way. The frame count is tested between moves, so a run may end a
// little past it.
int RunExplore(const HarnessOptions& options, int frames, uint32_t seed)
{
    Driver driver(options, "explore");
    if (!driver.Start())
        return 1;
    std::mt19937 random(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Gives 0 to n - 1 and needs n to be at least 1, which is why the button list is tested for
    // being empty before a pick from it.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const float width = static_cast<float>(driver.world.project.designWidth);
    const float height = static_cast<float>(driver.world.project.designHeight);
    auto point = [&] { return std::to_string(uniform(0, width)) + " " + std::to_string(uniform(0, height)); };
    std::string error;
    // The last frame at which the game was seen to be playable, not the frame at which it got
    // stuck.
    int stuckSince = 0;
    LeakWatch leaks(driver.world);
    std::string startScene;
    // The last moves, printed with a failure so that it can be followed and replayed by hand.
    std::deque<std::string> recent;
    auto fail = [&] {
        std::fprintf(stderr, "last moves (frame: move, scene):\n");
        for (const std::string& line : recent)
            std::fprintf(stderr, "  %s\n", line.c_str());
        std::fprintf(stderr, "frames before the failure: %s/\n", driver.WriteFrames().c_str());
        return 1;
    };
    while (driver.frame < frames) {
        if (startScene.empty())
            startScene = driver.Scene();
        std::string action;
        // Out of ten draws, three are single taps, one a double tap, one a drag, two a button
        // press, one Escape, one a language switch and one a save, a load or a scene change.
        switch (pick(10)) {
        case 0: case 1: case 2: action = "tap " + point(); break;
        case 3: {
            std::string at = point();
            action = "tap " + at;
            // The first tap is played here and the second by the shared call after the switch, at
            // the same point.
            driver.Input(action, &error);
            action = "tap " + at + " # twice";
            break;
        }
        case 4: action = "drag " + point() + " " + point() + " " + std::to_string(5 + pick(30)); break;
        case 5: case 6: {
            // A control the player can press, when one is on screen.
            std::vector<Engine::UI::Button*> buttons;
            for (Engine::UI::Button* b : driver.world.FindObjectsOfType<Engine::UI::Button>())
                if (b->IsInteractable())
                    buttons.push_back(b);
            if (!buttons.empty()) {
                Engine::Object* o = &buttons[pick(static_cast<int>(buttons.size()))]->GetObject();
                // A button without a screen point does not break out, so the turn falls through to
                // a tap at a random place, as it does with no button at all.
                if (std::optional<Engine::Vec2> at = ScreenPointOf(driver.world, o->Path())) {
                    action = "tap " + std::to_string(at->x) + " " + std::to_string(at->y) + " # " + o->Path();
                    break;
                }
            }
            action = "tap " + point();
            break;
        }
        case 7: action = "key Escape"; break;
        case 8: {
            action = "# language switch";
            Vask::Options::SetLanguage(Vask::Options::GetLanguage() == 0 ? 1 : 0);
            break;
        }
        default: {
            Vask::SaveSystem* saves = Vask::KickStarter::saveSystem();
            // 0 saves, 1 loads and 2 goes back to the start scene. When 2 is not allowed, as while
            // paused, it becomes a load if slot 1 has a save, and otherwise nothing but the wait.
            const int choice = pick(3);
            Vask::StateHandler* state = Vask::KickStarter::stateHandler();
            const bool paused = state && state->gameState() == Vask::GameState::Paused;
            if (choice == 2 && !startScene.empty() && !paused) {
                // Back to where the run began, so that scenes load again and again and leaks show. Not while
                // paused: the game's own way out of a pause menu closes it first, and a scene left paused stays frozen.
                action = "# back to " + startScene;
                if (Vask::SceneChanger* changer = Vask::KickStarter::sceneChanger())
                    changer->ChangeScene(Vask::SceneInfo(startScene), true, true);
            } else if (saves && choice == 0) {
                action = "# save 1";
                saves->SaveGame(1);
            } else if (saves && saves->DoesSaveExist(1)) {
                action = "# load 1";
                saves->LoadGame(1);
            } else {
                action = "# wait";
            }
        }
        }
        // Moves that begin with # have already acted through direct calls, so there is no input to
        // play. The switch gives action a text on every path, so the first character exists.
        if (action[0] != '#')
            driver.Input(action, &error);
        recent.push_back(std::to_string(driver.frame) + ": " + action + ", " + driver.Scene() + " " + CurrentState());
        if (recent.size() > 24)
            recent.pop_front();
        // Between 6 and 90 frames. Moves made by direct calls get the frames they need to take
        // effect here.
        driver.StepSeconds(uniform(0.1f, 1.5f));
        // One error is enough, including any from the game's start, so nothing has to be
        // remembered between turns.
        if (driver.Count(Engine::LogLevel::Error) > 0) {
            const Engine::LogEntry* e = nullptr;
            // Several errors may have been logged within one turn; the earliest is the one shown.
            for (const Engine::LogEntry& entry : driver.Entries())
                if (entry.level == Engine::LogLevel::Error && !e)
                    e = &entry;
            std::fprintf(stderr, "explore (seed %u) failed at frame %d in %s after \"%s\": error logged: %s\n", seed,
                         driver.frame, driver.Scene().c_str(), action.c_str(), e ? e->text.c_str() : "?");
            return fail();
        }
        // Called once a turn, so a due measurement happens at the first turn that ends on or after
        // its frame, not exactly on it.
        if (std::string leak = leaks.Check(driver.frame); !leak.empty()) {
            std::fprintf(stderr, "explore (seed %u) failed at frame %d in %s: leak: %s\n", seed, driver.frame, driver.Scene().c_str(),
                         leak.c_str());
            return fail();
        }
        // Stuck: paused or in a cutscene with no menu on screen to take a tap, for a minute of play.
        Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
        bool waiting = sh && sh->gameState() != Vask::GameState::Normal;
        bool anyMenu = false;
        if (Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus())
            for (const auto& m : menus->GetMenus())
                anyMenu = anyMenu || (m && m->IsOn() && m->IsClickable());
        // Normal play or a clickable menu restarts the count; without a state handler the game is
        // taken as playing normally.
        if (!waiting || anyMenu)
            stuckSince = driver.frame;
        // 3600 frames are one minute. If the game was last playable at frame 1000, the first check
        // past frame 4600 fails.
        if (driver.frame - stuckSince > 60 * 60) {
            std::fprintf(stderr, "explore (seed %u) failed at frame %d in %s: stuck in state %s with nothing to tap (lists running: %s; menus on: %s; time scale %g)\n",
                         seed, driver.frame, driver.Scene().c_str(), CurrentState().c_str(), RunningLists().c_str(),
                         MenusOn().c_str(), Engine::Time::TimeScale());
            return fail();
        }
    }
    std::printf("explore (seed %u) passed: %d frames, last scene %s, %zu warnings logged, %d scene loads checked for leaks (%s)\n",
                seed, driver.frame, driver.Scene().c_str(), driver.Count(Engine::LogLevel::Warning), leaks.loads,
                Describe(Measure(driver.world)).c_str());
    return 0;
}
