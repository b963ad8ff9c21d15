/*
 * Packs lists and paths into single strings and unpacks them again, with "|" between elements and
 * ":" between a node's coordinates. The writers for texts, ints and floats share Join, which
 * escapes both separators. The readers cut the text with Pieces first and un-escape each piece
 * afterwards; the other order would turn an escaped "|" inside a text into a cut. The number
 * readers refuse a whole list for one bad piece, while the path reader patches a bad coordinate
 * and reports it.
 */
#include "framework/save/SaveText.h"

#include "engine/core/Text.h"
#include "framework/variables/VarMath.h"

namespace Vask::SaveText {

std::string MakeSafe(std::string_view text)
{
    if (text.find_first_of("|:") == std::string_view::npos)
        return std::string(text);
    // "a|b:c" becomes "a*PIPE*b*COLON*c"; neither mark holds a separator, so the second pass
    // leaves the first one's output alone.
    return Engine::Text::ReplaceAll(Engine::Text::ReplaceAll(text, "|", "*PIPE*"), ":", "*COLON*");
}

std::string RestoreSafe(std::string_view text)
{
    // Both marks begin with '*', so a text without one has nothing to restore.
    if (text.find('*') == std::string_view::npos)
        return std::string(text);
    return Engine::Text::ReplaceAll(Engine::Text::ReplaceAll(text, "*PIPE*", "|"), "*COLON*", ":");
}

std::string FloatText(float value)
{
    return VarMath::FormatGeneral(value);
}

namespace {

template <class T, class F>
std::string Join(const std::vector<T>& values, F&& text)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += '|';
        out += MakeSafe(text(values[i]));
    }
    return out;
}

std::vector<std::string> Pieces(std::string_view text)
{
    if (text.empty())
        return {};
    return Engine::Text::Split(text, '|');
}

} // namespace

std::string ArrayToString(const std::vector<std::string>& values)
{
    return Join(values, [](const std::string& s) { return s; });
}

std::string ArrayToString(const std::vector<int>& values)
{
    return Join(values, [](int i) { return std::to_string(i); });
}

std::string ArrayToString(const std::vector<float>& values)
{
    return Join(values, [](float f) { return FloatText(f); });
}

std::string ArrayToString(const std::vector<bool>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += '|';
        // BoolText yields only "True" or "False", so nothing here needs escaping.
        out += BoolText(values[i]);
    }
    return out;
}

std::vector<bool> StringToBoolArray(std::string_view text)
{
    std::vector<bool> out;
    // "True|False|no" gives true, false, true: the comparison is case-sensitive and takes other
    // words as true.
    for (const std::string& piece : Pieces(text))
        out.push_back(RestoreSafe(piece) != "False");
    return out;
}

std::optional<std::vector<int>> StringToIntArray(std::string_view text)
{
    std::vector<int> out;
    for (const std::string& piece : Pieces(text)) {
        int value = 0;
        // One bad piece drops the elements already read: "1|x|3" gives nothing rather than a
        // shortened list whose positions have shifted.
        if (!Engine::Text::ParseInt(RestoreSafe(piece), value))
            return std::nullopt;
        out.push_back(value);
    }
    return out;
}

std::optional<std::vector<float>> StringToFloatArray(std::string_view text)
{
    std::vector<float> out;
    for (const std::string& piece : Pieces(text)) {
        float value = 0;
        if (!Engine::Text::ParseFloat(RestoreSafe(piece), value))
            return std::nullopt;
        out.push_back(value);
    }
    return out;
}

std::vector<std::string> StringToStringArray(std::string_view text)
{
    std::vector<std::string> out;
    for (const std::string& piece : Pieces(text))
        out.push_back(RestoreSafe(piece));
    return out;
}

std::string CreatePathData(const std::vector<Engine::Vec3>& nodes)
{
    std::string out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0)
            out += '|';
        // Coordinates go in unescaped, since ':' is itself the separator RestorePathData splits
        // on.
        out += FloatText(nodes[i].x) + ":" + FloatText(nodes[i].y) + ":" + FloatText(nodes[i].z);
    }
    return out;
}

std::optional<std::vector<Engine::Vec3>> RestorePathData(std::optional<std::string_view> pathData, bool* allParsed)
{
    if (allParsed)
        *allParsed = true;
    if (!pathData)
        return std::nullopt;
    std::vector<Engine::Vec3> nodes;
    for (const std::string& piece : Pieces(*pathData)) {
        std::vector<std::string> coords = Engine::Text::Split(piece, ':');
        float xyz[3] = {0, 0, 0};
        for (size_t k = 0; k < 3; ++k) {
            // "1:2|3:4:5" gives (1, 2, 0) and (3, 4, 5) with *allParsed false; a fourth coordinate
            // is ignored and does not clear it.
            if (k >= coords.size() || !Engine::Text::ParseFloat(coords[k], xyz[k])) {
                xyz[k] = 0;
                if (allParsed)
                    *allParsed = false;
            }
        }
        nodes.push_back(Engine::Vec3{xyz[0], xyz[1], xyz[2]});
    }
    return nodes;
}

} // namespace Vask::SaveText
