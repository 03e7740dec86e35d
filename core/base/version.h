// The package's version, shown by --version.
#pragma once

namespace zeb {
inline constexpr const char* kVersion = ZEB_VERSION;
}  // namespace zeb
