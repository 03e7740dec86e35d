// The controls a window holds: push buttons, list boxes, entry fields and
// horizontal sliders. Each draws itself into the window's grid and handles
// the keys and mouse clicks that reach it; positions count from 0 inside
// the window's frame (inside its scroll area when it has one). A screen
// may add a control of its own: derive from Control and add it with
// Window::add<T>(...).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/cell_grid.h"
#include "core/ui/ending.h"
#include "core/ui/event.h"
#include "core/ui/theme.h"

namespace zeb::ui {

class Window;
class Button;
class ListBox;
class EntryField;
class Slider;

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int row() const { return row_; }
  int col() const { return col_; }
  const std::string& help_key() const { return help_key_; }
  // The first control of a focus group (Tab and Shift-Tab move between groups).
  bool group_start() const { return group_start_; }
  Window& window() const { return *window_; }

  // False for a control that only shows something: the focus passes it by.
  virtual bool focusable() const { return true; }
  virtual void draw(CellGrid& grid, const ColourSet& colours, bool focused) const = 0;
  // A key that reached the control; true when it used it.
  virtual bool handle_key(const Event& event) = 0;
  // A left click at (row, col) inside the window's area; true when it used it.
  virtual bool handle_click(int row, int col) = 0;
  // A movement message that the window hands on.
  virtual void handle_message(WindowMessage) {}
  // The control has just been given the focus.
  virtual void focus_gained() {}
  // Stores the control's value in its bound variable.
  virtual void commit() {}
  virtual bool contains(int row, int col) const = 0;
  // Where the text cursor stands while the control has the focus.
  virtual std::optional<std::pair<int, int>> cursor() const { return std::nullopt; }

 protected:
  Control(Window& window, int row, int col, std::string help_key, bool group_start)
      : window_(&window), row_(row), col_(col), help_key_(std::move(help_key)), group_start_(group_start) {}

 private:
  Window* window_;
  int row_;
  int col_;
  std::string help_key_;
  bool group_start_;
};

struct ButtonSpec {
  int row = 0;
  int col = 0;
  std::string label;  // its width is the button's width
  Command command;    // a command of the screen's enum
  std::string help_key;
  bool group_start = false;
  bool ends = false;                      // pressing ends the window with the command
  std::function<void(Button&)> on_press;  // called first on every press
};

class Button : public Control {
 public:
  Button(Window& window, ButtonSpec spec);
  Command command() const { return spec_.command; }
  const std::string& label() const { return spec_.label; }
  // What Enter, Space or a click on the button does: the callback, then
  // (for a button that ends) the window's end with the button's command.
  void press();

  void draw(CellGrid& grid, const ColourSet& colours, bool focused) const override;
  bool handle_key(const Event& event) override;
  bool handle_click(int row, int col) override;
  bool contains(int row, int col) const override;

 private:
  ButtonSpec spec_;
};

struct ListSpec {
  int row = 0;  // top left of the frame when framed, else of the first item
  int col = 0;
  int width = 10;  // item width
  int rows = 5;    // visible items
  std::vector<std::string> items;
  int* bound = nullptr;  // 1-based item number; its value on creation preselects
  std::string help_key;
  bool group_start = false;
  bool framed = false;  // a frame one cell around the items
  int frame_style = 2;
  // Replacement top corners of the frame (0 keeps the style's), such as
  // 199 and 182 so that the list continues a box above it.
  uint8_t top_left = 0;
  uint8_t top_right = 0;
  Command command;  // the command a list that ends ends the window with
  // Picking an item commits the list, calls on_pick and ends the window.
  bool ends = false;
  std::function<void(ListBox&)> on_pick;  // Enter on an item, or a click
};

class ListBox : public Control {
 public:
  ListBox(Window& window, ListSpec spec);

  // 1-based number of the selected item (0 when the list is empty).
  int selected() const { return items().empty() ? 0 : selected_ + 1; }
  void select(int item);  // 1-based, clamped
  int top_item() const { return top_ + 1; }
  const std::vector<std::string>& items() const { return spec_.items; }
  void set_item(int item, std::string text);  // 1-based; ignored out of range
  void page_down();
  void page_up();
  void pick();
  // Whether the selected line holds text: lists filled up with blank lines
  // (the table list, the editor's lists) pick nothing there, and End goes
  // to the last line that holds text.
  bool selected_holds_text() const;

