// A shared library opened when it is first needed (dlopen) instead of by
// the dynamic loader at start-up: SDL2 and libchafa bring some fifty other
// libraries with them, and a run that never shows a graph in a window or on
// the terminal (an export, a batch run) should not wait for them.
#pragma once

#include <initializer_list>
#include <optional>

namespace zeb::gfx {

// Once loaded, a library stays for the rest of the run: SDL2 and glib keep
// threads and exit handlers of their own that must not outlive their code.
class LoadedLibrary {
 public:
  // Opens the first of `names` (sonames, "libSDL2-2.0.so.0") that loads.
  explicit LoadedLibrary(std::initializer_list<const char*> names);
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // Whether it loaded and had every function bound so far.
  bool usable() const { return handle_ != nullptr; }

  // Sets `function` to the library's `name` (searched in the library and
  // what it depends on); a missing one makes the library not usable.
  template <typename F>
  void bind(F*& function, const char* name) {
    function = reinterpret_cast<F*>(symbol(name));
  }

 private:
  void* symbol(const char* name);

  void* handle_ = nullptr;
};

// A table of a library's functions: one member of the function's own type
// and name for each (`ZEB_LIBRARY_FUNCTION` over a list of names), bound by
// `ZEB_BIND_LIBRARY_FUNCTION` inside the `bind_all` given to load_functions.
#define ZEB_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
#define ZEB_BIND_LIBRARY_FUNCTION(name) library.bind(table.name, #name);

// The table, loaded on the first call from the first of `names` that loads;
// nothing when none loads or a function is missing. `bind_all(library,
// table)` binds each function.
template <typename Table, typename BindAll>
const Table* load_functions(std::initializer_list<const char*> names, BindAll bind_all) {
  static const std::optional<Table> table = [&]() -> std::optional<Table> {
    static LoadedLibrary library(names);
    Table t;
    if (library.usable()) bind_all(library, t);
    if (!library.usable()) return std::nullopt;
    return t;
  }();
  return table ? &*table : nullptr;
}

}  // namespace zeb::gfx
