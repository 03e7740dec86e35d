/*
 * Tries the library names in order until dlopen accepts one, then looks up functions; one failed
 * lookup clears the handle, so later lookups return null.
 */
#include "core/gfx/loaded_library.h"

#include <dlfcn.h>

namespace zeb::gfx {

LoadedLibrary::LoadedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
  }
}

void* LoadedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* found = ::dlsym(handle_, name);
  if (!found) handle_ = nullptr;  // left loaded; not usable
  return found;
}

}  // namespace zeb::gfx
