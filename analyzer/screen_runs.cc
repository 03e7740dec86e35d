#include "analyzer/screen_runs.h"

namespace zeb {

EditorRun editor_run(Session& s) {
  return EditorRun{.tables = s.tables,
                   .list_selection = s.list_selection,
                   .editor_column = s.editor_column,
                   .stock_count = s.cache.stock_count(),
                   .screen = s.screen,
                   .core = s.core};
}

}  // namespace zeb
