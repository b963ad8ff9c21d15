#pragma once

namespace Vask {

/// Registers the input folder's types that the core registration does not list.
void RegisterInputTypes();

} // namespace Vask
