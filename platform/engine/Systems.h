#pragma once

namespace platform {

class Engine;

/// Adds the engine layer's standard systems (physics, input, UI, tweens, ...) to a new engine, in the
/// order their hooks must run within each phase.
void InstallStandardSystems(Engine& engine);

}  // namespace platform
