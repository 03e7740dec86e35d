/*
 * Keeps a window's cell area, its controls and its scroll position, and composes them into the
 * screen grid. Text and boxes go into the area, which can be larger than what the window shows;
 * rendering lays the controls over a copy of it and blits the visible part. Keys go to the focused
 * control first and move the focus only when it declines them, while clicks go to the control
 * under the mouse. Messages wait in a queue until dispatch() commits the controls, marks the
 * window ended, scrolls it or hands them to the focused control. Operations that alter the display
 * notify the kit.
 */
#include "core/ui/window.h"

#include <algorithm>

#include "core/ui/kit.h"

namespace zeb::ui {
namespace {

// Columns one column-left or column-right message scrolls: one table column.
constexpr int kColumnStep = 10;

}  // namespace

// The area is never smaller than the inside of the window, so a scroll size of 0 or one below the
// visible size still fills it. The kit is told of the window last, once the area exists, and must
// outlive it because the destructor calls the kit again.
Window::Window(Kit& kit, WindowSpec spec) : kit_(&kit), spec_(std::move(spec)) {
  int rows = std::max(inner_rows(), spec_.scroll_rows);
  int cols = std::max(inner_cols(), spec_.scroll_cols);
  area_ = CellGrid(rows, cols, Cell{' ', colours().interior});
  kit_->attach(this);
}

Window::~Window() { kit_->detach(this); }

// A frame takes one row at the top and one at the bottom: a framed window from row 5 to row 10 has
// 10 - 5 + 1 - 2 = 4 inner rows. Bounds too tight for the frame give 0, never a negative size.
int Window::inner_rows() const {
  int frame = spec_.frame_style != 0 ? 2 : 0;
  return std::max(spec_.bottom - spec_.top + 1 - frame, 0);
}

int Window::inner_cols() const {
  int frame = spec_.frame_style != 0 ? 2 : 0;
  return std::max(spec_.right - spec_.left + 1 - frame, 0);
}

int Window::origin_row() const { return spec_.top + (spec_.frame_style != 0 ? 1 : 0); }
int Window::origin_col() const { return spec_.left + (spec_.frame_style != 0 ? 1 : 0); }

const ColourSet& Window::colours() const { return kit_->colour_set(spec_.colour_set); }

void Window::kit_changed() { kit_->changed(); }

void Window::print(int row, int col, std::string_view text, uint8_t attr) {
  area_.put(row, col, text, attr);
  kit_->changed();
}

// The attribute is stored in the cells, so text already printed keeps the interior colour it was
// printed with.
void Window::print(int row, int col, std::string_view text) { print(row, col, text, colours().interior); }

void Window::draw_box(int top, int left, int bottom, int right, int style, uint8_t attr) {
  if (bottom < top || right < left) return;
  draw_frame(area_, top, left, bottom, right, frame_style(style), attr);
  kit_->changed();
}

// Blanks the whole area, including parts scrolled out of view. Controls are unaffected, since
// render() draws them afresh over a copy.
void Window::clear() {
  area_.fill(Cell{' ', colours().interior});
  kit_->changed();
}

bool Window::focus_first() {
  for (auto& c : controls_) {
    if (c->focusable()) {
      focus(*c);
      return true;
    }
  }
  return false;
}

// The control hears of the focus only when it did not have it already; focusing the same one again
// just notifies the kit. Callers check focusable() first, as it is not tested here.
void Window::focus(Control& control) {
  if (focused_ != &control) control.focus_gained();
  focused_ = &control;
  kit_->changed();
}

namespace {

// Group number of each control: a group-start mark opens a new group; the
// first control always opens the first one.
std::vector<int> groups_of(const std::vector<std::unique_ptr<Control>>& controls) {
  std::vector<int> groups;
  int g = 0;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (i > 0 && controls[i]->group_start()) ++g;
    groups.push_back(g);
  }
  return groups;
}

int index_of(const std::vector<std::unique_ptr<Control>>& controls, const Control* c) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].get() == c) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The first focusable control of the group `step` groups on from the
// focused one (a window of one group moves by controls instead).
void Window::focus_group(int step) {
  if (controls_.empty()) return;
  auto groups = groups_of(controls_);
  int n = static_cast<int>(controls_.size());
  int i = std::max(index_of(controls_, focused_), 0);
  // Group numbers only rise along the list, so a last number of 0 means there is a single group.
  if (groups.back() == 0) {
    focus_in_group(step);
    return;
  }
  int count = groups.back() + 1;
  // Groups with nothing focusable are passed over. The last round comes back to the starting
  // group, so the focus may land on that group's first focusable control.
  for (int g = 1; g <= count; ++g) {
    // Adding count after the first remainder keeps a backward step in range: from group 0 of 3
    // with step -1, -1 % 3 is -1, and (-1 + 3) % 3 gives group 2.
    int target = ((groups[i] + g * step) % count + count) % count;
    for (int k = 0; k < n; ++k) {
      if (groups[k] == target && controls_[k]->focusable()) {
        focus(*controls_[k]);
        return;
      }
    }
  }
}

