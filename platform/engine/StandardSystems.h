#pragma once

namespace platform {

class Engine;

/// Adds the engine layer's standard systems (physics, input, UI, tweens, ...) to a new engine, in the
/// order their hooks must run within each phase. The engine's constructor calls it. It is defined at
/// the top of platform/ (StandardSystems.cpp), the one file that knows every system, so the engine's
/// own folder includes none of the systems built on it.
void InstallStandardSystems(Engine& engine);

}  // namespace platform
