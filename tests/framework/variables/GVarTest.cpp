/*
 * Checks a single variable on its own: setting, clamping, random draws, formatting, translation,
 * conversion, copying and backup. One GVar holds a field for each kind of value, and its type
 * decides which of them a call reads or writes. Booleans, integers and pop-ups share the integer
 * val, a pop-up using it as an index into its labels. Setters bring a value into range before
 * storing it, and copying from another variable goes through them too.
 */
#include "framework/variables/GVar.h"
#include "framework/variables/VarMath.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Vask;

namespace {

// Sets only the id and type, so each test fills in just the value fields it needs.
GVar Make(VariableType type, int id = 1)
{
    GVar v(id);
    v.type = type;
    return v;
}

} // namespace

TEST(GVar, NewVariableIsLabelledByIdPlusOne)
{
    GVar v(4);
    EXPECT_EQ(v.label, "Variable 5");
    EXPECT_EQ(v.id, 4);
}

TEST(GVar, SetValueClampsBooleansAndPopUps)
{
    GVar b = Make(VariableType::Boolean);
    b.SetValue(5);
    EXPECT_EQ(b.val, 1);
    EXPECT_EQ(b.GetValue(), "True");
    b.SetValue(-3);
    EXPECT_EQ(b.val, 0);
    EXPECT_EQ(b.GetValue(), "False");

    GVar p = Make(VariableType::PopUp);
    p.popUps = {"red", "green", "blue"};
    // With three labels the valid indexes are 0 to 2, so 7 is stored as 2 and -1 as 0.
    p.SetValue(7);
    EXPECT_EQ(p.val, 2);
    EXPECT_EQ(p.GetValue(), "blue");
    p.SetValue(-1);
    EXPECT_EQ(p.val, 0);

    // Without labels there is no valid index; val stays 0 and the text is empty instead of reading
    // past the list.
    GVar empty = Make(VariableType::PopUp);
    empty.SetValue(3);
    EXPECT_EQ(empty.val, 0);
    EXPECT_EQ(empty.GetValue(), "");

    GVar i = Make(VariableType::Integer);
    i.SetValue(-40);
    EXPECT_EQ(i.val, -40) << "integers are not clamped";
}

TEST(GVar, IncreaseSaturatesInsteadOfOverflowing)
{
    GVar i = Make(VariableType::Integer);
    // One below the maximum plus 10 would overflow a signed int, which is undefined in C++, so the
    // sum has to stop at the limit.
    i.val = std::numeric_limits<int>::max() - 1;
    i.SetValue(10, SetVarMethod::IncreaseByValue);
    EXPECT_EQ(i.val, std::numeric_limits<int>::max());
    i.val = std::numeric_limits<int>::min() + 1;
    i.SetValue(-10, SetVarMethod::IncreaseByValue);
    EXPECT_EQ(i.val, std::numeric_limits<int>::min());
}

TEST(GVar, RandomDrawsStayInRange)
{
    GVar i = Make(VariableType::Integer);
    GVar f = Make(VariableType::Float);
    // Repeated draws make a wrong bound likely to show. The integer bound is exclusive, so 3 gives
    // 0 to 2, while the float range includes its end. A negative float bound gives the range from
    // that bound up to 0.
    for (int n = 0; n < 200; ++n) {
        i.SetValue(3, SetVarMethod::SetAsRandom);
        EXPECT_GE(i.val, 0);
        EXPECT_LT(i.val, 3);
        f.SetFloatValue(2.0f, SetVarMethod::SetAsRandom);
        EXPECT_GE(f.floatVal, 0.0f);
        EXPECT_LE(f.floatVal, 2.0f);
        f.SetFloatValue(-2.0f, SetVarMethod::SetAsRandom);
        EXPECT_GE(f.floatVal, -2.0f);
        EXPECT_LE(f.floatVal, 0.0f);
    }
    i.SetValue(0, SetVarMethod::SetAsRandom);
    EXPECT_EQ(i.val, 0);
    // Starts from 9 so that the 0 below can only come from the draw: a negative integer bound
    // gives 0, not a negative range.
    i.val = 9;
    i.SetValue(-4, SetVarMethod::SetAsRandom);
    EXPECT_EQ(i.val, 0);
}

TEST(GVar, GetValueFormatsEveryType)
{
    GVar f = Make(VariableType::Float);
    // Display text uses exponent form for small floats, unlike Formula::FormatForFormula, which
    // writes 0.00001.
    f.floatVal = 0.00001f;
    EXPECT_EQ(f.GetValue(), "1E-05");
    f.floatVal = 2.5f;
    EXPECT_EQ(f.GetValue(), "2.5");

    GVar v = Make(VariableType::Vector3);
    // Floats are shown with seven significant digits, so the last component is rounded to 1234568.
    v.vector3Val = {1.0f, -0.5f, 1234567.8f};
    EXPECT_EQ(v.GetValue(), "(1, -0.5, 1234568)");

    GVar i = Make(VariableType::Integer);
    i.val = -12;
    EXPECT_EQ(i.GetValue(), "-12");
}

