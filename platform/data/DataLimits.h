#pragma once

namespace platform {

// How deep data may nest (docs/data-format.md, "Limits"). The loaders refuse deeper data with a
// DataError before they recurse into it, so no file can exhaust the stack; the limits leave a wide
// margin even for the sanitizer build's larger frames.

/// Arrays and objects inside each other in one JSON file (the document itself is level 1).
inline constexpr int kMaxJsonDepth = 256;
/// Levels of an object tree built from data (a root object is level 1), counting the objects that
/// template instances bring along.
inline constexpr int kMaxObjectDepth = 100;
/// Templates and data assets that load while another one loads (a template instancing a template
/// that refers to a data asset, ...); the scene or asset asked for first is level 1.
inline constexpr int kMaxLoadDepth = 32;

}  // namespace platform
