/*
 * Checks how text and files become live data: scene JSON into objects and components, resource
 * names into files, and saved preferences back into values after a restart. The scene tests load
 * small JSON texts into a fresh headless world and compare either the fields of one sample
 * component or the captured log, whose messages name the file and the path to the bad value. That
 * component's field names and defaults are shared state of a kind: scene texts, expected messages
 * and the type reference test all repeat them, so a change there must be carried through. Storage
 * tests use an in-memory file system to inject failures and the real disk where links, sizes and
 * folders matter.
 */
#include "engine/core/FileSystem.h"
#include "engine/core/Headless.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/TypeReference.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

namespace {

// The gap at 1 matters: it gives the enum test a number that fits the type but belongs to no
// member.
enum class Mood { Calm = 0, Angry = 2 };

// Sample component with a field of each kind the tests read: text, integers of two widths, float,
// bool, enum, colour, list and references to an object and to a component.
class Door : public Component {
    ENGINE_TYPE(Door)
public:
    std::string label;
    // Starts at -1 so that a refused value can be told from one that was read as 0.
    int lineID = -1;
    int64_t serial = 0;
    float speed = 1.0f;
    bool isOn = true;
    Mood mood = Mood::Calm;
    Color tint;
    std::vector<int> codes;
    Ref<Object> marker;
    Ref<Door> partner;
    std::vector<std::string>* startLog = nullptr;
    // The strings are the keys used in scene JSON and in error paths, and the order of the calls
    // is the row order in the type reference. A key not visited here is reported as an unknown
    // field.
    void VisitFields(FieldVisitor& v) override
    {
        v.Field("label", label);
        v.Field("lineID", lineID);
        v.Field("serial", serial);
        v.Field("speed", speed);
        v.Field("isOn", isOn);
        v.Field("mood", mood);
        v.Field("tint", tint);
        v.Field("codes", codes);
        v.Field("marker", marker);
        v.Field("partner", partner);
    }
};

// The constructor of the file-level instance registers the type before any test runs. Without it,
// "$type": "Door" in the scene texts would be an unknown component.
struct Registered {
    Registered() { TypeRegistry::Instance().Register<Door>(); }
} registered;

// The first object refers to ids 2 and 3, which both come later in the text, so references can
// only be resolved once all objects exist. "partner" gives the id of an object although the field
// refers to a component on it.
const char* kScene = R"({
  "objects": [
    {"id": 1, "name": "Door", "tag": "Hotspot", "position": [1, 2, 0],
     "components": [{"$type": "Door", "label": "front", "lineID": 4, "speed": 2.5, "mood": 2,
                      "tint": "#FF000080", "codes": [3, 1], "marker": 2, "partner": 3}],
     "children": [{"id": 2, "name": "Marker", "position": [0, -1, 0]}]},
    {"id": 3, "name": "Back", "active": false, "components": [{"$type": "Door", "label": "back"}]}
  ]
})";

} // namespace

TEST(SceneData, LoadsFieldsAndReferences)
{
    HeadlessRunner run;
    World& w = run.GetWorld();
    ScopedLogCapture log;
    Scene* s = w.LoadSceneFromText(kScene, "test.scene.json", LoadSceneMode::Single, "Test");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    Door* d = w.Find("Door")->GetComponent<Door>();
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->lineID, 4);
    EXPECT_FLOAT_EQ(d->speed, 2.5f);
    EXPECT_EQ(d->mood, Mood::Angry);
    // The last two hex digits, 80, are the alpha: 128 of 255.
    EXPECT_NEAR(d->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(d->codes, (std::vector<int>{3, 1}));
    ASSERT_TRUE(d->marker);
    EXPECT_EQ(d->marker->name, "Marker");
    // World position: the parent's y of 2 plus the child's local -1.
    EXPECT_FLOAT_EQ(d->marker->transform.GetPosition().y, 1.0f);
    ASSERT_TRUE(d->partner);
    EXPECT_EQ(d->partner->label, "back");
    // A reference to an inactive object is still resolved, and the object stays inactive.
    EXPECT_FALSE(d->partner->GetObject().ActiveSelf());
    EXPECT_EQ(w.GetActiveScene(), s);
    EXPECT_EQ(d->GetObject().GetScene(), s);
}

