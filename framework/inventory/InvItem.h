#pragma once
#include <string>

namespace Vask {

/// An inventory item definition.
class InvItem {
public:
    int id = 0;
    std::string label;
};

} // namespace Vask
