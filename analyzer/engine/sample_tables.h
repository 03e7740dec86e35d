// The analysis tables of the sample installation: one or more tables for
// every analysis function, named so that a user sees what each column shows.
// tools/make_tables writes them as sample/ZEB2/TABLE.ZEB.
#pragma once

#include "analyzer/engine/analysis_tables.h"

namespace zeb {

AnalysisTables sample_tables(int max_tables = 60, int max_columns = 28);

}  // namespace zeb