TEST(SceneData, BadDataIsReportedWithFileAndPathAndLoadingGoesOn)
{
    struct Case {
        const char* json;
        const char* expected;
        LogLevel level;
    };
    // Each text has a single fault, and the path leads to it through object, child, component,
    // field and list index. Unknown fields are only warnings; the rest are errors. Some expected
    // texts leave out the file name, as they are matched against part of a message.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"$type": "Nope"}]}]})", "test.json: objects[0].components[0]: unknown component type \"Nope\"", LogLevel::Error},
        {R"({"objects": [{"name": "A", "components": [{"$type": "Door", "lineID": "four"}]}]})", "test.json: objects[0].components[0](Door).lineID: expected a number, got a string", LogLevel::Error},
        {R"({"objects": [{"name": "A", "components": [{"$type": "Door", "colour": 1}]}]})", "test.json: objects[0].components[0](Door).colour: unknown field", LogLevel::Warning},
        {R"({"objects": [{"name": "A", "components": [{"$type": "Door", "marker": 99}]}]})", "test.json: objects[0].components[0](Door).marker: no object with id 99 in this file", LogLevel::Error},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"$type": "Door", "codes": [1, "x"]}]}]}]})", "objects[0].children[0].components[0](Door).codes[1]: expected a number", LogLevel::Error},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "test.json: objects[0].layer: expected a layer number 0..31", LogLevel::Error},
        {R"({"objects": [{"name": "A", "template": "Missing"}]})", "objects[0].template: missing template \"Missing\"", LogLevel::Error},
        {R"({"objects": [ {"name": "A"}, )", "test.json: not a valid scene file", LogLevel::Error},
    };
    for (const Case& c : cases) {
        HeadlessRunner run;
        ScopedLogCapture log;
        run.GetWorld().LoadSceneFromText(c.json, "test.json", LoadSceneMode::Single, "T");
        EXPECT_TRUE(log->Contains(c.expected, c.level)) << c.json;
        // What exists still loads.
        if (std::string(c.json).find("\"A\"}, ") == std::string::npos) {
            // Only the last text, which breaks off in the middle of the JSON, contains the
            // searched characters. It yields no objects; in every other case A must exist despite
            // the fault.
            EXPECT_NE(run.GetWorld().Find("A"), nullptr) << c.json;
        }
    }
}

TEST(SceneData, NumbersBeyondAFieldsRangeAreErrorsThatKeepTheDefault)
{
    struct Case {
        const char* field;
        const char* value;
        const char* expected; ///< "" when the value is taken
    };
    // The values lie on or just past the limits: 2147483648 is one above the largest int, and
    // -2147483648 is the smallest and is taken. 7.0 counts as whole while 2.5 does not.
    // 18446744073709551615 would turn into -1 if cut to 32 bits, which is also the default of
    // lineID, so there the log check is the one that tells.
    const Case cases[] = {
        {"lineID", "1e20", "lineID: number out of range -2147483648..2147483647"},
        {"lineID", "-1e20", "lineID: number out of range -2147483648..2147483647"},
        {"lineID", "2147483648", "lineID: number out of range -2147483648..2147483647"},
        {"lineID", "18446744073709551615", "lineID: number out of range -2147483648..2147483647"},
        {"lineID", "2.5", "lineID: expected a whole number"},
        {"lineID", "-2147483648", ""},
        {"lineID", "7.0", ""},
        {"serial", "18446744073709551615", "serial: number out of range -9223372036854775808..9223372036854775807"},
        {"serial", "9.3e18", "serial: number out of range -9223372036854775808..9223372036854775807"},
        {"serial", "-9.3e18", "serial: number out of range -9223372036854775808..9223372036854775807"},
        {"serial", "9223372036854775807", ""},
        {"speed", "1e300", "speed: number out of range for a float"},
        {"tint", "[1e300, 0, 0, 1]", "tint: expected a colour [r, g, b, a]"},
        {"codes", "[1, 1e20]", "codes[1]: number out of range -2147483648..2147483647"},
    };
    for (const Case& c : cases) {
        HeadlessRunner run;
        ScopedLogCapture log;
        // The value is pasted in as raw text, so the parser sees the number exactly as written in
        // the table. The first row gives {"$type": "Door", "lineID": 1e20}.
        std::string json = std::string(R"({"objects": [{"name": "A", "components": [{"$type": "Door", ")") + c.field + "\": " +
                           c.value + "}]}]}";
        run.GetWorld().LoadSceneFromText(json, "n.json", LoadSceneMode::Single, "T");
        Object* a = run.GetWorld().Find("A");
        ASSERT_NE(a, nullptr) << json;
        Door* d = a->GetComponent<Door>();
        ASSERT_NE(d, nullptr) << json;
        // An empty string marks a value that must be taken without any error.
        if (*c.expected) {
            EXPECT_TRUE(log->Contains(std::string("n.json: objects[0].components[0](Door).") + c.expected, LogLevel::Error))
                << json;
            // A refused value must leave these fields as declared, neither clamped nor partly
            // written.
            EXPECT_EQ(d->lineID, -1) << json;
            EXPECT_EQ(d->serial, 0) << json;
            EXPECT_FLOAT_EQ(d->speed, 1.0f) << json;
        } else {
            EXPECT_EQ(log->Count(LogLevel::Error), 0u) << json;
        }
    }
}

