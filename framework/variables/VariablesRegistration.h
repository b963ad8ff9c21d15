#pragma once

namespace Vask {

/// Registers the variables subsystem's components and asset (RuntimeVariables, LocalVariables, VariablesManager) by name.
void RegisterVariableTypes();

} // namespace Vask