// The next (+1) or previous (-1) focusable control of the focused one's group.
void Window::focus_in_group(int step) {
  if (controls_.empty()) return;
  auto groups = groups_of(controls_);
  int n = static_cast<int>(controls_.size());
  // With no focus the index is -1, and the search starts out from control 0, in the first group.
  int i = std::max(index_of(controls_, focused_), 0);
  // Walks the whole list as a ring and skips other groups, so the focus wraps within its own
  // group. Round n returns to the starting control, which keeps the focus when it is the only
  // candidate.
  for (int s = 1; s <= n; ++s) {
    int k = ((i + s * step) % n + n) % n;
    if (groups[k] == groups[i] && controls_[k]->focusable()) {
      focus(*controls_[k]);
      return;
    }
  }
}

void Window::focus_next_group() { focus_group(+1); }
void Window::focus_previous_group() { focus_group(-1); }
void Window::focus_next_in_group() { focus_in_group(+1); }
void Window::focus_previous_in_group() { focus_in_group(-1); }

// The count includes the control itself, hence the comparison with 1 for a focusable control. A
// control that is not in this window gives false.
bool Window::alone_in_group(const Control& control) const {
  auto groups = groups_of(controls_);
  int i = index_of(controls_, &control);
  if (i < 0) return false;
  int others = 0;
  for (size_t k = 0; k < controls_.size(); ++k) {
    if (groups[k] == groups[i] && controls_[k]->focusable()) ++others;
  }
  return others == 1;
}

bool Window::handle_event(const Event& event) {
  if (event.kind == EventKind::kMouseLeft) {
    Control* c = control_at(event.row, event.col);
    if (!c) return false;
    // A control that cannot take the focus still gets the click, and the focus stays where it was.
    if (c->focusable()) focus(*c);
    return c->handle_click(event.row - origin_row() + scroll_row_, event.col - origin_col() + scroll_col_);
  }
  if (event.kind != EventKind::kKey) return false;
  if (focused_ && focused_->handle_key(event)) return true;
  // Keys with a modifier that the focused control declined are returned as unhandled, so they
  // never move the focus.
  if (event.modifiers != 0) return false;
  return move_focus(event);
}

bool Window::move_focus(const Event& event) {
  // A lone entry field has nowhere to move the focus: the key hook may have
  // turned Left and Right into Up and Down there, so they move the cursor.
  if (auto* field = dynamic_cast<EntryField*>(focused_);
      field && (event.key == kKeyUp || event.key == kKeyDown) && alone_in_group(*field)) {
    return field->handle_key(Event::key_press(event.key == kKeyUp ? kKeyLeft : kKeyRight));
  }
  switch (event.key) {
    case kKeyTab: focus_next_group(); return true;
    case kKeyShiftTab: focus_previous_group(); return true;
    case kKeyDown:
    case kKeyRight: focus_next_in_group(); return true;
    case kKeyUp:
    case kKeyLeft: focus_previous_in_group(); return true;
    case kKeyEnter:
      // Enter on an entry field goes on to the next field.
      if (!dynamic_cast<EntryField*>(focused_)) return false;
      focus_next_in_group();
      return true;
    default: return false;
  }
}

const std::string& Window::help_key() const { return focused_ ? focused_->help_key() : spec_.help_key; }

// The first ending wins: one already set by end() or an earlier kEnd is kept, otherwise it is
// taken from the current event. The window counts as ended only once dispatch() reaches the
// message.
void Window::post(WindowMessage message) {
  if (message == WindowMessage::kEnd && !ending_) ending_ = event_ending();
  messages_.push_back(message);
}

void Window::end(Ending how) {
  if (!ending_) ending_ = how.with_step(event_step_);
  post(WindowMessage::kEnd);
}

// Without clearing the stored ending, the next end() would keep the old one. Queued messages stay
// in the queue.
void Window::reset_end() {
  ended_ = false;
  ending_.reset();
}

void Window::dispatch() {
  while (!messages_.empty()) {
    // The message is copied and removed before it is handled, so handling may post further
    // messages; the loop goes on until those are done too.
    WindowMessage m = messages_.front();
    messages_.pop_front();
    handle(m);
  }
}

// Accept commits the controls and end only sets the flag, so an end on its own commits nothing. In
// a scrolling window the remaining messages move the view and do not reach the focused control.
void Window::handle(WindowMessage message) {
  switch (message) {
    case WindowMessage::kAccept: commit(); return;
    case WindowMessage::kEnd: ended_ = true; return;
    default: break;
  }
  bool scrolls = spec_.scroll_rows > 0 || spec_.scroll_cols > 0;
  if (!scrolls) {
    if (focused_) focused_->handle_message(message);
    return;
  }
  int r = scroll_row_, c = scroll_col_;
  // Frozen rows do not scroll, so they are left out of the page: 20 inner rows with 2 frozen move
  // by 18. At least 1 keeps paging moving when all rows are frozen.
  const int page = std::max(inner_rows() - frozen_rows(), 1);
  switch (message) {
    case WindowMessage::kLineUp: --r; break;
    case WindowMessage::kLineDown: ++r; break;
    case WindowMessage::kPageUp: r -= page; break;
    case WindowMessage::kPageDown: r += page; break;
    case WindowMessage::kTop: r = 0; break;
    // Deliberately past the end; scroll_to() brings it back to the last full view.
    case WindowMessage::kBottom: r = area_.rows(); break;
    case WindowMessage::kColumnLeft: c -= kColumnStep; break;
    case WindowMessage::kColumnRight: c += kColumnStep; break;
    default: break;
  }
  scroll_to(r, c);
}

