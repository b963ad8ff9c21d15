/*
 * Keeps an ordered list of unique layer names and turns a name into its index, which is its
 * drawing order. The constructor and SetLayers both leave "Default" in the list, and the fallback
 * in ValueOf relies on that. Loading from JSON only collects names and hands them to SetLayers, so
 * one place decides what enters the table.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

SortingLayers::SortingLayers() : names{"Default"} {}

void SortingLayers::SetLayers(std::vector<std::string> list)
{
    names.clear();
    for (auto& n : list)
        if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end())
            names.push_back(std::move(n));
    // A listed "Default" keeps its position, so layers before it get lower values. The list {"UI",
    // "", "UI"} becomes {"Default", "UI"}, and UI gets 1.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    // Unknown names may warn once more against the new table.
    warned.clear();
    ++version;
}

bool SortingLayers::LoadProjectJson(std::string_view jsonText)
{
    if (jsonText.empty())
        return false;
    try {
        const auto j = nlohmann::json::parse(jsonText);
        if (!j.is_object() || !j.contains("sortingLayers") || !j["sortingLayers"].is_array())
            return false;
        std::vector<std::string> list;
        // Entries of other shapes are skipped without failing the load.
        for (const auto& e : j["sortingLayers"]) {
            if (e.is_string())
                list.push_back(e.get<std::string>());
            else if (e.is_object() && e.contains("name") && e["name"].is_string())
                list.push_back(e["name"].get<std::string>());
        }
        SetLayers(std::move(list));
        return true;
    } catch (const std::exception& e) {
        Log::Warning(std::string("Sorting layers in project.json cannot be read: ") + e.what());
        return false;
    }
}

int SortingLayers::ValueOf(std::string_view name) const
{
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end())
        return static_cast<int>(it - names.begin());
    if (!name.empty() && std::find(warned.begin(), warned.end(), name) == warned.end()) {
        warned.emplace_back(name);
        Log::Warning("Sorting layer '" + std::string(name) + "' does not exist; drawing it on 'Default'");
    }
    return static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
}

bool SortingLayers::Has(std::string_view name) const
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace Engine
