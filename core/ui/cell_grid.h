// A grid of character cells: what every window, control and the whole
// screen draw into. Characters are code page 437 bytes (frames, shades and
// the junction corners 199 and 182 are single bytes); attributes are PC text
// attribute bytes (foreground bits 0-3 with bit 3 bright, background bits
// 4-6, bit 7 blink). Backends turn both into what the terminal shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::ui {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int rows, int cols, Cell fill = Cell{});

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

  // Out-of-range reads give a blank cell; out-of-range writes are dropped.
  Cell at(int row, int col) const;
  void set(int row, int col, Cell cell);

  // Writes `text` from (row, col) in `attr`, clipped at the grid's edges.
  void put(int row, int col, std::string_view text, uint8_t attr);
  void fill(int top, int left, int bottom, int right, Cell cell);
  void fill(Cell cell) { fill(0, 0, rows_ - 1, cols_ - 1, cell); }
  // Copies the `height` x `width` block at (src_row, src_col) of `src` to
  // (dst_row, dst_col) here, clipping on both sides.
  void blit(const CellGrid& src, int src_row, int src_col, int dst_row, int dst_col, int height, int width);

  // The characters of one row (code page 437 bytes), for tests and logs.
  std::string row_text(int row) const;
  // The characters of `width` cells from (row, col).
  std::string text_at(int row, int col, int width) const;

  bool operator==(const CellGrid&) const = default;

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace zeb::ui
