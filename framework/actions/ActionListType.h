#pragma once

namespace Vask {

/// Whether a running list blocks gameplay (state Cutscene) or runs beside it.
enum class ActionListType { PauseGameplay = 0, RunInBackground = 1 };
/// Where a scene list takes its actions from.
enum class ActionListSource { InScene = 0, AssetFile = 1 };

} // namespace Vask
