#include "core/gfx/loaded_library.h"

#include <dlfcn.h>

namespace zeb::gfx {

LoadedLibrary::LoadedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    const char* why = ::dlerror();
    if (!error_.empty()) error_ += "; ";
    error_ += why ? why : name;
  }
}

void* LoadedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* found = ::dlsym(handle_, name);
  if (!found) {
    const char* why = ::dlerror();
    error_ = why ? why : name;
    handle_ = nullptr;
  }
  return found;
}

}  // namespace zeb::gfx