TEST(SceneData, EnumsReadByNameOrNumber)
{
    const EnumInfo& info = EnumInfoOf<Mood>();
    EXPECT_EQ(info.typeName, "Mood");
    EXPECT_EQ(info.NameList(), "Calm, Angry");
    struct Case {
        const char* value;
        Mood expected;
        const char* error; ///< "" when the value is taken
    };
    // Names are case-sensitive, a number must match a member, and true is not read as 1. Refused
    // values leave the default, Calm, so those rows rely on the message to show that the value was
    // noticed.
    const Case cases[] = {
        {"\"Angry\"", Mood::Angry, ""},
        {"2", Mood::Angry, ""},
        {"2.0", Mood::Angry, ""},
        {"\"Calm\"", Mood::Calm, ""},
        {"1", Mood::Calm, "mood: 1 is not a value of Mood (Calm, Angry)"},
        {"\"angry\"", Mood::Calm, "mood: \"angry\" is not a member of Mood (Calm, Angry)"},
        {"true", Mood::Calm, "mood: expected a member name of Mood, got a boolean"},
        {"1e20", Mood::Calm, "mood: number out of range -2147483648..2147483647"},
    };
    for (const Case& c : cases) {
        HeadlessRunner run;
        ScopedLogCapture log;
        // As above, the value is inserted unquoted; rows that test names carry their own quotes.
        std::string json = std::string(R"({"objects": [{"name": "A", "components": [{"$type": "Door", "mood": )") + c.value + "}]}]}";
        run.GetWorld().LoadSceneFromText(json, "e.json", LoadSceneMode::Single, "T");
        Object* a = run.GetWorld().Find("A");
        ASSERT_NE(a, nullptr) << json;
        EXPECT_EQ(a->GetComponent<Door>()->mood, c.expected) << json;
        if (*c.error)
            EXPECT_TRUE(log->Contains(std::string("e.json: objects[0].components[0](Door).") + c.error, LogLevel::Error)) << json;
        else
            EXPECT_EQ(log->Count(LogLevel::Error), 0u) << json;
    }
}

TEST(SceneData, TemplatesInstantiateAsClones)
{
    HeadlessRunner run;
    World& w = run.GetWorld();
    // Id 5 is known only inside the template text. The scene loaded later has no object 5, so its
    // marker can only be found if ids are looked up within the template.
    w.GetResources().AddFile("Characters/Guard", ".template.json",
                             R"({"name": "Guard", "components": [{"$type": "Door", "label": "guard", "marker": 5}],
                                 "children": [{"id": 5, "name": "Hand"}]})");
    Object* g = w.InstantiateTemplate("Characters/Guard", Vec3{3, 0, 0});
    ASSERT_NE(g, nullptr);
    // Instantiating from code adds "(Clone)" to the template's name, unlike a scene object that
    // names the template.
    EXPECT_EQ(g->name, "Guard(Clone)");
    EXPECT_FLOAT_EQ(g->transform.GetPosition().x, 3.0f);
    EXPECT_EQ(g->GetComponent<Door>()->marker->name, "Hand");
    // A scene object made from the template keeps its own name and the template's internal references.
    w.LoadSceneFromText(R"({"objects": [{"id": 1, "name": "Sentry", "template": "Characters/Guard", "position": [0, 4, 0]}]})",
                        "t.json", LoadSceneMode::Additive, "T");
    Object* s = w.Find("Sentry");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetComponent<Door>()->marker->name, "Hand");
    EXPECT_FLOAT_EQ(s->transform.GetPosition().y, 4.0f);
}

