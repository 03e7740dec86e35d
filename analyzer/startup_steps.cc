#include "analyzer/startup_steps.h"

#include "analyzer/index_average.h"
#include "core/stock_cache_files.h"

namespace zeb {
namespace {

StartupFailure failure_of(const CoreState& core, const CacheStartup& r) {
  switch (r.outcome) {
    case CacheStartup::Outcome::kOk: return StartupFailure::none();
    case CacheStartup::Outcome::kMemory: return StartupFailure::memory(r.message);
    case CacheStartup::Outcome::kExpandedBlocks: return StartupFailure::message(r.message);
    case CacheStartup::Outcome::kOpenFailed: return StartupFailure::open(core.files.padded(r.file));
  }
  return StartupFailure::none();
}

}  // namespace

StartupHooks analyzer_startup_hooks() {
  StartupHooks hooks;
  hooks.load_stock_cache = [](Session& s, FrameScreen&) {
    s.cache.set_files(make_installation_stock_files());
    return failure_of(s.core, allocate_stock_cache(s.core, s.cache, MemoryLimits::from_environment(),
                                                   ExpandedMemory::from_environment()));
  };
  hooks.load_index_average = [](Session& s, FrameScreen&) {
    return failure_of(s.core, bring_index_average_up_to_date(s.core, s.cache));
  };
  return hooks;
}

ShutdownHooks analyzer_shutdown_hooks() {
  ShutdownHooks hooks;
  hooks.release_expanded_memory = [](Session& s) { s.cache.release(); };
  return hooks;
}

}  // namespace zeb
