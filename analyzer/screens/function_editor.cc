#include "analyzer/screens/function_editor.h"

namespace zeb {

void run_function_editor(ui::Kit&, Session&) {}

}  // namespace zeb
