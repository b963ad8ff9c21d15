/*
 * Checks the JSON, binary and XML save formats, and the serializer in front of them, by writing
 * filled records and reading them back. Tests that must hold for all three formats run through one
 * parameterised fixture, which makes its handler the active one so that calls on Serializer use
 * the same format as direct calls on the handler. Tests tied to one format compare literal text or
 * patch raw bytes instead. The active handler is process-wide state, so a test that needs another
 * one replaces it through a guard, which clears it when its scope ends.
 */
#include "framework/save/Base64.h"
#include "framework/save/RecordDispatch.h"
#include "tests/framework/save/SaveTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace Vask;
using SaveTest::Filled;
using SaveTest::Format;

namespace {

// Runs each TEST_P once per format. The handler is built anew for every test, so a LastError()
// text can't carry over from an earlier one.
class EveryFormat : public ::testing::TestWithParam<Format> {
protected:
    std::shared_ptr<iFileFormatHandler> handler = SaveTest::MakeHandler(GetParam());
    // Must stay declared after handler: members are initialised in declaration order, and the
    // guard takes its copy of the pointer from it.
    SaveTest::ActiveHandler active{handler};
};

// Writes a filled record, reads it back and compares, first on the handler directly and then
// through Serializer, which uses whichever handler is active. The ASSERT macros return from this
// function only, so one failing type doesn't stop the caller from trying the next.
template <class T>
void ExpectRoundTrip(iFileFormatHandler& handler)
{
    T original = Filled<T>();
    // A record that still equals its default would also pass if the reader dropped every field, so
    // the comparison below would prove nothing.
    ASSERT_NE(original, T{}) << T::recordName;
    std::string text = handler.SerializeObject(original);
    auto back = handler.DeserializeObject<T>(text);
    ASSERT_TRUE(back.has_value()) << T::recordName << ": " << handler.LastError();
    EXPECT_EQ(*back, original) << T::recordName;
    // And through the serializer, with the format word in front.
    auto viaSerializer = Serializer::DeserializeObject<T>(Serializer::SerializeObject(original, true));
    ASSERT_TRUE(viaSerializer.has_value()) << T::recordName;
    EXPECT_EQ(*viaSerializer, original) << T::recordName;
}

TEST_P(EveryFormat, EveryRecordReadsBackEqual)
{
// The record list is a macro that applies its argument to each type, so a type added to that list
// is tested here with no further change.
#define VASK_ROUND_TRIP(Type) ExpectRoundTrip<Type>(*handler);
    VASK_SAVE_RECORD_TYPES(VASK_ROUND_TRIP)
#undef VASK_ROUND_TRIP
}

TEST_P(EveryFormat, SaveStringSplitsByStructureNotByFreeText)
{
    // Every text field holds "||", "|ROOMDELIMITER|", "<?xml" and "</SaveData>".
    SaveData save = Filled<SaveData>();
    // The seeds start the value counter at different points, so the two rooms differ and a swapped
    // or repeated room shows up in the comparison.
    std::vector<SingleLevelData> rooms = {Filled<SingleLevelData>(3), Filled<SingleLevelData>(900)};
    // Puts one serialized record inside a text field of another, as script data is stored. The
    // inner text has its own quotes, tags or Base64, which must survive the outer format's
    // escaping.
    rooms[0].allScriptData[0].data = Serializer::SaveScriptData(Filled<HotspotData>());
    std::string text = Serializer::CreateSaveString(save, rooms);
    ASSERT_TRUE(text.starts_with(handler->GetSaveMethod()));

    std::string error;
    auto parts = Serializer::ParseSaveString(text, &error);
    ASSERT_TRUE(parts.has_value()) << error;
    EXPECT_EQ(parts->saveData, save);
    EXPECT_EQ(parts->rooms, rooms);
    auto hotspot = Serializer::LoadScriptData<HotspotData>(parts->rooms[0].allScriptData[0].data);
    ASSERT_TRUE(hotspot.has_value());
    EXPECT_EQ(*hotspot, Filled<HotspotData>());
}

// Hotspot records written before the used-interaction text existed end after hotspotName.
std::string WithoutUsedStates(Format format, const std::string& text)
{
    // Produces the older form by cutting the last field out of a current text, which works only
    // while usedStates is the last field of HotspotData. An empty result means that the field was
    // not found, and the calling test asserts against it.
    switch (format) {
    case Format::Json: {
        // The search includes the quotes and the comma. Quotes inside a JSON string are escaped,
        // so free text can't match, and cutting at the comma leaves just the closing brace to put
        // back.
        const size_t at = text.find(",\"usedStates\":");
        return at == std::string::npos ? "" : text.substr(0, at) + "}";
    }
    case Format::Xml: {
        const size_t at = text.find("<usedStates");
        const size_t end = text.find("</HotspotData>");
        return at == std::string::npos || end == std::string::npos ? "" : text.substr(0, at) + text.substr(end);
    }
    case Format::Binary: {
        // The cut is made on decoded bytes because one Base64 character carries six bits, so a
        // field boundary need not fall between characters.
        auto bytes = Base64::Decode(text);
        // With the empty default this is 4 + 0 = 4 bytes, which is right only if the caller
        // cleared usedStates before writing.
        const size_t tail = 4 + HotspotData{}.usedStates.size(); // the text's length word, an empty text
        return bytes && bytes->size() > tail ? Base64::Encode(bytes->substr(0, bytes->size() - tail)) : "";
    }
    }
    return "";
}

TEST_P(EveryFormat, AHotspotRecordFromBeforeUsedStatesStillReads)
{
    HotspotData older = Filled<HotspotData>();
    // An absent field is expected to read as empty, so the original must hold an empty text too
    // for the final comparison to succeed. It also makes the binary field exactly its four-byte
    // length word.
    older.usedStates.clear();
    const std::string text = WithoutUsedStates(GetParam(), handler->SerializeObject(older));
    ASSERT_FALSE(text.empty());
    // Guards the helper itself for the text formats. Binary text carries no field names, so there
    // the check has nothing to find.
    ASSERT_EQ(text.find("usedStates"), std::string::npos);
    auto back = handler->DeserializeObject<HotspotData>(text);
    ASSERT_TRUE(back.has_value()) << handler->LastError();
    EXPECT_EQ(*back, older);

    // Still strict about everything else: a record that also lacks an older field is refused.
    HotspotData cut = older;
    // Emptied so that in the binary form hotspotName is also just a length word, which the last
    // branch removes by dropping four more bytes.
    cut.hotspotName.clear();
    std::string shorter = WithoutUsedStates(GetParam(), handler->SerializeObject(cut));
    if (GetParam() == Format::Json)
        shorter = shorter.substr(0, shorter.find(",\"hotspotName\":")) + "}";
    else if (GetParam() == Format::Xml)
        shorter = shorter.substr(0, shorter.find("<hotspotName")) + shorter.substr(shorter.find("</HotspotData>"));
    else if (auto bytes = Base64::Decode(shorter))
        shorter = Base64::Encode(bytes->substr(0, bytes->size() - 4));
    // Only the newest field may be missing. Accepting this text would mean that any shortened
    // record reads with defaults in place of lost data.
    EXPECT_FALSE(handler->DeserializeObject<HotspotData>(shorter)) << shorter;
}

TEST_P(EveryFormat, EmptyRoomListAndMissingSeparator)
{
    SaveData save = Filled<SaveData>();
    // An empty room list must come back as a successful parse with no rooms, not as a failure.
    auto parts = Serializer::ParseSaveString(Serializer::CreateSaveString(save, {}));
    ASSERT_TRUE(parts.has_value());
    EXPECT_TRUE(parts->rooms.empty());
    // Without "||" the whole text is the main part and there are no room records.
    auto mainOnly = Serializer::ParseSaveString(Serializer::SerializeObject(save, true));
    ASSERT_TRUE(mainOnly.has_value());
    EXPECT_EQ(mainOnly->saveData, save);
    EXPECT_TRUE(mainOnly->rooms.empty());
}

TEST_P(EveryFormat, RecordOfAnotherKindReadsAsNothing)
{
    std::string hotspot = Serializer::SaveScriptData(Filled<HotspotData>());
    // Kinds must be told apart by the record itself, since the caller picks the type to read and
    // gets no value back when it doesn't match.
    EXPECT_FALSE(Serializer::LoadScriptData<MoveableData>(hotspot)) << "a hotspot record would move a moveable";
    EXPECT_FALSE(Serializer::LoadScriptData<ColliderData>(hotspot));
    EXPECT_FALSE(Serializer::LoadScriptData<NameData>(hotspot));
    std::string collider = Serializer::SaveScriptData(Filled<ColliderData>());
    EXPECT_FALSE(Serializer::LoadScriptData<MoveableData>(collider)) << "missing fields must not read as defaults";
    EXPECT_FALSE(Serializer::DeserializeObject<SaveData>(Serializer::SerializeObject(Filled<OptionsData>(), true)));
    EXPECT_FALSE(Serializer::DeserializeObject<SaveData>(""));
}

TEST_P(EveryFormat, TruncatedTextsAreRefused)
{
    std::string text = Serializer::CreateSaveString(Filled<SaveData>(), {Filled<SingleLevelData>()});
    // Every cut through the main record must be refused (a cut in the room part is refused as well).
    // A cut exactly at the end of the main record is a save without room records, which is accepted.
    size_t mainEnd = handler->GetSaveMethod().size() + handler->RecordLength(text.substr(handler->GetSaveMethod().size()));
    // Confirms that the computed end really is where the separator starts; the loop below skips
    // exactly that one cut.
    ASSERT_EQ(text.substr(mainEnd, 2), "||");
    // About a hundred cuts are spread over the text instead of trying each length, and the minimum
    // of 1 keeps the loop moving on a short text.
    size_t step = std::max<size_t>(1, text.size() / 97);
    // The stride drops to 1 within one step of the main record's end, where a cut loses only the
    // closing characters. With mainEnd 1000 and step 30 the cuts go 0, 30, ... 990, then 991, 992
    // and so on to 1000, and from there by 30 again.
    for (size_t cut = 0; cut + 1 < text.size(); cut += (cut + step >= mainEnd && cut < mainEnd) ? 1 : step)
        if (cut != mainEnd) {
            EXPECT_FALSE(Serializer::ParseSaveString(text.substr(0, cut))) << "cut at " << cut;
        }
}

TEST_P(EveryFormat, EmptySerializationGetsNoFormatWord)
{
    // Stands for a handler that fails to write. A format word with nothing behind it would look
    // like a save to later code, so the result must be wholly empty.
    struct Silent : FileFormatHandler_Json {
        std::string SerializeRecord(RecordRef) override { return ""; }
    };
    // Replaces the fixture's handler for the rest of the test. Guards don't nest: the destructor
    // clears the active handler and does not put the former one back.
    SaveTest::ActiveHandler silent{std::make_shared<Silent>()};
    EXPECT_EQ(Serializer::SerializeObject(SaveData{}, true), "");
}

TEST_P(EveryFormat, NonFiniteNumbersDoNotMakeARecordUnreadable)
{
    PlayerData player;
    // JSON has no literal for NaN or infinity, so a writer must put something readable in their
    // place or the whole record is lost.
    player.shakeIntensity = std::numeric_limits<float>::quiet_NaN();
    player.playerLocX = std::numeric_limits<float>::infinity();
    auto back = handler->DeserializeObject<PlayerData>(handler->SerializeObject(player));
    ASSERT_TRUE(back) << handler->LastError();
    // Binary may hand infinity back, but the text forms must have replaced it by a finite number.
    // The value itself is left open here.
    EXPECT_FALSE(std::isinf(back->playerLocX) && GetParam() != Format::Binary);
}

TEST_P(EveryFormat, NegativeZeroKeepsItsSign)
{
    // A facing of -0 degrees and a node at x = -0 are what the game had; every form gives them back as such.
    PlayerData player;
    player.playerRotY = -0.0f;
    player.mainCameraLocX = -0.0f;
    auto back = handler->DeserializeObject<PlayerData>(handler->SerializeObject(player));
    ASSERT_TRUE(back) << handler->LastError();
    // The sign bit is read directly because -0.0f == 0.0f is true, so an equality check would pass
    // even if the sign were lost.
    EXPECT_TRUE(std::signbit(back->playerRotY));
    EXPECT_TRUE(std::signbit(back->mainCameraLocX));
    EXPECT_FALSE(std::signbit(back->playerLocX)) << "a plain zero stays plain";
}

// The last argument supplies the suffix of each test name, giving for instance
// Formats/EveryFormat.NegativeZeroKeepsItsSign/Json instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::Values(Format::Json, Format::Binary, Format::Xml),
                         [](const auto& info) { return SaveTest::FormatName(info.param); });

