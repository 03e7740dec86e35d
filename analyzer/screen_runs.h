// What the session gives a screen that takes only the state it reads and
// changes (a struct of references, such as the function editor's
// EditorRun): built here from the session, so that such a screen's header
// needs no Session.
#pragma once

#include "analyzer/screens/function_editor.h"
#include "analyzer/session.h"

namespace zeb {

// The function editor's view of the session: the tables, the main screen's
// table list selection, the editor column, the stock count, the screen
// state and the core state.
EditorRun editor_run(Session& session);

}  // namespace zeb