TEST(GVar, GetValueUsesTranslationsByLanguage)
{
    GVar s = Make(VariableType::String);
    s.textVal = "Hello";
    // The list has no entry for the source language, so language 1 reads index 0 and language 2
    // finds nothing.
    s.runtimeTranslations = {"안녕"};
    EXPECT_EQ(s.GetValue(0), "Hello");
    EXPECT_EQ(s.GetValue(1), "안녕");
    EXPECT_EQ(s.GetValue(2), "Hello") << "a language without an entry shows the source text";
    s.canTranslate = false;
    EXPECT_EQ(s.GetValue(1), "Hello");

    GVar p = Make(VariableType::PopUp);
    p.popUps = {"one", "two"};
    // A pop-up keeps all labels of one language in a single string split at "]"; val 1 picks the
    // second part.
    p.runtimeTranslations = {"하나]둘"};
    p.val = 1;
    EXPECT_EQ(p.GetValue(1), "둘");
    p.val = 5; // out of range: falls back to the clamped source label, which is stored
    EXPECT_EQ(p.GetValue(1), "two");
    EXPECT_EQ(p.val, 1);
}

TEST(GVar, CopyFromVariableConvertsBetweenTypes)
{
    GVar text = Make(VariableType::String);
    text.textVal = "2.9";
    GVar negative = Make(VariableType::Float);
    negative.floatVal = -2.7f;
    GVar garbage = Make(VariableType::String);
    garbage.textVal = "abc";
    GVar boolean = Make(VariableType::Boolean);
    boolean.val = 1;

    GVar target = Make(VariableType::Integer);
    // The text is read as 2.9 and then cut to 2. The float -2.7 below is cut to -2, and text that
    // is no number gives 0.
    target.CopyFromVariable(text, VariableLocation::Local);
    EXPECT_EQ(target.val, 2);
    target.CopyFromVariable(negative, VariableLocation::Local);
    EXPECT_EQ(target.val, -2);
    target.CopyFromVariable(garbage, VariableLocation::Local);
    EXPECT_EQ(target.val, 0);

    GVar huge = Make(VariableType::Float);
    huge.floatVal = 1e20f;
    target.CopyFromVariable(huge, VariableLocation::Local);
    EXPECT_EQ(target.val, std::numeric_limits<int>::max()) << "out-of-range floats are clamped, not undefined";

    GVar f = Make(VariableType::Float);
    f.CopyFromVariable(boolean, VariableLocation::Local);
    EXPECT_EQ(f.floatVal, 1.0f);
    f.CopyFromVariable(text, VariableLocation::Local);
    EXPECT_FLOAT_EQ(f.floatVal, 2.9f);

    GVar s = Make(VariableType::String);
    // Text targets take the source's display text, so a boolean arrives as "True" and not as "1".
    s.CopyFromVariable(boolean, VariableLocation::Local);
    EXPECT_EQ(s.textVal, "True");
    s.CopyFromVariable(negative, VariableLocation::Local);
    EXPECT_EQ(s.textVal, "-2.7");

    GVar popup = Make(VariableType::PopUp);
    popup.popUps = {"a", "b"};
    GVar big = Make(VariableType::Integer);
    big.val = 9;
    popup.CopyFromVariable(big, VariableLocation::Local);
    EXPECT_EQ(popup.val, 1) << "copying goes through the clamping setter";
}

TEST(GVar, CopyConstructorDropsEditorStateAndSetsBackups)
{
    GVar def = Make(VariableType::Float);
    def.val = 3;
    def.floatVal = 1.5f;
    def.isEditing = true;
    def.runtimeTranslations = {"x"};
    def.backupVal = 99;
    // The backups are taken from the current values, 3 and 1.5, so the source's own backup of 99
    // is not carried over.
    GVar copy(def);
    EXPECT_FALSE(copy.isEditing);
    EXPECT_TRUE(copy.runtimeTranslations.empty());
    EXPECT_EQ(copy.backupVal, 3);
    EXPECT_EQ(copy.backupFloatVal, 1.5f);
    EXPECT_EQ(copy.label, def.label);
}

TEST(GVar, BackupAndRestore)
{
    GVar i = Make(VariableType::Integer);
    i.val = 5;
    i.floatVal = 0.5f;
    // The backup covers val and floatVal together whatever the type, so both come back for an
    // integer variable.
    i.BackupValue();
    i.SetValue(1, SetVarMethod::IncreaseByValue);
    i.floatVal = 7;
    i.RestoreBackupValue();
    EXPECT_EQ(i.val, 5);
    EXPECT_EQ(i.floatVal, 0.5f);
}

TEST(VarMath, ApproximateEquality)
{
    // The two values are neighbouring floats, so they must count as equal.
    EXPECT_TRUE(VarMath::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(VarMath::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(VarMath::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(VarMath::Approximately(0.0f, 1e-30f)) << "near zero the tolerance is a few denormals, not 1e-6";
}

TEST(GVar, ListsKeepTranslationsWhenTheyGrow)
{
    std::vector<GVar> vars(1, Make(VariableType::String));
    vars[0].runtimeTranslations = {"번역"};
    // Copying a GVar drops its translations, so a growing vector must move its elements.
    // std::vector copies instead if the move constructor may throw and a copy constructor exists,
    // and the text would then be lost.
    for (int i = 0; i < 50; ++i)
        vars.push_back(Make(VariableType::Integer, i + 2));
    vars.erase(vars.begin() + 1);
    EXPECT_EQ(vars[0].GetValue(1), "번역");
}