TEST(SceneData, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed)
{
    HeadlessSettings hs;
    // Half of the load per frame makes the progress below predictable: 0.5 after one frame, then
    // the hold at 0.9.
    hs.world.asyncLoadStepPerFrame = 0.5f;
    HeadlessRunner run(hs);
    World& w = run.GetWorld();
    w.GetResources().AddScene("Room", R"({"objects": [{"name": "Chair"}]})");
    w.GetResources().AddScene("Hall", R"({"objects": [{"name": "Lamp"}]})");
    w.SetBuildList({"Room", "Hall"});
    int loaded = 0;
    // Counts only "Room", so the second scene does not disturb the expected 1.
    w.OnSceneLoaded([&](Scene& s, LoadSceneMode) { loaded += s.name == "Room"; });
    auto op = w.LoadSceneAsync("Room");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs; otherwise the load could finish and activate the scene by itself.
    op->allowSceneActivation = false;
    auto second = w.LoadSceneAsync("Hall", LoadSceneMode::Additive);
    run.Frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.5f);
    // Four frames would be twice the work needed, yet progress stops at 0.9 and nothing from the
    // scene can be found.
    run.Frames(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(second->progress, 0.0f); // held behind the first
    EXPECT_EQ(w.Find("Chair"), nullptr);
    // Allowing activation is enough: the next frame finishes the load, fires the callback and
    // makes the scene active.
    op->allowSceneActivation = true;
    run.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(w.Find("Chair"), nullptr);
    EXPECT_EQ(w.GetActiveScene()->name, "Room");
    // The queued load can now advance from 0. Being additive, it adds its objects but leaves
    // "Room" as the active scene.
    run.Frames(3);
    EXPECT_TRUE(second->isDone);
    EXPECT_NE(w.Find("Lamp"), nullptr);
    EXPECT_EQ(w.GetActiveScene()->name, "Room");

    ScopedLogCapture log;
    // An unknown name fails at once with null and an error, so callers have to test the result
    // before using it.
    EXPECT_EQ(w.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log->Contains("Nowhere", LogLevel::Error));
}

TEST(SceneData, SingleLoadKeepsPersistentObjects)
{
    HeadlessRunner run;
    World& w = run.GetWorld();
    w.GetResources().AddScene("A", R"({"objects": [{"name": "InA"}]})");
    w.GetResources().AddScene("B", R"({"objects": [{"name": "InB"}]})");
    // The order gives the build index, so LoadScene(1) below means "B".
    w.SetBuildList({"A", "B"});
    w.LoadScene("A");
    run.Frames(1);
    Object* keeper = w.CreateObject("Keeper");
    w.DontDestroyOnLoad(keeper);
    // A Ref can be tested after its object has been destroyed; a raw pointer could not.
    Ref<Object> inA(w.Find("InA"));
    w.LoadScene(1);
    run.Frames(1);
    EXPECT_FALSE(inA);
    EXPECT_NE(w.Find("InB"), nullptr);
    // The very same object must survive, not a copy with the same name.
    EXPECT_EQ(w.Find("Keeper"), keeper);
    EXPECT_TRUE(keeper->GetScene()->isPersistentScene);
}

