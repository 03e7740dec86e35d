// What the session gives a screen that takes only the state it reads and
// changes (a struct of references, such as the function editor's
// EditorRun): built here from the session, so that such a screen's header
// needs no Session.
#pragma once

#include "analyzer/screens/data_screen_parts.h"
#include "analyzer/screens/earnings_screen.h"
#include "analyzer/screens/function_editor.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/main_screen.h"
#include "analyzer/screens/modify_symbol_screen.h"
#include "analyzer/screens/option_list.h"
#include "analyzer/screens/table_display.h"
#include "analyzer/session.h"

namespace zeb {

// The function editor's view of the session: the tables, the main screen's
// table list selection, the editor column, the stock count, the screen
// state and the core state.
EditorRun editor_run(Session& session);

// The graph display's view of the session, its stocks reached through
// `stocks` (the session's own view, or one a headless run makes).
GraphRun graph_run(Session& session, StockRecords& stocks);

// The MODIFY SYMBOL form's view of the session: its stock records, the
// current stock, the screen state and the core state.
ModifySymbolRun modify_symbol_run(Session& session);

// The earnings screen's view of the session: its stock records, the
// current stock, the screen state and the core state.
EarningsRun earnings_run(Session& session);

// The table display's view of the session: the tables, results and engine
// state, the stock records, the current stock, the page start, the table
// log flag, the screen state and the core state.
TableRun table_run(Session& session);

// The data screens' view of the session (the historical data and daily
// stock data screens): the stock records, the current stock, the page
// start, the screen state and the core state.
DataScreenRun data_screen_run(Session& session);

// The cycle between the graph display and the table display: a table is
// drawn as a graph unless it is a comparison table (shown as a table);
// F2 on the graph shows the table, F1 on the table goes back to the graph.
// It builds both screens' structs from the session, so it takes the
// session itself.
void run_graph_cycle(ui::Kit& kit, Session& session);

// Carries out an option of the option list; it enters the other screens
// with the structs built here, so it takes the session itself.
OptionOutcome run_option(ui::Kit& kit, Session& session, MainOption option);

// The main screen's view of the session: the tables, the stock records,
// the current stock, the table list selection, the editor column, the
// screen state and the core state.
MainRun main_run(Session& session);

// The main loop: passes of the main screen until the user ends the
// program; it enters the other screens with the structs built here.
void run_main_screen(ui::Kit& kit, Session& session);

}  // namespace zeb
