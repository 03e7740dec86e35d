// A shared library opened when it is first needed (dlopen) instead of by
// the dynamic loader at start-up: SDL2 and libchafa bring some fifty other
// libraries with them, and a run that never shows a graph in a window or on
// the terminal (an export, a batch run) should not wait for them.
#pragma once

#include <initializer_list>
#include <string>

namespace zeb::gfx {

// Once loaded, a library stays for the rest of the run: SDL2 and glib keep
// threads and exit handlers of their own that must not outlive their code.
class LoadedLibrary {
 public:
  // Opens the first of `names` (sonames, "libSDL2-2.0.so.0") that loads;
  // none that loads leaves it closed, with the reason in error().
  explicit LoadedLibrary(std::initializer_list<const char*> names);
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // Sets `function` to the library's `name` (searched in the library and
  // what it depends on); false, and the library counted as not usable,
  // when it lacks it.
  template <typename F>
  bool bind(F*& function, const char* name) {
    function = reinterpret_cast<F*>(symbol(name));
    return function != nullptr;
  }

 private:
  void* symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace zeb::gfx