  void draw(CellGrid& grid, const ColourSet& colours, bool focused) const override;
  bool handle_key(const Event& event) override;
  bool handle_click(int row, int col) override;
  void handle_message(WindowMessage message) override;
  void commit() override;
  bool contains(int row, int col) const override;

 private:
  int first_item_row() const { return row() + (spec_.framed ? 1 : 0); }
  int first_item_col() const { return col() + (spec_.framed ? 1 : 0); }
  void move(int delta);
  // 1-based number of the last item that is not all blanks (the last item
  // when none holds text).
  int last_with_text() const;

  ListSpec spec_;
  int selected_ = 0;  // 0-based
  int top_ = 0;       // 0-based first visible item
};

struct EntrySpec {
  int row = 0;
  int col = 0;
  std::string text;     // initial text
  std::string picture;  // its length is the field's width
  std::string help_key;
  bool group_start = false;
  std::string* bound = nullptr;  // receives the text on commit
  // A numeric field (picture_numeric): the largest value it takes, counted
  // in units of its last digit (hundredths for "999999.99"), so that it
  // never shows what cannot be stored; 0 leaves only its digits as limit.
  int64_t largest = 0;
};

// A numeric field takes typing as a calculator or a spreadsheet cell does:
// the first key after the field gets the focus replaces the value, digits
// fill the whole part from the right (the point, where the field has one,
// goes on to the places after it), Backspace takes the last digit off and
// Delete clears the field (to 0). Every other field is typed over position
// by position, except that the first printable key after the field gets the
// focus replaces the whole text; moving the cursor (or a click) first edits
// the text in place.
class EntryField : public Control {
 public:
  EntryField(Window& window, EntrySpec spec);

  const std::string& text() const { return text_; }
  const std::string& picture() const { return spec_.picture; }

  void draw(CellGrid& grid, const ColourSet& colours, bool focused) const override;
  bool handle_key(const Event& event) override;
  bool handle_click(int row, int col) override;
  void commit() override;
  bool contains(int row, int col) const override;
  std::optional<std::pair<int, int>> cursor() const override;
  void focus_gained() override;

 private:
  void home();
  void advance();
  void back();
  bool handle_numeric_key(int key);
  // The numeric value being typed, from the field's text.
  void take_value_from_text();
  // The field's text for the value being typed.
  void show_value();
  size_t whole_places() const;
  size_t fraction_places() const;

  EntrySpec spec_;
  std::string text_;
  size_t pos_ = 0;
  // Numeric fields: the value as typed (whole digits without leading
  // zeros, the point, the digits after it) and whether the next key
  // replaces it (text fields: whether the next printable key starts the
  // text afresh).
  bool numeric_ = false;
  bool fresh_ = true;
  std::string whole_;
  bool point_typed_ = false;
  std::string fraction_;
};

struct SliderSpec {
  int row = 0;
  int col = 0;
  int width = 20;
  int min = 0;
  int max = 100;
  int page = 10;
  int* bound = nullptr;  // starting value on creation, value on commit
  std::string help_key;
  bool group_start = false;
  std::function<void(Slider&)> on_move;  // after every change of the value
};

class Slider : public Control {
 public:
  Slider(Window& window, SliderSpec spec);

  int value() const { return value_; }
  int min() const { return spec_.min; }
  int max() const { return spec_.max; }
  // Sets the value (clamped); calls the callback when it changed.
  void set_value(int value);
  void step(int delta) { set_value(value_ + delta); }

  void draw(CellGrid& grid, const ColourSet& colours, bool focused) const override;
  bool handle_key(const Event& event) override;
  bool handle_click(int row, int col) override;
  void handle_message(WindowMessage message) override;
  void commit() override;
  bool contains(int row, int col) const override;

 private:
  int thumb_offset() const;

  SliderSpec spec_;
  int value_ = 0;
};

}  // namespace zeb::ui