TEST(Resources, NamesAreConfinedToTheIndex)
{
    // Covers leaving the folder at the start or in the middle, an absolute path, a backslash, an
    // empty name and a control character.
    for (const char* bad : {"../secret", "a/../../b", "/etc/passwd", "a\\b", "", "a\nb"})
        EXPECT_FALSE(Resources::IsSafeName(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafeName("JournalPage/Page1"));
    Resources r;
    r.AddFile("Notes", ".txt", "hello");
    EXPECT_EQ(r.LoadText("Notes").value_or(""), "hello");
    ScopedLogCapture log;
    // "Notes" exists, so this shows that the leading "../" is not simply stripped before the
    // lookup.
    EXPECT_EQ(r.LoadAsset("../Notes"), nullptr);
    EXPECT_EQ(r.LoadAsset("Other"), nullptr);
    EXPECT_TRUE(log->Contains("Other", LogLevel::Warning));
}

TEST(Resources, MountedFilesAreNamedByWhereTheyLieInTheContentFolder)
{
    namespace stdfs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const stdfs::path dir = stdfs::path(::testing::TempDir()) / ("mount-test-" + std::to_string(::getpid()));
    stdfs::create_directories(dir / "game/resources/art");
    stdfs::create_directories(dir / "shared");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything is mounted.
    auto write = [](const stdfs::path& p, const char* text) { std::ofstream(p) << text; };
    write(dir / "game/resources/art/Door.txt", "door");
    write(dir / "shared/Common.txt", "common");
    // A file linked in from outside keeps the name of its place in the folder.
    stdfs::create_symlink(dir / "shared/Common.txt", dir / "game/resources/Common.txt");
    // A second way into the same folder, used below as a root that is itself a link.
    stdfs::create_directory_symlink(dir / "game", dir / "linked");

    struct Case {
        std::string root;
    };
    // Four spellings of one folder: plain, with a trailing slash, through a link and with ".." in
    // it. Names and relative paths must come out the same for each, so they cannot depend on how
    // the root was written.
    for (const Case& c : {Case{(dir / "game").string()}, Case{(dir / "game").string() + "/"}, Case{(dir / "linked").string()},
                          Case{(dir / "shared/../game").string()}}) {
        Resources r;
        ASSERT_TRUE(r.Mount(c.root)) << c.root;
        EXPECT_EQ(r.LoadText("art/Door").value_or(""), "door") << c.root;
        // The name drops "resources/" and the extension; the relative path keeps both.
        EXPECT_EQ(r.RelativePath("art/Door"), "resources/art/Door.txt") << c.root;
        EXPECT_EQ(r.LoadText("Common").value_or(""), "common") << c.root;
        EXPECT_EQ(r.RelativePath("Common"), "resources/Common.txt") << c.root;
        // Capitals sort before small letters by byte value, which puts "Common" ahead of
        // "art/Door".
        EXPECT_EQ(r.Names(), (std::vector<std::string>{"Common", "art/Door"})) << c.root;
    }
    stdfs::remove_all(dir);
}

TEST(KeyValueStore, SurvivesRestartAndInterruptedWrite)
{
    // Outlives the stores made from it and so plays the part of the disk: a new store on the same
    // file system is a restart.
    auto fs = std::make_shared<MemoryFileSystem>();
    {
        KeyValueStore kv(fs, "prefs.json");
        kv.SetInt("Vask_ActiveProfile", 3);
        kv.SetFloat("volume", 0.25f);
        kv.SetString("name", "반가워요 \"quoted\"");
        ASSERT_TRUE(kv.Save());
    }
    // Lets the save fail at each step in turn, from opening the temporary file to renaming it over
    // the real one.
    for (auto step : {MemoryFileSystem::WriteStep::OpenTemp, MemoryFileSystem::WriteStep::Write,
                      MemoryFileSystem::WriteStep::Flush, MemoryFileSystem::WriteStep::Rename}) {
        KeyValueStore kv(fs, "prefs.json");
        // A fresh store reads the file again, so finding 3 and not 9 proves that the failed save
        // of the previous round left it intact. The round after the last is checked below the
        // loop.
        EXPECT_EQ(kv.GetInt("Vask_ActiveProfile"), 3);
        kv.SetInt("Vask_ActiveProfile", 9);
        // Armed just before Save, so that the failure hits this write.
        fs->FailNextWriteAt(step);
        ScopedLogCapture log;
        EXPECT_FALSE(kv.Save());
    }
    KeyValueStore kv(fs, "prefs.json");
    EXPECT_EQ(kv.GetInt("Vask_ActiveProfile"), 3);
    EXPECT_FLOAT_EQ(kv.GetFloat("volume"), 0.25f);
    EXPECT_EQ(kv.GetString("name"), "반가워요 \"quoted\"");
    EXPECT_EQ(kv.GetInt("name", -1), -1); // wrong type gives the default
    kv.DeleteKey("volume");
    EXPECT_FALSE(kv.HasKey("volume"));

    // Written behind the store's back to imitate a damaged file; the next store must start with a
    // warning and still be usable.
    fs->files["prefs.json"] = "{ not json";
    ScopedLogCapture log;
    KeyValueStore broken(fs, "prefs.json");
    EXPECT_TRUE(log->Contains("corrupt", LogLevel::Warning));
    broken.SetInt("a", 1);
    ASSERT_TRUE(broken.Save());
    EXPECT_EQ(fs->files["prefs.json.corrupt"], "{ not json"); // the old text is kept aside, not lost
}

TEST(KeyValueStore, DiskFileSurvivesRestart)
{
    std::string dir = ::testing::TempDir() + "kvstore-test-" + std::to_string(::getpid());
    auto fs = std::make_shared<DiskFileSystem>(dir);
    std::string path = FileSystem::Join(dir, "prefs.json");
    // Clears a file that an earlier run with the same process id may have left.
    fs->Delete(path);
    {
        KeyValueStore kv(fs, path);
        kv.SetInt("FIRSTTIMEOPENING", 0);
        ASSERT_TRUE(kv.Save());
    }
    KeyValueStore again(fs, path);
    EXPECT_TRUE(again.HasKey("FIRSTTIMEOPENING"));
    // The default passed is 1, so reading 0 shows that a stored zero is not mistaken for a missing
    // key.
    EXPECT_EQ(again.GetInt("FIRSTTIMEOPENING", 1), 0);
}

TEST(Text, CodePointsAndNumbers)
{
    // Lengths and positions count code points, not bytes: this text has 5 of them in 9 bytes of
    // UTF-8. Find below likewise gives 2 where the byte offset would be 6.
    EXPECT_EQ(Text::Length("한글abc"), 5u);
    EXPECT_EQ(Text::Reverse("ab한"), "한ba");
    EXPECT_EQ(Text::Substring("가나다라", 1, 2), "나다");
    EXPECT_EQ(Text::Insert("가다", 1, "나"), "가나다");
    EXPECT_EQ(Text::Find("가나다", "다"), 2u);
    EXPECT_EQ(Text::ToLower("ÀBC Ω"), "àbc ω");
    EXPECT_TRUE(Text::EqualsIgnoreCase("Key", "kEY"));
    // Two separators in a row give an empty part, so the number of parts is always one more than
    // the number of separators here.
    EXPECT_EQ(Text::Split("a|b||c", '|'), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Text::ReplaceAll("a.b.c", ".", "::"), "a::b::c");
    // Formatting followed by parsing must return the same float, also for 1e-40, which is below
    // the normal range and easily lost as zero.
    for (float f : {0.1f, -2.5e-7f, 1e-40f, 123456.789f, -0.0f}) {
        // Starts at a value not in the list, so a parse that reports success without writing the
        // result is caught.
        float back = 1;
        ASSERT_TRUE(Text::ParseFloat(Text::FormatFloat(f), back)) << Text::FormatFloat(f);
        EXPECT_EQ(back, f);
    }
    EXPECT_EQ(Text::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(Text::FormatFixed(1.0, 1), "1.0");
    int i = 0;
    // The whole text has to be a number that fits an int: trailing letters and overflow are
    // refused, while surrounding spaces are accepted.
    EXPECT_FALSE(Text::ParseInt("12x", i));
    EXPECT_FALSE(Text::ParseInt("99999999999", i));
    EXPECT_TRUE(Text::ParseInt(" -7 ", i));
    EXPECT_EQ(i, -7);
    EXPECT_EQ(Text::Format("%.2f|%d", 1.5, 3), "1.50|3");
}

TEST(KeyValueStore, OversizedFilesAndOutOfRangeEntriesAreRefused)
{
    auto fs = std::make_shared<MemoryFileSystem>();
    // Each entry holds a type letter and a value. 4294967296 is 2^32, which would become 0 if cut
    // to 32 bits, and 1e300 is beyond the range of a float. Only those two entries are dropped;
    // the rest of the file is still read.
    fs->files["prefs.json"] = R"({"big": {"t": "i", "v": 4294967296}, "huge": {"t": "f", "v": 1e300},
                                  "ok": {"t": "i", "v": -2147483648}, "x": {"t": "f", "v": 0.5}})";
    {
        ScopedLogCapture log;
        KeyValueStore kv(fs, "prefs.json");
        EXPECT_FALSE(kv.HasKey("big"));
        EXPECT_FALSE(kv.HasKey("huge"));
        EXPECT_EQ(kv.GetInt("ok"), -2147483648);
        EXPECT_FLOAT_EQ(kv.GetFloat("x"), 0.5f);
        EXPECT_TRUE(log->Contains("prefs.json: skipping malformed entry \"big\"", LogLevel::Warning));
        EXPECT_TRUE(log->Contains("prefs.json: skipping malformed entry \"huge\"", LogLevel::Warning));
    }
    // Trailing spaces keep the JSON valid, so the size alone is the reason for refusing it.
    // Nothing is taken from such a file, not even the good entry at its start.
    fs->files["prefs.json"] = "{\"a\": {\"t\": \"i\", \"v\": 1}}" + std::string(FileSystem::maxDataFileBytes, ' ');
    ScopedLogCapture log;
    KeyValueStore kv(fs, "prefs.json");
    EXPECT_FALSE(kv.HasKey("a"));
    EXPECT_TRUE(log->Contains("prefs.json is larger than 64 MB", LogLevel::Warning));
}

