#pragma once

#include <string_view>

#include "fuzz/Targets.h"

struct ItemDatabase;
namespace platform {
class TypeRegistry;
}

// The targets kept in files of their own, for Targets().
namespace fuzz {

/// A scene, template or data asset in the running game (LiveGame.cpp).
Outcome RunLive(std::string_view input);
/// The shop's catalogue file as the shop handles it (ShopFiles.cpp).
Outcome RunShop(std::string_view input);
#ifdef HF_FUZZ_MEDIA
/// A sprite's PNG file and a sound file, as the window reads them (MediaFiles.cpp).
Outcome RunPng(std::string_view input);
Outcome RunWav(std::string_view input);
#endif

/// Only one engine exists at a time: a target that makes its own ends the one the data target keeps.
void EndDataEngine();
/// Every type of the game, registered once.
platform::TypeRegistry& GameTypes();
/// Whether two catalogues hold the same items, prices and purchases, in the same order.
bool SameCatalogue(const ItemDatabase& a, const ItemDatabase& b);

}  // namespace fuzz
