/*
 * Turns keys, clicks and window messages into changes of a control's state, and draws that state
 * into a cell grid. The paths meet in a few methods, such as ListBox::select,
 * EntryField::show_value and Slider::set_value, which update the state and call the window's
 * kit_changed(). Bound variables are read by the constructors of lists and sliders and written in
 * commit(), which ListBox::pick calls itself when the list ends the window. Buttons and such lists
 * finish by passing their command to window().end().
 */
#include "core/ui/controls.h"

#include <algorithm>

#include "core/ui/picture.h"
#include "core/ui/window.h"

namespace zeb::ui {

// ---- Button ----

Button::Button(Window& window, ButtonSpec spec)
    : Control(window, spec.row, spec.col, spec.help_key, spec.group_start), spec_(std::move(spec)) {}

// The callback must not destroy the button, because spec_ is read again after it returns.
void Button::press() {
  if (spec_.on_press) spec_.on_press(*this);
  if (spec_.ends) window().end(Ending::with_command(spec_.command));
}

void Button::draw(CellGrid& grid, const ColourSet& colours, bool focused) const {
  grid.put(row(), col(), spec_.label, focused ? colours.button_focused : colours.button);
}

bool Button::handle_key(const Event& event) {
  if (event.is_key(kKeyEnter) || event.is_key(kKeySpace)) {
    press();
    return true;
  }
  return false;
}

bool Button::handle_click(int r, int c) {
  if (!contains(r, c)) return false;
  press();
  return true;
}

bool Button::contains(int r, int c) const {
  return r == row() && c >= col() && c < col() + static_cast<int>(spec_.label.size());
}

// ---- ListBox ----

ListBox::ListBox(Window& window, ListSpec spec)
    : Control(window, spec.row, spec.col, spec.help_key, spec.group_start), spec_(std::move(spec)) {
  // At least one column and one row keep the scrolling sums in select() meaningful. The bound
  // number may be out of range, since select() clamps it.
  spec_.width = std::max(spec_.width, 1);
  spec_.rows = std::max(spec_.rows, 1);
  select(spec_.bound ? *spec_.bound : 1);
}

// Takes a 1-based number and stores it 0-based, then scrolls by the least amount that shows it.
// With 5 visible rows and top_ at 0, item 8 of 10 gives selected_ 7 and top_ 3. An empty list ends
// with both at 0.
void ListBox::select(int item) {
  int n = static_cast<int>(spec_.items.size());
  selected_ = n == 0 ? 0 : std::clamp(item, 1, n) - 1;
  // Keep the selection visible.
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + spec_.rows) top_ = selected_ - spec_.rows + 1;
  // Stops the view from running past the last item, and holds it at 0 when the items are fewer
  // than the rows.
  top_ = std::clamp(top_, 0, std::max(0, n - spec_.rows));
  window().kit_changed();
}

// Replaces a line but never changes how many there are, so selected_ and top_ stay valid.
void ListBox::set_item(int item, std::string text) {
  if (item < 1 || item > static_cast<int>(spec_.items.size())) return;
  spec_.items[item - 1] = std::move(text);
  window().kit_changed();
}

// The added 1 turns the 0-based selected_ into the 1-based number select() expects.
void ListBox::move(int delta) { select(selected_ + 1 + delta); }

void ListBox::page_down() {
  int n = static_cast<int>(spec_.items.size());
  // Scrolling before selecting keeps the selection on the same screen line: with 20 items and 5
  // rows, top_ 0 and selected_ 2 become 5 and 7. Without this step select() would scroll only
  // until item 8 appeared at the bottom.
  top_ = std::clamp(top_ + spec_.rows, 0, std::max(0, n - spec_.rows));
  select(std::min(selected_ + spec_.rows, n - 1) + 1);
}

void ListBox::page_up() {
  top_ = std::max(0, top_ - spec_.rows);
  select(std::max(selected_ - spec_.rows, 0) + 1);
}

namespace {
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }
}  // namespace

// The empty test has to come first, because selected_ is 0 for an empty list too and would index a
// missing item.
bool ListBox::selected_holds_text() const {
  return !spec_.items.empty() && !blank(spec_.items[static_cast<size_t>(selected_)]);
}

