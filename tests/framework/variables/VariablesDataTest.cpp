/*
 * Checks the text form in which lists of variables are saved and loaded: entries joined by "|",
 * with the ID, the value and, for strings, a line ID parted by ":". The tests build GVar lists
 * with small helpers, write them with CreateVariablesData and feed text back through ApplyEntries.
 * Reading fills a list that already holds the variables, because entries are matched to them by ID
 * and nothing is created. Where warnings matter, a log capture is opened before the read so that
 * they can be counted.
 */
#include "engine/core/Log.h"
#include "framework/variables/GVar.h"
#include "framework/variables/VarMath.h"
#include "framework/variables/VariablesData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Vask;

namespace {

GVar Make(int id, VariableType type)
{
    GVar v(id);
    v.type = type;
    return v;
}

// The type is a parameter because Boolean and PopUp variables keep their value in val too.
GVar MakeInt(int id, int value, VariableType type = VariableType::Integer)
{
    GVar v = Make(id, type);
    v.val = value;
    return v;
}

GVar MakeFloat(int id, float value)
{
    GVar v = Make(id, VariableType::Float);
    v.floatVal = value;
    return v;
}

// The line ID becomes a third field after the text in the saved entry, and -1 means that there is
// none.
GVar MakeString(int id, std::string text, int lineID)
{
    GVar v = Make(id, VariableType::String);
    v.textVal = std::move(text);
    v.textValLineID = lineID;
    return v;
}

GVar MakeVector(int id, Engine::Vec3 value)
{
    GVar v = Make(id, VariableType::Vector3);
    v.vector3Val = value;
    return v;
}

// The same list with every value zeroed, as a freshly started game would hold it.
std::vector<GVar> Blank(const std::vector<GVar>& vars)
{
    // Copying keeps the ID, type, link and pop-up labels, which reading needs to find a variable
    // and interpret its text. With the values cleared, a later match can come from nowhere but the
    // loaded text.
    std::vector<GVar> out = vars;
    for (GVar& v : out) {
        v.val = 0;
        v.floatVal = 0;
        v.textVal.clear();
        v.textValLineID = -1;
        v.vector3Val = Engine::Vec3{0, 0, 0};
    }
    return out;
}

// Compares the stored bytes, so a float that is off by one unit in its last place fails, and so
// does -0.0f against 0.0f, which == would accept.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(VariablesData, WritesTheDocumentedExample)
{
    std::vector<GVar> vars{MakeInt(0, 1, VariableType::Boolean), MakeInt(3, -2), MakeString(7, "a:b", 12)};
    // The colon inside the text is written as a token, so the raw colons left in the last entry
    // are field separators: ID 7, the text, line ID 12.
    EXPECT_EQ(VariablesData::CreateVariablesData(vars, false, VariableLocation::Global), "0:1|3:-2|7:a*COLON*b:12");
    EXPECT_EQ(VariablesData::CreateVariablesData({}, false, VariableLocation::Global), "");
}

TEST(VariablesData, WritesNumbersInOneLocaleIndependentForm)
{
    // The expected texts carry at most seven significant digits: 1234567.8f becomes 1234568.
    // Negative zero loses its sign, and very small or large values switch to an exponent of at
    // least two digits.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},           {-2.5f, "-2.5"},          {1234567.8f, "1234568"}, {0.00001f, "1E-05"},
        {-0.0f, "0"},            {3.0f, "3"},              {1.5e20f, "1.5E+20"},    {-1.17549435e-38f, "-1.175494E-38"},
    };
    for (const Case& c : cases) {
        std::vector<GVar> vars{MakeFloat(2, c.value)};
        EXPECT_EQ(VariablesData::CreateVariablesData(vars, false, VariableLocation::Local), std::string("2:") + c.text)
            << c.value;
    }
    std::vector<GVar> vec{MakeVector(4, {-1.5f, 0.00001f, 2.0f})};
    // The vector's own "," survives; it is the value text that is escaped, which leaves "," alone.
    EXPECT_EQ(VariablesData::CreateVariablesData(vec, false, VariableLocation::Local), "4:-1.5,1E-05,2");
}

TEST(VariablesData, RoundTripsEveryType)
{
    // The labels matter on loading, since an index past the last label is pulled back to it. With
    // three labels the index 2 is still in range.
    GVar popup = MakeInt(5, 2, VariableType::PopUp);
    popup.popUps = {"a", "b", "c"};
    // The values are picked to strain the format. The text holds both separators, stray asterisks
    // and non-ASCII letters, the integer is the smallest an int can hold, and the floats have no
    // more than seven significant digits, so their text loses nothing.
    std::vector<GVar> vars{
        MakeInt(0, 1, VariableType::Boolean),
        MakeInt(1, -2147483647 - 1),
        MakeString(2, "pipe|colon:both|:*odd* 한글", 9),
        MakeString(3, "", -1),
        MakeFloat(4, -0.000123456f),
        MakeFloat(6, 98765.43f),
        MakeVector(7, {-1.0f, 1e-30f, 123456.7f}),
        popup,
    };
    const std::string text = VariablesData::CreateVariablesData(vars, false, VariableLocation::Local);

    std::vector<GVar> loaded = Blank(vars);
    Engine::ScopedLogCapture log;
    VariablesData::ApplyEntries(text, loaded, false, false);
    EXPECT_EQ(log->Count(Engine::LogLevel::Warning), 0u);

    EXPECT_EQ(loaded[0].val, 1);
    EXPECT_EQ(loaded[1].val, -2147483647 - 1);
    EXPECT_EQ(loaded[2].textVal, "pipe|colon:both|:*odd* 한글");
    EXPECT_EQ(loaded[2].textValLineID, 9);
    EXPECT_EQ(loaded[3].textVal, "");
    EXPECT_TRUE(SameBits(loaded[4].floatVal, -0.000123456f));
    EXPECT_TRUE(SameBits(loaded[5].floatVal, 98765.43f));
    EXPECT_TRUE(SameBits(loaded[6].vector3Val.x, -1.0f));
    EXPECT_TRUE(SameBits(loaded[6].vector3Val.y, 1e-30f));
    EXPECT_TRUE(SameBits(loaded[6].vector3Val.z, 123456.7f));
    EXPECT_EQ(loaded[7].val, 2);
    // Writing what was read gives the same text again.
    EXPECT_EQ(VariablesData::CreateVariablesData(loaded, false, VariableLocation::Local), text);
}

