/*
 * Stores the cells of a grid in one row-major vector and clips reads and writes at its edges.
 * Single-cell access goes through contains(), and put() and blit() write by way of set(), so they
 * share its clipping. fill() cuts its rectangle to the grid first and then writes the cells
 * directly.
 */
#include "core/ui/cell_grid.h"

#include <algorithm>

namespace zeb::ui {

// Negative sizes count as 0. cells_ is declared after rows_ and cols_, so its size comes from the
// clamped values.
CellGrid::CellGrid(int rows, int cols, Cell fill)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), fill) {}

Cell CellGrid::at(int row, int col) const {
  if (!contains(row, col)) return Cell{};
  return cells_[static_cast<size_t>(row) * cols_ + col];
}

void CellGrid::set(int row, int col, Cell cell) {
  if (contains(row, col)) cells_[static_cast<size_t>(row) * cols_ + col] = cell;
}

void CellGrid::put(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    set(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
  }
}

void CellGrid::fill(int top, int left, int bottom, int right, Cell cell) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, cols_ - 1);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) cells_[static_cast<size_t>(r) * cols_ + c] = cell;
  }
}

void CellGrid::blit(const CellGrid& src, int src_row, int src_col, int dst_row, int dst_col, int height,
                    int width) {
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      int sr = src_row + r, sc = src_col + c;
      // Skipping here leaves the target cell as it was; at() alone would return a blank and
      // overwrite it.
      if (!src.contains(sr, sc)) continue;
      set(dst_row + r, dst_col + c, src.at(sr, sc));
    }
  }
}

std::string CellGrid::row_text(int row) const { return text_at(row, 0, cols_); }

std::string CellGrid::text_at(int row, int col, int width) const {
  std::string out;
  for (int c = col; c < col + width; ++c) out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

}  // namespace zeb::ui
