/*
 * Pins the text forms that flags, numbers, strings and path nodes take in a save, in both
 * directions, against literal strings. Separators inside an element are escaped before joining, so
 * a split on "|" can't mistake them for a boundary.
 */
#include "framework/save/SaveText.h"

#include <gtest/gtest.h>

using namespace Vask::SaveText;

TEST(SaveText, SafeTextRoundTrips)
{
    EXPECT_EQ(MakeSafe("a|b:c"), "a*PIPE*b*COLON*c");
    EXPECT_EQ(RestoreSafe("a*PIPE*b*COLON*c"), "a|b:c");
    EXPECT_EQ(MakeSafe(""), "");
}

TEST(SaveText, ArrayTextForm)
{
    // An unknown word such as "x" reads as true, whereas the number arrays below refuse a
    // malformed element.
    EXPECT_EQ(StringToBoolArray("True|x|False"), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(StringToBoolArray("").empty());
    EXPECT_EQ(ArrayToString(std::vector<bool>{true, false}), "True|False");
    // The trailing "|" stands for the empty last element; without it the list would read back one
    // shorter.
    EXPECT_EQ(ArrayToString(std::vector<std::string>{"a|b", "c:d", ""}), "a*PIPE*b|c*COLON*d|");
    EXPECT_EQ(StringToStringArray("a*PIPE*b|c*COLON*d|"), (std::vector<std::string>{"a|b", "c:d", ""}));
    EXPECT_EQ(ArrayToString(std::vector<float>{0.1f, 1.0e-5f, 2.5f}), "0.1|1E-05|2.5");
    EXPECT_EQ(*StringToFloatArray("0.1|1E-05|2.5"), (std::vector<float>{0.1f, 1.0e-5f, 2.5f}));
    EXPECT_EQ(*StringToIntArray("5|-7|0"), (std::vector<int>{5, -7, 0}));
    EXPECT_TRUE(StringToIntArray("")->empty());
    // A malformed element makes the whole array unreadable.
    EXPECT_FALSE(StringToIntArray("5|x|7"));
    EXPECT_FALSE(StringToIntArray("5||7"));
    EXPECT_FALSE(StringToFloatArray("1.5|2,5"));
}

TEST(SaveText, PathData)
{
    EXPECT_EQ(CreatePathData({{1, 2, 3}, {4, 5, 6}}), "1:2:3|4:5:6");
    EXPECT_EQ(CreatePathData({}), "");
    EXPECT_FALSE(RestorePathData(std::nullopt));
    EXPECT_TRUE(RestorePathData("")->empty());
    bool allParsed = true;
    // Nodes are kept despite errors: "x" becomes 0 and the missing z of "7:8" becomes 0, while the
    // flag reports the damage.
    auto nodes = RestorePathData("1:2:3|x:5:6|7:8", &allParsed);
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 3u);
    EXPECT_EQ((*nodes)[1].x, 0.0f);
    EXPECT_EQ((*nodes)[1].y, 5.0f);
    EXPECT_EQ((*nodes)[2].z, 0.0f);
    EXPECT_FALSE(allParsed);
}