int ListBox::last_with_text() const {
  for (int i = static_cast<int>(spec_.items.size()); i > 0; --i)
    if (!blank(spec_.items[static_cast<size_t>(i - 1)])) return i;
  return static_cast<int>(spec_.items.size());
}

void ListBox::pick() {
  // Committing first lets on_pick find the new number in the bound variable. A list that does not
  // end the window leaves the variable alone here.
  if (spec_.ends) commit();
  if (spec_.on_pick) spec_.on_pick(*this);
  if (spec_.ends) window().end(Ending::with_command(spec_.command));
}

void ListBox::draw(CellGrid& grid, const ColourSet& colours, bool focused) const {
  int r0 = first_item_row(), c0 = first_item_col();
  if (spec_.framed) {
    // The top corners may join the frame to a box above it.
    FrameStyle f = frame_style(spec_.frame_style);
    if (spec_.top_left) f.top_left = spec_.top_left;
    if (spec_.top_right) f.top_right = spec_.top_right;
    // The bottom right corner lies one cell beyond the items, which matches the two extra rows and
    // columns that contains() counts for a framed list.
    draw_frame(grid, row(), col(), r0 + spec_.rows, c0 + spec_.width, f, colours.frame);
  }
  for (int i = 0; i < spec_.rows; ++i) {
    int item = top_ + i;
    // Starting from a full line of blanks pads short items and clears rows below the last item;
    // longer items are cut to the width.
    std::string text(static_cast<size_t>(spec_.width), ' ');
    uint8_t attr = colours.list;
    if (item < static_cast<int>(spec_.items.size())) {
      const std::string& s = spec_.items[item];
      text.replace(0, std::min(s.size(), text.size()), s, 0, std::min(s.size(), text.size()));
      if (item == selected_) attr = focused ? colours.list_focused : colours.list_selected;
    }
    grid.put(r0 + i, c0, text, attr);
  }
}

bool ListBox::handle_key(const Event& event) {
  if (event.kind != EventKind::kKey || event.modifiers != 0) return false;
  switch (event.key) {
    case kKeyUp: move(-1); return true;
    case kKeyDown: move(1); return true;
    case kKeyPgUp: page_up(); return true;
    case kKeyPgDn: page_down(); return true;
    case kKeyHome: select(1); return true;
    case kKeyEnd: select(last_with_text()); return true;
    case kKeyEnter:
      // A blank line below the items is no choice.
      if (selected_holds_text()) pick();
      return true;
    default: return false;
  }
}

bool ListBox::handle_click(int r, int c) {
  int r0 = first_item_row(), c0 = first_item_col();
  // Outside the item area only the frame is left to hit: such a click counts as used but selects
  // nothing.
  if (r < r0 || r >= r0 + spec_.rows || c < c0 || c >= c0 + spec_.width) return contains(r, c);
  int item = top_ + (r - r0);
  if (item >= static_cast<int>(spec_.items.size())) return true;
  select(item + 1);
  // A click on a blank line still moves the selection there, but picks nothing.
  if (selected_holds_text()) pick();
  return true;
}

void ListBox::handle_message(WindowMessage message) {
  switch (message) {
    case WindowMessage::kLineUp: move(-1); break;
    case WindowMessage::kLineDown: move(1); break;
    case WindowMessage::kPageUp: page_up(); break;
    case WindowMessage::kPageDown: page_down(); break;
    default: break;
  }
}

void ListBox::commit() {
  if (spec_.bound) *spec_.bound = selected();
}

bool ListBox::contains(int r, int c) const {
  int extra = spec_.framed ? 2 : 0;
  return r >= row() && r < row() + spec_.rows + extra && c >= col() && c < col() + spec_.width + extra;
}

// ---- EntryField ----

EntryField::EntryField(Window& window, EntrySpec spec)
    : Control(window, spec.row, spec.col, spec.help_key, spec.group_start), spec_(std::move(spec)) {
  // Only the text is set here. The digits in whole_ and fraction_ stay empty until a key needs
  // them, which is why Backspace on a fresh field reads them back from the text.
  text_ = picture_format(spec_.picture, spec_.text);
  numeric_ = picture_numeric(spec_.picture);
  home();
}

void EntryField::focus_gained() {
  fresh_ = true;
  // Typing on arrival starts the text afresh, from its first place.
  if (!numeric_) home();
}

