// make_tables: writes the sample installation's table file.
//   make_tables PATH   (for example sample/ZEB2/TABLE.ZEB)
#include <cstdio>

#include "analyzer/engine/sample_tables.h"
#include "analyzer/engine/table_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tables PATH\n");
    return 2;
  }
  zeb::AnalysisTables tables = zeb::sample_tables();
  zeb::Status st = zeb::write_table_file(argv[1], tables);
  if (!st) {
    std::fprintf(stderr, "make_tables: %s\n", st.to_string().c_str());
    return 1;
  }
  return 0;
}
