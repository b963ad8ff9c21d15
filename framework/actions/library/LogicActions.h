#pragma once
// Registration of the logic, variable and flow action kinds with the type registry.

namespace Vask {

/// Registers every action kind of this library under its class name (idempotent).
void RegisterLogicActions();

} // namespace Vask