// Counts the places before the point, or the whole picture when it has none: "999999.99" has 6
// whole places and 2 fraction places.
size_t EntryField::whole_places() const {
  const size_t point = spec_.picture.find('.');
  return point == std::string::npos ? spec_.picture.size() : point;
}

size_t EntryField::fraction_places() const {
  const size_t whole = whole_places();
  return whole < spec_.picture.size() ? spec_.picture.size() - whole - 1 : 0;
}

// Splits the shown text back into digits, dropping leading zeros and anything that is not a digit
// from the whole part. In a "999999.99" field, "    12.5 " gives whole_ "12" and fraction_ "5".
void EntryField::take_value_from_text() {
  const size_t places = whole_places();
  whole_.clear();
  fraction_.clear();
  for (size_t i = 0; i < places && i < text_.size(); ++i)
    if (text_[i] >= '0' && text_[i] <= '9' && !(whole_.empty() && text_[i] == '0')) whole_ += text_[i];
  for (size_t i = places + 1; i < text_.size(); ++i)
    fraction_ += text_[i] >= '0' && text_[i] <= '9' ? text_[i] : '0';
  // Blank places after the digits were never typed.
  const size_t typed = text_.find_last_not_of(' ');
  // The loop above turned trailing blanks into zeros, so "5 " became "50"; cutting at the last
  // nonblank character takes them off again.
  fraction_.resize(typed == std::string::npos || typed <= places ? 0 : typed - places);
  point_typed_ = !fraction_.empty();
}

// Rebuilds the text from the digits, with the whole part against the point and the fraction after
// it. An empty whole part shows as "0", though whole_ itself stays empty so that the next digit
// replaces that zero.
void EntryField::show_value() {
  const size_t places = whole_places();
  const std::string whole = whole_.empty() ? "0" : whole_;
  std::string text(text_.size(), ' ');
  text.replace(places - whole.size(), whole.size(), whole);
  if (places < text.size()) {
    text[places] = '.';
    text.replace(places + 1, fraction_.size(), fraction_);
  }
  text_ = text;
  // The cursor stands where the next digit goes: after the point once it
  // was typed, else on the whole part's last place.
  pos_ = point_typed_ ? std::min(places + 1 + fraction_.size(), text_.size() - 1) : places - 1;
  window().kit_changed();
}

