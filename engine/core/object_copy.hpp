// A live copy of an object with its children and components, as game code makes it at run time
// (a look-to-activate item's copies).
//
// What it promises:
// - The copy is a new tree in the current scene with the names (the root's followed by
//   "(Clone)"), tags, layers, own active flags and local poses of every object; the root keeps
//   the source's world pose under `parent` (a root object when there is none).
// - Each registered component is made anew by its class and its fields are copied through the
//   registry's field table: a reference into the copied tree leads to the copy, a reference to
//   anything outside it is kept. A component's enabled flag is copied; nothing else of its state
//   is (its routines, what it computed since it woke), so the copy wakes as a fresh object.
// - The copy wakes and is enabled during the call (when its root is active) and starts later, as
//   any activation does.
// - Refused with one logged error, returning nullptr: a source that is being destroyed. A
//   component the registry does not know, or a field without a copy, is left out with a warning
//   naming the object, the component and the field; the rest is copied.
#pragma once

#include "engine/core/game_object.hpp"

namespace engine {

class World;

GameObject* copy_object(World& world, const GameObject& source, GameObject* parent = nullptr);

} // namespace engine