TEST(JsonForm, KeysFollowDeclarationOrderBaseFieldsFirst)
{
    FileFormatHandler_Json json;
    std::string main = json.SerializeObject(MainData{});
    // Whole prefixes and suffixes are compared, so a reordered, renamed or added field at either
    // end of the record fails here even though the round trip would still succeed.
    EXPECT_TRUE(main.starts_with(R"({"currentPlayerID":0,"timeScale":1.0,"runtimeVariablesData":"","customTokenData":"")"))
        << main;
    EXPECT_TRUE(main.ends_with(R"("movementMethod":0,"activeAssetLists":"","activeInputsData":""})")) << main;
    EXPECT_EQ(json.SerializeObject(NameData{}), R"({"objectID":0,"savePrevented":false,"newName":""})");
    EXPECT_EQ(json.SerializeObject(ScriptData{5, "x"}), R"({"objectID":5,"data":"x"})");
    // Floats are written in their shortest form.
    TransformData t;
    // 0.1f has no exact binary form; widened to double before printing it would come out as
    // 0.10000000149011612, so the number must be formatted as a float.
    t.LocX = 0.1f;
    EXPECT_NE(json.SerializeObject(t).find(R"("LocX":0.1,)"), std::string::npos);
}

/// Whether a text is exactly the compact dump of the ordered document it holds (UTF-8 kept, bad bytes replaced).
bool IsCompactDump(const std::string& text)
{
    // The ordered document keeps keys as they were read, while the default json type sorts them
    // and would give a different dump. With exceptions turned off, malformed text yields a
    // discarded document, which the next line turns into false.
    const auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    return !document.is_discarded() && document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) == text;
}