bool EntryField::handle_numeric_key(int key) {
  // Drops the old value once, on the first key that starts a new one; later keys find fresh_ false
  // and add to what is there.
  const auto start_typing = [this] {
    if (!fresh_) return;
    fresh_ = false;
    whole_.clear();
    fraction_.clear();
    point_typed_ = false;
  };
  if (key >= '0' && key <= '9') {
    start_typing();
    // The digit is tried on copies, so one that breaks the limit below leaves whole_ and fraction_
    // without it. A zero before any other whole digit is not stored, but the field is still
    // redrawn.
    std::string whole = whole_, fraction = fraction_;
    if (point_typed_) {
      if (fraction.size() >= fraction_places()) return true;
      fraction += static_cast<char>(key);
    } else if (!(whole.empty() && key == '0')) {
      if (whole.size() >= whole_places()) return true;
      whole += static_cast<char>(key);
    }
    // Missing fraction digits count as zeros, so the value is in units of the last place. With
    // largest 50000 and two fraction places, whole "50" followed by a 5 would make 50500, and the
    // key is swallowed.
    if (spec_.largest > 0) {
      int64_t value = 0;
      for (char c : whole) value = value * 10 + (c - '0');
      for (size_t i = 0; i < fraction_places(); ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
      if (value > spec_.largest) return true;  // more than the field may hold
    }
    whole_ = whole;
    fraction_ = fraction;
    show_value();
    return true;
  }
  if (key == '.') {
    if (fraction_places() == 0) return true;
    // On a fresh field the point alone starts a new value, shown as "0." with the cursor after it.
    start_typing();
    point_typed_ = true;
    show_value();
    return true;
  }
  if (key == kKeyBackspace) {
    if (fresh_) {
      fresh_ = false;
      take_value_from_text();
    }
    // Removes in reverse order of typing: fraction digits, then the point, then whole digits.
    // Removing the point leaves the text the same, since show_value() draws it whenever the
    // picture has one; only the cursor moves back to the whole part.
    if (!fraction_.empty()) {
      fraction_.pop_back();
    } else if (point_typed_) {
      point_typed_ = false;
    } else if (!whole_.empty()) {
      whole_.pop_back();
    }
    show_value();
    return true;
  }
  if (key == kKeyDelete) {
    // Marks the field fresh so that start_typing() clears the value whatever its state was, and
    // leaves it no longer fresh.
    fresh_ = true;
    start_typing();
    show_value();
    return true;
  }
  // Other characters have no place in a number.
  return key >= 32 && key < 256 && key != 127;
}

void EntryField::home() {
  pos_ = 0;
  while (pos_ < text_.size() && !picture_editable(spec_.picture, pos_)) ++pos_;
}

void EntryField::advance() {
  size_t p = pos_ + 1;
  while (p < text_.size() && !picture_editable(spec_.picture, p)) ++p;
  // Past the last editable position the cursor stays after it.
  pos_ = std::min(p, text_.size());
}

// Goes to the nearest editable place on the left, skipping the picture's fixed characters. When
// there is none, pos_ does not move.
void EntryField::back() {
  size_t p = pos_;
  while (p > 0) {
    --p;
    if (picture_editable(spec_.picture, p)) {
      pos_ = p;
      return;
    }
  }
}

void EntryField::draw(CellGrid& grid, const ColourSet& colours, bool focused) const {
  grid.put(row(), col(), text_, focused ? colours.field_focused : colours.field);
}

bool EntryField::handle_key(const Event& event) {
  if (event.kind != EventKind::kKey || event.modifiers != 0) return false;
  int key = event.key;
  if (numeric_) return handle_numeric_key(key);
  if (key >= 32 && key < 256 && key != 127) {
    if (fresh_) {
      // The first key after the field gets the focus replaces the whole
      // text; a key the first place refuses leaves it as it was.
      home();
      if (pos_ >= text_.size() || !picture_accept(spec_.picture, pos_, static_cast<char>(key))) return true;
      fresh_ = false;
      text_ = picture_format(spec_.picture, "");
    }
    if (pos_ >= text_.size()) return true;  // full: the key is swallowed
    // What picture_accept() returns is stored, not the key itself. A refused key changes nothing
    // but is still used up.
    auto c = picture_accept(spec_.picture, pos_, static_cast<char>(key));
    if (c) {
      text_[pos_] = *c;
      advance();
      window().kit_changed();
    }
    return true;
  }
  switch (key) {
    case kKeyLeft: back(); break;
    case kKeyRight:
      if (pos_ < text_.size()) advance();
      break;
    case kKeyHome: home(); break;
    case kKeyEnd: {
      // Where typing goes on: after the last editable character that is not
      // blank. In a full field that is past its last editable position,
      // where Backspace clears it.
      size_t p = text_.size();
      while (p > 0 && (!picture_editable(spec_.picture, p - 1) || text_[p - 1] == ' ')) --p;
      while (p < text_.size() && !picture_editable(spec_.picture, p)) ++p;
      // If all places are editable, "AB  " puts the cursor at 2 and a full "ABCD" at 4, one past
      // the end.
      pos_ = p;
      break;
    }
    case kKeyBackspace: {
      size_t before = pos_;
      back();
      // At the first editable place back() does not move, and the comparison keeps Backspace from
      // clearing the character under the cursor.
      if (pos_ < before && picture_editable(spec_.picture, pos_)) text_[pos_] = ' ';
      break;
    }
    case kKeyDelete:
      if (pos_ < text_.size() && picture_editable(spec_.picture, pos_)) text_[pos_] = ' ';
      break;
    default: return false;
  }
  // Moving the cursor or clearing a place edits the text in place.
  fresh_ = false;
  window().kit_changed();
  return true;
}

bool EntryField::handle_click(int r, int c) {
  if (!contains(r, c)) return false;
  if (numeric_) return true;  // a number has no place to put the cursor
  fresh_ = false;
  size_t p = static_cast<size_t>(c - col());
  while (p < text_.size() && !picture_editable(spec_.picture, p)) ++p;
  // A click on a fixed character goes to the next editable place on its right; without one the
  // cursor stays where it was.
  if (p < text_.size()) pos_ = p;
  window().kit_changed();
  return true;
}

void EntryField::commit() {
  if (spec_.bound) *spec_.bound = text_;
}

bool EntryField::contains(int r, int c) const {
  return r == row() && c >= col() && c < col() + static_cast<int>(text_.size());
}

// pos_ may stand one past the text when the field is full, so the cursor is shown on the last cell
// instead.
std::optional<std::pair<int, int>> EntryField::cursor() const {
  int c = col() + static_cast<int>(std::min(pos_, text_.empty() ? 0 : text_.size() - 1));
  return std::make_pair(row(), c);
}

// ---- Slider ----

Slider::Slider(Window& window, SliderSpec spec)
    : Control(window, spec.row, spec.col, spec.help_key, spec.group_start), spec_(std::move(spec)) {
  // Swapping reversed limits comes before the clamp, which requires the lower limit not to exceed
  // the upper.
  if (spec_.max < spec_.min) std::swap(spec_.max, spec_.min);
  spec_.width = std::max(spec_.width, 1);
  value_ = std::clamp(spec_.bound ? *spec_.bound : spec_.min, spec_.min, spec_.max);
}

void Slider::set_value(int value) {
  value = std::clamp(value, spec_.min, spec_.max);
  // Leaving early means on_move runs only on a real change, and a callback that sets the same
  // value again does not loop.
  if (value == value_) return;
  value_ = value;
  window().kit_changed();
  if (spec_.on_move) spec_.on_move(*this);
}

int Slider::thumb_offset() const {
  // Both cases would leave nothing to divide the bar by or move along. Otherwise the offset is
  // rounded down: in a 20-cell bar from 0 to 100, value 50 gives 50 * 19 / 100 = 9, and 100 gives
  // 19, the last cell.
  if (spec_.max == spec_.min || spec_.width == 1) return 0;
  long span = static_cast<long>(spec_.max) - spec_.min;
  return static_cast<int>((static_cast<long>(value_) - spec_.min) * (spec_.width - 1) / span);
}

void Slider::draw(CellGrid& grid, const ColourSet& colours, bool focused) const {
  (void)focused;
  grid.put(row(), col(), std::string(static_cast<size_t>(spec_.width), '\xB1'), colours.slider);
  grid.set(row(), col() + thumb_offset(), {0xDB, colours.slider_thumb});
}

bool Slider::handle_key(const Event& event) {
  if (event.kind != EventKind::kKey || event.modifiers != 0) return false;
  switch (event.key) {
    case kKeyLeft: step(-1); return true;
    case kKeyRight: step(1); return true;
    case kKeyPgUp: step(-spec_.page); return true;
    case kKeyPgDn: step(spec_.page); return true;
    case kKeyHome: set_value(spec_.min); return true;
    case kKeyEnd: set_value(spec_.max); return true;
    default: return false;
  }
}

bool Slider::handle_click(int r, int c) {
  if (!contains(r, c)) return false;
  int offset = c - col();
  // A one-cell bar has no second position, and the division below would be by zero.
  if (spec_.width == 1) return true;
  long span = static_cast<long>(spec_.max) - spec_.min;
  // Adding half the divisor rounds to the nearest value: offset 10 in a 20-cell bar from 0 to 100
  // gives (1000 + 9) / 19 = 53, and the last cell gives exactly 100.
  set_value(spec_.min + static_cast<int>((offset * span + (spec_.width - 1) / 2) / (spec_.width - 1)));
  return true;
}

void Slider::handle_message(WindowMessage message) {
  // Down and page down count towards the larger values (the bar's right
  // end); the key hook turns Up and PgUp into them in the value windows.
  switch (message) {
    case WindowMessage::kColumnLeft: step(-1); break;
    case WindowMessage::kColumnRight: step(1); break;
    case WindowMessage::kLineUp: step(-1); break;
    case WindowMessage::kLineDown: step(1); break;
    case WindowMessage::kPageUp: step(-spec_.page); break;
    case WindowMessage::kPageDown: step(spec_.page); break;
    default: break;
  }
}

void Slider::commit() {
  if (spec_.bound) *spec_.bound = value_;
}

bool Slider::contains(int r, int c) const { return r == row() && c >= col() && c < col() + spec_.width; }

}  // namespace zeb::ui
