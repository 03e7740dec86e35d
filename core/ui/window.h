// A framed window of the kit: geometry in screen rows and columns, a title
// in the top frame line, a colour set, and the area inside the frame that
// text, boxes and controls are drawn into. The area may be larger than the
// window (a scroll area); the window then shows the part at its scroll
// position and the movement messages scroll it.
//
// The window handles what its focused control leaves of a key: Tab and
// Shift-Tab move between focus groups, the arrows within a group, Enter on
// an entry field goes on to the next one; a left click focuses the control
// under it. It ends when a control calls end() (a button or list that ends
// carries its command) or the key hook posts the end event (the ending is
// then the key or mouse button being handled).
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/cell_grid.h"
#include "core/ui/controls.h"
#include "core/ui/ending.h"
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
  int frame_style = 1;  // 0: no frame
  int colour_set = 1;   // 1..4
  int scroll_rows = 0;  // a scroll area larger than the window (0: none)
  int scroll_cols = 0;
  // Rows at the top and columns at the left of the scroll area that stay
  // in view while the rest scrolls (a table's headings and row labels).
  int frozen_rows = 0;
  int frozen_cols = 0;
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

  Button& add_button(ButtonSpec spec) { return add<Button>(std::move(spec)); }
  ListBox& add_list(ListSpec spec) { return add<ListBox>(std::move(spec)); }
  EntryField& add_entry(EntrySpec spec) { return add<EntryField>(std::move(spec)); }
  Slider& add_slider(SliderSpec spec) { return add<Slider>(std::move(spec)); }
  // Any control, the screen's own included: constructs T(*this, args...),
  // puts it after the controls so far (in focus order) and returns it.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *control;
    controls_.push_back(std::move(control));
    kit_changed();
    return ref;
  }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // A key or click that the key hook handed on and no hot key took: the
  // focused control first, then the focus movement. True when it was used.
  bool handle_event(const Event& event);

  // Focus. focus_first() gives it to the first focusable control and is
  // false when the window has none (a window with a scroll area then keeps
  // it itself). Controls that are not focusable are passed by.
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
  // An end event posted without end() ends as the event being handled.
  void post(WindowMessage message);
  // Ends the window's event loop with `how` (the first ending given counts);
  // the step of the event being handled goes with it.
  void end(Ending how);
  // Handles every posted message now: scrolling, accept, end.
  void dispatch();
  bool ended() const { return ended_; }
  // How the window ended (meaningful once ended()).
  Ending ending() const { return ending_.value_or(event_ending()); }
  // Makes the window's event loop runnable again after an end event.
  void reset_end();
  // The event being handled (the kit tells the window before the key hook
  // sees it): a bare end event posted meanwhile ends as this event.
  void note_event(const Event& event) {
    event_ending_ = Ending::of(event);
    event_step_ = 0;
  }
  // The step the key hook gives the event being handled (Ending::step):
  // the ending carries it, and a control's callback reads it here ("-" on
  // the colour settings list steps down).
  void set_event_step(int step) { event_step_ = step; }
  int event_step() const { return event_step_; }
  // Every control stores its value in its bound variable.
  void commit();

  // How far the part below the frozen rows and right of the frozen
  // columns is scrolled.
  int scroll_row() const { return scroll_row_; }
  int scroll_col() const { return scroll_col_; }
  void scroll_to(int row, int col);
  // The rows of the area that hold something: scrolling goes no further
  // down than shows the last of them (all rows unless set).
  void set_used_rows(int rows);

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
  int frozen_rows() const;
  int frozen_cols() const;
  // The screen position of area cell (row, col) as the window shows it.
  std::pair<int, int> shown_at(int row, int col) const;
  bool move_focus(const Event& event);
  void focus_group(int step);
  void focus_in_group(int step);

  Kit* kit_;
  WindowSpec spec_;
  CellGrid area_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focused_ = nullptr;
  std::deque<WindowMessage> messages_;
  bool ended_ = false;
  Ending event_ending() const { return event_ending_.with_step(event_step_); }

  std::optional<Ending> ending_;
  Ending event_ending_;
  int event_step_ = 0;
  bool visible_ = true;
  int scroll_row_ = 0;
  int scroll_col_ = 0;
  int used_rows_ = -1;
};

}  // namespace zeb::ui
