#pragma once

namespace Vask {

/// Connects the inventory to the save system and the player input (once; later calls only restore unset links).
void RegisterInventoryTypes();

} // namespace Vask