void Window::commit() {
  for (auto& c : controls_) c->commit();
}

// Clamps the position so the view stays within the rows in use; a negative used_rows_ means the
// whole area counts. With 100 area rows, 30 in use and 20 visible, the highest scroll row is 10.
// Content that fits gives 0.
void Window::scroll_to(int row, int col) {
  const int rows = used_rows_ < 0 ? area_.rows() : std::min(used_rows_, area_.rows());
  scroll_row_ = std::clamp(row, 0, std::max(0, rows - inner_rows()));
  scroll_col_ = std::clamp(col, 0, std::max(0, area_.cols() - inner_cols()));
  kit_->changed();
}

void Window::set_used_rows(int rows) {
  used_rows_ = std::max(rows, 0);
  // Scrolls to the current position again, so a shorter content pulls the view back into range.
  scroll_to(scroll_row_, scroll_col_);
}

// Limited to the visible size, so the scrolled part in render() never gets a negative height.
int Window::frozen_rows() const { return std::clamp(spec_.frozen_rows, 0, inner_rows()); }
int Window::frozen_cols() const { return std::clamp(spec_.frozen_cols, 0, inner_cols()); }

// Turns an area cell into its screen position; the scroll offset is left out for frozen rows and
// columns, each decided separately.
std::pair<int, int> Window::shown_at(int row, int col) const {
  return {origin_row() + row - (row < frozen_rows() ? 0 : scroll_row_),
          origin_col() + col - (col < frozen_cols() ? 0 : scroll_col_)};
}

void Window::show() {
  visible_ = true;
  kit_->changed();
}

void Window::hide() {
  visible_ = false;
  kit_->changed();
}

void Window::render(CellGrid& screen) const {
  if (!visible_) return;
  const ColourSet& cs = colours();
  if (spec_.frame_style != 0) {
    const int t = spec_.top, l = spec_.left, b = spec_.bottom, r = spec_.right;
    draw_frame(screen, t, l, b, r, frame_style(spec_.frame_style), cs.frame);
    if (!spec_.title.empty()) {
      int width = r - l - 1;
      std::string title = spec_.title.substr(0, static_cast<size_t>(std::max(width, 0)));
      // Centres the title between the corners: with l = 10 and r = 30 the width is 19, and a
      // 5-character title starts at 11 + 14 / 2 = 18.
      int start = l + 1 + (width - static_cast<int>(title.size())) / 2;
      screen.put(t, start, title, cs.title);
    }
  }
  // Controls draw into a copy, so the printed text beneath them survives in area_ for the next
  // rendering.
  CellGrid area = area_;
  for (const auto& c : controls_) c->draw(area, cs, c.get() == focused_);
  // The frozen corner, the frozen rows and columns, and the scrolled rest.
  const int fr = frozen_rows(), fc = frozen_cols();
  const int rows = inner_rows() - fr, cols = inner_cols() - fc;
  screen.blit(area, 0, 0, origin_row(), origin_col(), fr, fc);
  screen.blit(area, 0, fc + scroll_col_, origin_row(), origin_col() + fc, fr, cols);
  screen.blit(area, fr + scroll_row_, 0, origin_row() + fr, origin_col(), rows, fc);
  // With the origin at row 5, 2 frozen rows and scroll row 10, area row 12 shows at screen row 7,
  // directly below the frozen ones.
  screen.blit(area, fr + scroll_row_, fc + scroll_col_, origin_row() + fr, origin_col() + fc, rows, cols);
}

// Reverses the mapping of shown_at() to find the area cell under a screen position. The frame and
// anything outside the inner area belong to no control. The search runs backwards because render()
// draws later controls over earlier ones.
Control* Window::control_at(int screen_row, int screen_col) const {
  int r = screen_row - origin_row(), c = screen_col - origin_col();
  if (r >= frozen_rows()) r += scroll_row_;
  if (c >= frozen_cols()) c += scroll_col_;
  if (screen_row < origin_row() || screen_row >= origin_row() + inner_rows() || screen_col < origin_col() ||
      screen_col >= origin_col() + inner_cols()) {
    return nullptr;
  }
  // The last created control lies on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->contains(r, c)) return it->get();
  }
  return nullptr;
}

// The control reports its cursor in area coordinates, which are turned into screen coordinates
// here; none without a focused control or when that control shows no cursor.
std::optional<std::pair<int, int>> Window::cursor() const {
  if (!focused_) return std::nullopt;
  auto pos = focused_->cursor();
  if (!pos) return std::nullopt;
  return shown_at(pos->first, pos->second);
}

}  // namespace zeb::ui