TEST(VariablesData, SelectsByLinkAndLocation)
{
    GVar option = MakeInt(1, 7);
    option.link = VarLink::OptionsData;
    std::vector<GVar> vars{MakeInt(0, 3), option, MakeInt(2, 5)};
    EXPECT_EQ(VariablesData::CreateVariablesData(vars, false, VariableLocation::Global), "0:3|2:5");
    EXPECT_EQ(VariablesData::CreateVariablesData(vars, true, VariableLocation::Global), "1:7");
    // With Local the flag does not filter: the unlinked variables 0 and 2 are written as well.
    EXPECT_EQ(VariablesData::CreateVariablesData(vars, true, VariableLocation::Local), "0:3|1:7|2:5");

    // Reading options data touches only options-linked variables.
    std::vector<GVar> loaded = Blank(vars);
    VariablesData::ApplyEntries("0:9|1:8|2:7", loaded, true, false);
    EXPECT_EQ(loaded[0].val, 0);
    EXPECT_EQ(loaded[1].val, 8);
    EXPECT_EQ(loaded[2].val, 0);
}

TEST(VariablesData, SkipsMalformedEntriesAndKeepsTheRest)
{
    GVar popup = MakeInt(4, 0, VariableType::PopUp);
    popup.popUps = {"x", "y", "z"};
    std::vector<GVar> vars{MakeInt(0, 0), MakeInt(1, 0, VariableType::Boolean), MakeString(2, "old", 33),
                           MakeFloat(3, 1.0f),  popup, MakeVector(5, {1, 1, 1})};
    // Each piece between separators counts as an entry, so "||" gives three empty ones and three
    // warnings, and a trailing "|" adds one. An entirely empty string has no entries and stays
    // silent.
    struct Case {
        const char* data;
        size_t warnings;
    } cases[] = {
        {"5", 1}, {"||", 3}, {"", 0}, {"0:12|nonsense|1:1", 1}, {"0:12||1:1", 1}, {"0:12|", 1},
        // An ID that is not a number names no variable (it never falls back to variable 0).
        {"x:12", 1},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps values loaded by one from showing up in the next.
        std::vector<GVar> loaded = vars;
        Engine::ScopedLogCapture log;
        VariablesData::ApplyEntries(c.data, loaded, false, false);
        EXPECT_EQ(log->Count(Engine::LogLevel::Warning), c.warnings) << c.data;
    }

    std::vector<GVar> loaded = vars;
    Engine::ScopedLogCapture log;
    // The type of the variable found by ID decides how the value is read. ID 0 comes up twice,
    // first with letters and at the end with nothing.
    VariablesData::ApplyEntries("0:x|1:5|2:abc|3:1,5|4:7|5:1,2|99:5|0:", loaded, false, false);
    EXPECT_EQ(loaded[0].val, 0) << "unparsable and empty integers read as 0";
    EXPECT_EQ(loaded[1].val, 1) << "a Boolean set to 5 holds 1";
    EXPECT_EQ(loaded[2].textVal, "abc");
    EXPECT_EQ(loaded[2].textValLineID, 33) << "a String entry without a line ID keeps the line ID";
    // The variable started at 1, so 0 shows that the bad text was applied as zero and not passed
    // over. The vector below, which started at 1 in x, is checked the same way.
    EXPECT_EQ(loaded[3].floatVal, 0.0f) << "a decimal comma does not parse";
    EXPECT_EQ(loaded[4].val, 2) << "a PopUp past its end holds the last index";
    EXPECT_EQ(loaded[5].vector3Val.x, 0.0f) << "a vector needs exactly three parts";
    // A variable the content no longer has is skipped and named.
    EXPECT_EQ(log->Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains("variable ID 99"));
}

TEST(VariablesData, LocalsKeepTheirLineIDs)
{
    std::vector<GVar> vars{MakeString(2, "old", 33)};
    // The last argument marks the read as one for locals: the text is replaced, but the 5 in the
    // entry does not displace the stored 33.
    VariablesData::ApplyEntries("2:new:5", vars, false, true);
    EXPECT_EQ(vars[0].textVal, "new");
    EXPECT_EQ(vars[0].textValLineID, 33);
}

TEST(VariablesData, EscapesInTheDocumentedOrder)
{
    EXPECT_EQ(VariablesData::PrepareStringForSaving("a|b:c"), "a*PIPE*b*COLON*c");
    EXPECT_EQ(VariablesData::PrepareStringForLoading("a*PIPE*b*COLON*c"), "a|b:c");
}
