#include "analyzer/engine/table_file.h"

#include <algorithm>

#include "core/base/dos_text.h"

namespace zeb {
namespace {

// Characters that would end a line or the file when read back.
char safe_name_char(char c) { return c == '\n' || c == '\r' || c == '\0' || c == 26 ? ' ' : c; }

void append_word(std::string& out, int w) {
  out += encode_value_char(w / 100);
  out += encode_value_char(w % 100);
}

void append_name(std::string& out, const char* bytes) {
  for (int i = 0; i < kNameLength && bytes[i] != 0; ++i) out += safe_name_char(bytes[i]);
}

}  // namespace

void parse_table_file(std::string_view text, AnalysisTables& tables) {
  tables.clear();
  LineReader reader(text);
  TextLine line;
  int table = -1;
  int column = 0;
  while (reader.next(line)) {
    const char kind = line.at(0);
    if (kind == 't') {
      if (table + 1 >= tables.max_tables) break;  // no slot left: the rest is not read
      ++table;
      column = 0;
      TableRecord& rec = tables.table(table);
      for (int i = 0; i < 4; ++i) rec.bytes[28 + i] = line.at(3 + i);
      for (int i = 0; i < kNameLength; ++i) rec.bytes[i] = line.at(7 + i);
      rec.bytes[kNameLength] = 0;
    } else if (kind == 'c' || kind == 'p') {
      // Lines before the first table, or beyond the table's columns, have no place.
      if (table < 0 || column >= tables.max_columns) continue;
      Column& col = tables.column(table, column);
      if (kind == 'c') {
        for (int i = 0; i < 8; ++i)
          col.words[i] = static_cast<int16_t>(100 * line.value(2 * i + 1) + line.value(2 * i + 2));
        ColumnName& name = tables.name(table, column);
        for (int i = 0; i < kNameLength; ++i) name.bytes[i] = line.at(17 + i);
        name.bytes[kNameLength] = 0;
        ++column;
      } else {
        for (int i = 0; i < 5; ++i)
          col.words[kWordReserved + i] =
              static_cast<int16_t>(100 * line.value(2 * i + 1) + line.value(2 * i + 2));
      }
    }
  }
  tables.current = 0;
  tables.last_read = table;
}

std::string format_table_file(const AnalysisTables& tables) {
  std::string out;
  for (int t = 0; t < tables.max_tables; ++t) {
    if (tables.column(t, 0).code() == 0) continue;
    bool started = false;
    for (int c = 0; c < tables.max_columns; ++c) {
      const Column& col = tables.column(t, c);
      // Empty and NULL columns are dropped; so is a negative code, which
      // names no function and could not be written as itself.
      if (col.code() < 2) continue;
      if (!started) {
        const TableRecord& rec = tables.table(t);
        out += "t$$";
        for (int i = 0; i < 4; ++i) out += safe_name_char(rec.bytes[28 + i]);
        append_name(out, rec.bytes.data());
        out += '\n';
        started = true;
      }
      if (col.words[kWordReserved] >= 100) {
        out += 'p';
        for (int i = 0; i < 5; ++i) append_word(out, std::clamp<int>(col.words[kWordReserved + i], 0, 9999));
        out += "**\n";
      }
      out += 'c';
      // Negative words would write characters that end the line on reading;
      // the editor never stores them, so they are kept at 0.
      for (int i = 0; i < 8; ++i) append_word(out, std::clamp<int>(col.words[i], 0, 9999));
      append_name(out, tables.name(t, c).bytes.data());
      out += '\n';
    }
  }
  return out;
}

Status read_table_file(const std::filesystem::path& path, AnalysisTables& tables) {
  tables.clear();
  std::string text;
  Status st = read_dos_text(path, text);
  if (!st) return Status::not_found(st.message());
  parse_table_file(text, tables);
  return Status::ok();
}

Status write_table_file(const std::filesystem::path& path, AnalysisTables& tables) {
  tables.modified = false;
  return write_dos_text(path, format_table_file(tables));
}

}  // namespace zeb
