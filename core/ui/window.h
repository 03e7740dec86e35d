// A framed window of the kit: geometry in screen rows and columns, a title
// in the top frame line, a colour set, and the area inside the frame that
// text, boxes and controls are drawn into. The area may be larger than the
// window (a scroll area); the window then shows the part at its scroll
// position and the movement messages scroll it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/cell_grid.h"
#include "core/ui/controls.h"
#include "core/ui/event.h"
#include "core/ui/theme.h"

namespace zeb::ui {

class Kit;

struct WindowSpec {
  int top = 0;
  int left = 0;
  int bottom = 24;
  int right = 79;
  std::string title;
  int frame_style = 1;   // 0: no frame
  int colour_set = 1;    // 1..4
  int scroll_rows = 0;   // a scroll area larger than the window (0: none)
  int scroll_cols = 0;
  std::string help_key;  // shown by F4 when no control has the focus
};

class Window {
 public:
  Window(Kit& kit, WindowSpec spec);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Kit& kit() const { return *kit_; }
  const WindowSpec& spec() const { return spec_; }
  const std::string& title() const { return spec_.title; }
  // Rows and columns inside the frame.
  int inner_rows() const;
  int inner_cols() const;
  // Screen position of area cell (0, 0) at scroll position (0, 0).
  int origin_row() const;
  int origin_col() const;

  // Text at (row, col) of the area in a text attribute; clipped at the area.
  void print(int row, int col, std::string_view text, uint8_t attr);
  // Text in the colour set's interior attribute.
  void print(int row, int col, std::string_view text);
  // A box in a frame style, its lines on the given rows and columns.
  void draw_box(int top, int left, int bottom, int right, int frame_style, uint8_t attr);
  // Blanks the whole area.
  void clear();
  // The area as drawn so far, without the controls.
  const CellGrid& area() const { return area_; }

  Button& add_button(ButtonSpec spec);
  ListBox& add_list(ListSpec spec);
  EntryField& add_entry(EntrySpec spec);
  Slider& add_slider(SliderSpec spec);
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // Focus. focus_first() gives it to the first control and is false when the
  // window has none (a window with a scroll area then keeps it itself).
  bool focus_first();
  void focus(Control& control);
  Control* focused() const { return focused_; }
  // Tab and Shift-Tab: first control of the next or previous focus group.
  // A window with a single group moves to the next or previous control.
  void focus_next_group();
  void focus_previous_group();
  // Arrows: next or previous control within the focused control's group.
  void focus_next_in_group();
  void focus_previous_in_group();
  // True when no other control shares the focus group of `control`.
  bool alone_in_group(const Control& control) const;
  // The help key of the focused control, else the window's.
  const std::string& help_key() const;

  // Posts a message; the window's event loop (or dispatch()) handles it.
  void post(WindowMessage message) { messages_.push_back(message); }
  // Handles every posted message now: scrolling, accept, end.
  void dispatch();
  bool ended() const { return ended_; }
  // Makes the window's event loop runnable again after an end event.
  void reset_end() { ended_ = false; }
  // Every control stores its value in its bound variable.
  void commit();

  int scroll_row() const { return scroll_row_; }
  int scroll_col() const { return scroll_col_; }
  void scroll_to(int row, int col);

  void show();
  void hide();
  bool visible() const { return visible_; }

  // Draws the frame, the visible part of the area and the controls onto the screen.
  void render(CellGrid& screen) const;
  // The control under a screen position, or none.
  Control* control_at(int screen_row, int screen_col) const;
  // The screen position of the text cursor, when the focused control has one.
  std::optional<std::pair<int, int>> cursor() const;
  const ColourSet& colours() const;
  // Tells the kit that the screen needs drawing again.
  void kit_changed();

 private:
  void handle(WindowMessage message);
  template <class T, class Spec>
  T& add(Spec spec);

  Kit* kit_;
  WindowSpec spec_;
  CellGrid area_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focused_ = nullptr;
  std::deque<WindowMessage> messages_;
  bool ended_ = false;
  bool visible_ = true;
  int scroll_row_ = 0;
  int scroll_col_ = 0;
};

}  // namespace zeb::ui