TEST(FileSystem, DiskReadsRefuseFilesAboveTheLimitBeforeReading)
{
    namespace stdfs = std::filesystem;
    std::string dir = ::testing::TempDir() + "fs-limit-test-" + std::to_string(::getpid());
    DiskFileSystem disk(dir);
    std::string path = FileSystem::Join(dir, "big.save");
    ASSERT_TRUE(disk.WriteAtomic(path, "x").ok);
    EXPECT_EQ(disk.Size(path), 1u);
    EXPECT_EQ(disk.ReadAtMost(path, FileSystem::maxDataFileBytes).value_or(""), "x");
    // A sparse file: its size is above the limit without writing 64 MB.
    stdfs::resize_file(path, FileSystem::maxDataFileBytes + 1);
    std::string error;
    EXPECT_FALSE(disk.ReadAtMost(path, FileSystem::maxDataFileBytes, &error));
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
    EXPECT_FALSE(disk.Size(dir)) << "a folder has no file size";
    // A missing file gives no size, which keeps it distinct from an empty file of size 0.
    EXPECT_FALSE(disk.Size(dir + "/none"));
    stdfs::remove_all(dir);
}

TEST(TypeReference, DescribesEveryDeclaredFieldWithItsKindAndDefault)
{
    // The callback picks the group heading for each registered type from a sample instance;
    // components are told apart by their class.
    std::vector<TypeDescription> types = DescribeRegisteredTypes([](const Serializable& t) {
        return dynamic_cast<const Component*>(&t) ? "Components" : "Other";
    });
    auto door = std::find_if(types.begin(), types.end(), [](const TypeDescription& t) { return t.name == "Door"; });
    ASSERT_NE(door, types.end());
    EXPECT_EQ(door->group, "Components");
    std::vector<std::string> rows;
    // Joins each description into one line so that a mismatch is easy to read. Member names appear
    // in brackets only where the field has some, here the enum.
    for (const FieldDescription& f : door->fields)
        rows.push_back(f.path + ": " + f.kind + (f.members.empty() ? "" : " (" + f.members + ")") + " = " + f.defaultValue);
    // The rows follow the visiting order, and the defaults are those of a newly made component, so
    // a new or reordered field must be entered here too. Both kinds of reference are described as
    // an object id, because that is what scene text holds.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "label: text = \"\"",
                        "lineID: int = -1",
                        "serial: int64 = 0",
                        "speed: float = 1",
                        "isOn: bool = true",
                        "mood: enum Mood (Calm = 0, Angry = 2) = \"Calm\"",
                        "tint: colour = [1, 1, 1, 1]",
                        "codes: array of int = []",
                        "marker: object id = null",
                        "partner: object id = null",
                    }));
    std::string markdown = FormatTypeReference(types, true);
    EXPECT_NE(markdown.find("## Components"), std::string::npos);
    // The enum default is shown by name and in quotes, the form in which it can be written in
    // scene JSON.
    EXPECT_NE(markdown.find("| `mood` | enum Mood (Calm = 0, Angry = 2) | `\"Calm\"` |"), std::string::npos);
}
