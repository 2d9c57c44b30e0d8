#pragma once

#include "Base/Scripts/Systems/Foundations/Singleton.h"

/// Marks the boot scene's persistent manager object; its presence tells template components that the
/// manager layer is loaded.
class Managers : public Singleton<Managers> {};