TEST(JsonForm, TextIsTheCompactDumpOfTheRecord)
{
    FileFormatHandler_Json json;
// Compares the handler's text with nlohmann's own output for each record type, so spacing, escapes
// and number forms must match it byte for byte.
#define VASK_COMPACT_DUMP(Type) EXPECT_TRUE(IsCompactDump(json.SerializeObject(Filled<Type>()))) << Type::recordName;
    VASK_SAVE_RECORD_TYPES(VASK_COMPACT_DUMP)
#undef VASK_COMPACT_DUMP
    // Texts as JSON writes them: escapes for quotes, backslashes and control characters, UTF-8 as it is, and
    // the replacement character U+FFFD for bytes that are not UTF-8.
    const struct {
        // The raw bytes put into the record.
        std::string value;
        // The complete JSON token expected for them, surrounding quotes included.
        std::string written;
    } texts[] = {
        {"plain", R"("plain")"},
        {"say \"hi\" \\ back", R"("say \"hi\" \\ back")"},
        {"tab\tline\nreturn\r\b\f", R"("tab\tline\nreturn\r\b\f")"},
        {std::string("nul\0one\x01unit\x1f", 13), R"("nul\u0000one\u0001unit\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"엄마의 열쇠 ✓ 😀", "\"엄마의 열쇠 ✓ 😀\""},
        {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},
        {"cut \xed\x95", "\"cut \xef\xbf\xbd\""},
        {"\xc0\xaf overlong", "\"\xef\xbf\xbd\xef\xbf\xbd overlong\""},
        {"{\"data\":\"nested\"}", R"("{\"data\":\"nested\"}")"},
    };
    // Bad UTF-8 is replaced by sequence, not simply by byte: the cut-off \xed\x95 gives one
    // U+FFFD, while \xc0 and \xaf, neither of which can start a character, give one each.
    for (const auto& t : texts) {
        std::string text = json.SerializeObject(ScriptData{7, t.value});
        EXPECT_EQ(text, R"({"objectID":7,"data":)" + t.written + "}");
        // Cross-checks the hand-written expectation above against the library, so the table can't
        // drift from what nlohmann writes.
        EXPECT_TRUE(IsCompactDump(text)) << text;
    }
    // Numbers in their shortest form, a whole float with ".0", and the extremes of each width.
    TransformData t;
    // A whole float keeps its ".0", which marks it as a float when the text is parsed again.
    t.LocX = 3.0f;
    t.LocY = -0.0f;
    t.LocZ = 1e20f;
    t.RotX = 1.17549435e-38f;
    // NaN is written as 0.0, so the field is still present and still a number when the record is
    // read.
    t.RotY = std::numeric_limits<float>::quiet_NaN();
    t.objectID = std::numeric_limits<int>::min();
    const std::string text = json.SerializeObject(t);
    EXPECT_TRUE(IsCompactDump(text)) << text;
    for (const char* part : {R"("objectID":-2147483648)", R"("LocX":3.0,)", R"("LocY":-0.0,)", R"("LocZ":1e+20,)", R"("RotX":1.1754944e-38,)",
                             R"("RotY":0.0,)"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

TEST(JsonForm, NameDataWithoutItsMemberLoadsAsNothing)
{
    FileFormatHandler_Json json;
    // These four each break one rule: a missing member, an unknown member, a number given as a
    // string, and 3000000000, which exceeds the int maximum of 2147483647. None may fall back to a
    // default or a wrapped value.
    EXPECT_FALSE(json.DeserializeObject<NameData>(R"({"objectID":3,"savePrevented":false})"));
    EXPECT_FALSE(json.DeserializeObject<NameData>(R"({"objectID":3,"savePrevented":false,"newName":"a","isOn":true})"));
    EXPECT_FALSE(json.DeserializeObject<NameData>(R"({"objectID":"3","savePrevented":false,"newName":"a"})"));
    EXPECT_FALSE(json.DeserializeObject<NameData>(R"({"objectID":3000000000,"savePrevented":false,"newName":"a"})"));
    // Writing uses a fixed order, but reading goes by name, so the same members in another order
    // are accepted.
    auto ok = json.DeserializeObject<NameData>(R"({"savePrevented":true,"newName":"Door","objectID":3})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->newName, "Door");
    EXPECT_EQ(ok->objectID, 3);
}

TEST(JsonForm, XmlHiddenInAJsonStringStaysJson)
{
    SaveTest::ActiveHandler active{std::make_shared<FileFormatHandler_Json>()};
    NameData name;
    // The text would pass as XML if the reader searched for the declaration anywhere instead of
    // looking only at the start.
    name.newName = "<?xml version=\"1.0\"?><NameData/>";
    std::string text = Serializer::SerializeObject(name, true);
    auto back = Serializer::DeserializeObject<NameData>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->newName, name.newName);
}

TEST(JsonForm, RoomListDropsEmptyPiecesAndRefusesGarbage)
{
    FileFormatHandler_Json json;
    SingleLevelData a = Filled<SingleLevelData>(1), b = Filled<SingleLevelData>(50);
    std::string ta = json.SerializeObject(a), tb = json.SerializeObject(b);
    // The filled rooms hold the delimiter inside their own texts too, so reading this back needs a
    // split that knows where each record ends.
    EXPECT_EQ(json.SerializeAllRoomData({a, b}), ta + "|ROOMDELIMITER|" + tb);
    EXPECT_EQ(json.SerializeAllRoomData({}), "");

    // Leading, doubled and trailing delimiters produce empty pieces, which are skipped: five
    // pieces here, two rooms out.
    auto rooms = json.DeserializeAllRoomData("|ROOMDELIMITER|" + ta + "|ROOMDELIMITER||ROOMDELIMITER|" + tb + "|ROOMDELIMITER|");
    ASSERT_TRUE(rooms);
    ASSERT_EQ(rooms->size(), 2u);
    EXPECT_EQ((*rooms)[0], a);
    EXPECT_EQ((*rooms)[1], b);
    // One unreadable room refuses the whole list; the valid first room is not returned on its own.
    // "null" further down parses as JSON but is no record.
    EXPECT_FALSE(json.DeserializeAllRoomData(ta + "|ROOMDELIMITER|{\"sceneNumber\":2}"));
    EXPECT_FALSE(json.DeserializeAllRoomData(ta + "garbage"));
    EXPECT_FALSE(json.DeserializeAllRoomData("null"));
}

TEST(XmlForm, DeclarationRootAndNoDoctype)
{
    FileFormatHandler_Xml xml;
    std::string text = xml.SerializeObject(NameData{});
    EXPECT_TRUE(text.starts_with(R"(<?xml version="1.0" encoding="utf-8"?><NameData><objectID>0</objectID>)")) << text;
    EXPECT_FALSE(xml.DeserializeObject<NameData>("<NameData><objectID>0</objectID></NameData>")) << "no declaration";
    // All three members are present, so the refusal comes from the document type or its entity and
    // not from an incomplete record.
    EXPECT_FALSE(xml.DeserializeObject<NameData>(
        R"(<?xml version="1.0"?><!DOCTYPE NameData [<!ENTITY big "xxxxxxxx">]><NameData><objectID>0</objectID>)"
        R"(<savePrevented>false</savePrevented><newName>&big;</newName></NameData>)"));
    EXPECT_FALSE(xml.DeserializeObject<ColliderData>(text)) << "root names the kind";
    // Through the serializer, XML is recognised only at the start.
    SaveTest::ActiveHandler active{std::make_shared<FileFormatHandler_Binary>()};
    // Binary is the active handler, yet the word XML in front is enough to have the rest read as
    // XML. The same text behind "junk" is refused.
    EXPECT_TRUE(Serializer::DeserializeObject<NameData>("XML" + text));
    EXPECT_FALSE(Serializer::DeserializeObject<NameData>("junk" + text));
}

TEST(BinaryForm, HostileStreamsAreRefused)
{
    FileFormatHandler_Binary binary;
    NameData name;
    name.newName = "abc";
    std::string bytes = *Base64::Decode(binary.SerializeObject(name));
    // Establishes that the untouched bytes are readable, so each refusal below is due to its own
    // change.
    ASSERT_TRUE(binary.DeserializeObject<NameData>(Base64::Encode(bytes)));

    // Encodes the altered bytes again, so the Base64 step succeeds and the refusal has to come
    // from the binary reader.
    auto refused = [&](std::string mutated, const char* what) {
        EXPECT_FALSE(binary.DeserializeObject<NameData>(Base64::Encode(mutated))) << what;
    };
    // Header (7) + objectID (4) + savePrevented (1) + length (4) + "abc".
    std::string huge = bytes;
    // The length word starts at 7 + 4 + 1 = 12. Its new value is enormous in either byte order,
    // against the 3 bytes that follow, so the reader must compare it with what is left before it
    // copies or allocates.
    huge.replace(12, 4, std::string("\xff\xff\xff\x7f", 4));
    refused(huge, "text length beyond the stream");
    std::string badBool = bytes;
    // Offset 7 + 4 = 11. Only 0 and 1 count as booleans, so a shifted or damaged stream is noticed
    // instead of reading as true.
    badBool[11] = 2;
    refused(badBool, "boolean byte 2");
    refused(bytes + "x", "trailing bytes");
    std::string otherKind = bytes;
    // The header's byte 5 names the record kind; changing it alone must be enough for a refusal,
    // since the fields behind it still fit NameData.
    otherKind[5] = static_cast<char>(RecordKind::HotspotData);
    refused(otherKind, "another record kind");
    // Covers each proper prefix, from no bytes at all to one byte short, including cuts inside the
    // header and inside the length word.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        refused(bytes.substr(0, cut), "truncated");

    // Three faults in the Base64 itself: characters outside the alphabet, a length that is not a
    // multiple of four, and padding before the last character.
    EXPECT_FALSE(binary.DeserializeObject<NameData>("not base64!"));
    EXPECT_FALSE(binary.DeserializeObject<NameData>("QUJD="));
    EXPECT_FALSE(binary.DeserializeObject<NameData>("QU=D"));

    // A list count far beyond the bytes left fails before anything is built.
    std::string list = *Base64::Decode(binary.SerializeAllRoomData({}));
    // The count follows the 7-byte header. Nothing comes after it in an empty list, so a count
    // this large can't be true.
    list.replace(7, 4, std::string("\xff\xff\xff\xff", 4));
    EXPECT_FALSE(binary.DeserializeAllRoomData(Base64::Encode(list)));
}

TEST(Base64Form, EncodesAndDecodesEveryLength)
{
    EXPECT_EQ(Base64::Encode(""), "");
    EXPECT_EQ(Base64::Encode("f"), "Zg==");
    EXPECT_EQ(Base64::Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64::Encode("foobar"), "Zm9vYmFy");
    // Holds each byte value once, zero included, so a decoder that stops at a zero byte or
    // mishandles the high bit is caught.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // Drops 0 to 7 bytes from the front, giving lengths 256 down to 249. These leave all three
    // remainders when divided by 3, and so all three padding cases.
    for (size_t n = 0; n < 8; ++n)
        EXPECT_EQ(*Base64::Decode(Base64::Encode(all.substr(n))), all.substr(n));
}

TEST(OptionsText, ReadWithTheHandlerItsWordNames)
{
    OptionsData options(4);
    options.language = 1;
    options.saveFileNames = "1:a*PIPE*b";
    std::string binaryText;
    {
        // The inner scope ends this guard before the JSON guard below is made. Overlapping them
        // would let the earlier destructor clear the later handler.
        SaveTest::ActiveHandler active{std::make_shared<FileFormatHandler_Binary>()};
        binaryText = Serializer::SerializeObject(options, true);
        // The reader depends on this word to choose a handler, because the options text may come
        // from a run with another format.
        ASSERT_TRUE(binaryText.starts_with("Binary"));
    }
    SaveTest::ActiveHandler active{std::make_shared<FileFormatHandler_Json>()};
    auto back = Serializer::DeserializeOptionsData(binaryText);
    ASSERT_TRUE(back) << "written by another handler, still readable";
    EXPECT_EQ(*back, options);
    // A known word is not enough: behind it the payload must still decode, and in the next case it
    // must hold all the required fields.
    EXPECT_FALSE(Serializer::DeserializeOptionsData("Binary!!!!"));
    EXPECT_FALSE(Serializer::DeserializeOptionsData("Json{\"language\":1}"));
    auto own = Serializer::DeserializeOptionsData(Serializer::SerializeObject(options, true));
    ASSERT_TRUE(own);
    // The profile was built with 4, and the label read back shows one more.
    EXPECT_EQ(own->label, "Profile 5");
}

} // namespace
