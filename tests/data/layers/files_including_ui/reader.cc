// A file reader that reaches up into the text-window kit: the layer check
// must refuse it.
#include "core/base/status.h"
#include "core/files/help_files.h"
#include "core/ui/kit.h"
