#pragma once

namespace Vask {

/// Family of an action kind. Values are stored in data.
enum class ActionCategory {
    ActionList = 0,
    Camera = 1,
    Character = 2,
    Container = 3,
    Dialogue = 4,
    Document = 5,
    Engine = 6,
    Hotspot = 7,
    Input = 8,
    Inventory = 9,
    Menu = 10,
    Moveable = 11,
    Object = 12,
    Player = 13,
    Save = 14,
    Scene = 15,
    Sound = 16,
    ThirdParty = 17,
    Variable = 18,
    Custom = 19,
};

/// The category's name as written in labels ("ActionList", "Engine", ...).
const char* CategoryName(ActionCategory category);

} // namespace Vask
