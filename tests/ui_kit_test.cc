/*
 * Drives the kit's windows and controls against an in-memory screen and checks the small rules
 * beneath them: entry pictures, the PC character set and the terminal colours. The fixture hands a
 * memory backend to a kit and keeps a pointer to it. A test then makes a window, adds controls,
 * sets the focus and either passes events straight to handle_event or scripts them in the backend
 * and lets the kit's loop read them. Results come from the controls, the composed screen, the
 * ending and the bound variables, which take a control's value at commit.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/files/help_files.h"
#include "core/screens/key_hook.h"
#include "core/ui/cp437.h"
#include "core/ui/kit.h"
#include "core/ui/picture.h"
#include "core/ui/terminal_backend.h"

namespace zeb::ui {
namespace {

// The kit owns the backend, so mem_ is valid as long as kit_ lives. The windows are locals of the
// tests and go before the kit does.
class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    auto backend = std::make_unique<MemoryBackend>();
    // Taken before the move, which leaves `backend` empty.
    mem_ = backend.get();
    kit_ = std::make_unique<Kit>(std::move(backend));
  }
  // The default frame takes one cell on each side, so the area inside starts at screen row 3,
  // column 3.
  std::unique_ptr<Window> window(WindowSpec spec = {
                                     .top = 2, .left = 2, .bottom = 20, .right = 70, .title = "  TEST  "}) {
    auto w = kit_->create_window(spec);
    EXPECT_TRUE(w);
    return w;
  }
  // Area text of a window row as the screen shows it.
  std::string shown(const Window& w, int row, int col, int width) {
    // Area positions count from inside the frame: area row 1, column 1 of the default window is
    // screen row 4, column 4.
    return kit_->screen().text_at(w.origin_row() + row, w.origin_col() + col, width);
  }
  MemoryBackend* mem_;
  std::unique_ptr<Kit> kit_;
};

// ---- pictures ----

struct PictureCase {
  char picture;
  char typed;
  // An int, so that the mark for a refused key stays apart from the character codes.
  int stored;  // -1 refused
};

// As the table has it, x takes printable characters and X turns letters into capitals, 9 takes
// digits, # also the point and the minus, a and A take letters. The point and the dash are fixed
// text and refuse even themselves.
TEST(Picture, EachPictureCharacterAcceptsItsClass) {
  const std::vector<PictureCase> cases = {
      {'x', 'a', 'a'}, {'x', ' ', ' '},   {'x', '~', '~'}, {'x', '\x07', -1}, {'X', 'a', 'A'},
      {'X', '7', '7'}, {'X', '\x1f', -1}, {'9', '5', '5'}, {'9', 'a', -1},    {'9', '.', -1},
      {'9', ' ', -1},  {'#', '5', '5'},   {'#', '.', '.'}, {'#', '-', '-'},   {'#', '+', -1},
      {'#', 'e', -1},  {'a', 'q', 'q'},   {'a', 'Q', 'Q'}, {'a', '1', -1},    {'a', ' ', -1},
      {'A', 'q', 'Q'}, {'A', '1', -1},    {'.', '.', -1},  {'.', '5', -1},    {'-', '-', -1},
  };
  for (const auto& c : cases) {
    std::string pic(1, c.picture);
    auto got = picture_accept(pic, 0, c.typed);
    if (c.stored < 0) {
      EXPECT_FALSE(got) << c.picture << " " << c.typed;
    } else {
      ASSERT_TRUE(got) << c.picture << " " << c.typed;
      EXPECT_EQ(*got, static_cast<char>(c.stored)) << c.picture << " " << c.typed;
    }
  }
}

TEST(Picture, FormatKeepsFixedTextAndPads) {
  EXPECT_EQ(picture_format("99999.99", "00012.05"), "00012.05");
  // Text and picture run side by side: 1 and 2 fill the first two places, the fixed point stands
  // at its own place and the rest is blank.
  EXPECT_EQ(picture_format("99999.99", "12"), "12   .  ");
  // The x falls on the fixed point and gives way to it.
  EXPECT_EQ(picture_format("9.9", "1x5"), "1.5");
  // Text beyond the picture's width is cut off.
  EXPECT_EQ(picture_format("XXX", "YESNO"), "YES");
}

// One run of keys on a fresh field; `expected` is the text at the picture's full width, trailing
// blanks included.
struct EditCase {
  const char* name;
  const char* picture;
  const char* initial;
  std::vector<int> keys;
  const char* expected;
};

TEST_F(KitTest, EntryFieldEditing) {
  // Backspace steps over fixed text: from the end of 12-34 three strokes clear 4, 3 and, past the
  // dash, 2, which leaves "1 -  ". End goes behind the last character of the text, not of the
  // field, so AND takes " BY" right after it.
  const std::vector<EditCase> cases = {
      {"TypingSkipsFixedText", "99-99", "00-00", {'1', '2', '3', '4'}, "12-34"},
      // The first printable key replaces the whole text; a refused one keeps it.
      {"RefusedKeyKeepsPosition", "99-99", "00-00", {'a', '9'}, "9 -  "},
      {"ShorterNameLeavesNoOldTail",
       "xxxxxxxxxxxxxxxx",
       "PRICE AND VOLUME",
       {'M', 'Y', ' ', 'P'},
       "MY P            "},
      {"RefusedFirstKeyKeepsText", "999", "123", {'a'}, "123"},
      // Moving the cursor first edits in place, overtyping at the cursor.
      {"HomeThenTypeOvertypes", "xxxxx", "PRICE", {kKeyHome, 'S'}, "SRICE"},
      {"RightLeftThenTypeOvertypes", "xxxxx", "PRICE", {kKeyRight, kKeyLeft, 'S'}, "SRICE"},
      {"RightThenTypeOvertypes", "xxxxx", "PRICE", {kKeyRight, 'A'}, "PAICE"},
      {"DeleteThenTypeInPlace", "xxxxx", "PRICE", {kKeyDelete, 'S'}, "SRICE"},
      {"BackspaceThenTypeInPlace", "xxxxx", "PRICE", {kKeyEnd, kKeyBackspace, 'Y'}, "PRICY"},
      {"FullFieldSwallowsKeys", "XX", "00", {'1', '2', '3'}, "12"},
      {"BackspaceClearsPrevious",
       "99-99",
       "12-34",
       {kKeyEnd, kKeyBackspace, kKeyBackspace, kKeyBackspace},
       "1 -  "},
      {"BackspaceAtStartDoesNothing", "XXX", "ABC", {kKeyBackspace}, "ABC"},
      {"DeleteBlanksCursor", "XXX", "ABC", {kKeyRight, kKeyDelete}, "A C"},
      {"UpperCasePicture", "XXX", "   ", {'y', 'e', 's'}, "YES"},
      {"LeftMovesBackOverFixed", "9-9", "1-2", {kKeyRight, kKeyLeft, '7'}, "7-2"},
      {"EndLeftThenType", "9-9", "1-2", {kKeyEnd, kKeyLeft, '5'}, "1-5"},
      {"EndThenTypeAppendsToText", "xxxxxxxxxx", "AND", {kKeyEnd, ' ', 'B', 'Y'}, "AND BY    "},
      {"EndOnBlankFieldIsHome", "XXX", "   ", {kKeyEnd, 'A'}, "A  "},
      {"EndSkipsFixedAfterText", "99-99", "12-  ", {kKeyEnd, '3'}, "12-3 "},
      {"EndBackspaceClearsLastText", "xxxxx", "AB   ", {kKeyEnd, kKeyBackspace}, "A    "},
      {"LettersOnly", "aaa", "   ", {'1', 'b', '-', 'C'}, "bC "},
  };
  for (const auto& c : cases) {
    auto w = window();
    // A value that no case expects, so that a write before the commit would show.
    std::string bound = "unchanged";
    EntryField& f =
        w->add_entry({.row = 1, .col = 1, .text = c.initial, .picture = c.picture, .bound = &bound});
    w->focus_first();
    for (int k : c.keys) kit_->handle_event(*w, Event::key_press(k));
    EXPECT_EQ(f.text(), c.expected) << c.name;
    EXPECT_EQ(bound, "unchanged") << c.name;
    w->commit();
    EXPECT_EQ(bound, c.expected) << c.name;
    // The screen has to show the text as it is stored, with its fixed characters and blanks.
    EXPECT_EQ(shown(*w, 1, 1, static_cast<int>(f.text().size())), c.expected) << c.name;
  }
}

// Numeric fields take typing as a calculator does: the first key replaces
// the value, digits come in from the right of the whole part, the point
// goes on to the places after it, Backspace takes the last digit off and
// Delete clears the field. What the field shows is what is read back.
TEST_F(KitTest, NumericFieldTypesLikeACalculator) {
  // Pictures of nines with at most one point get this way of typing; one with a dash, such as
  // 99-99 above, is edited as text.
  struct NumericCase {
    const char* name;
    const char* picture;
    const char* initial;
    std::vector<int> keys;
    const char* expected;
    // Counted in units of the last place: with two places 999999 means 9999.99. After 9999 a fifth
    // 9 would make 99999.00, or 9999900, and is refused; the point and two more nines still fit. 0
    // sets no limit.
    int64_t largest = 0;
  };
  // Backspace spends one stroke on the point: 12.50 goes to 12.5, to 12 with the point, to 12
  // without it and to 1. A digit that has no room is dropped, as the 7 typed after 62.50 is.
  const std::vector<NumericCase> cases = {
      {"PriceWithPoint", "999999.99", "    11.00", {'6', '2', '.', '5'}, "    62.5 "},
      {"PriceTwoPlaces", "999999.99", "    11.00", {'6', '2', '.', '5', '0', '7'}, "    62.50"},
      {"WholeDollars", "999999.99", "    11.00", {'6', '2', '5', '0'}, "  6250.  "},
      {"EightDigitsLeaveNoOldDigit",
       "999999999",
       "   100003",
       {'1', '0', '0', '0', '0', '0', '0', '0'},
       " 10000000"},
      {"FullWholePartTakesNoMore", "99", "02", {'1', '2', '3'}, "12"},
      {"LeadingZerosAreDropped", "99", "02", {'0', '0', '5'}, " 5"},
      {"PointFirst", "999999.99", "    11.00", {'.', '5'}, "     0.5 "},
      {"SecondPointIgnored", "99.99", " 1.00", {'1', '.', '.', '5'}, " 1.5 "},
      {"NoPointInAWholeField", "999", "  7", {'1', '.', '2'}, " 12"},
      {"LettersRefused", "999999", "     0", {'1', '2', 'a', '-', '3'}, "   123"},
      {"TenthsField", "9.9", "0.0", {'4', '.', '5'}, "4.5"},
      {"BackspaceTakesTheLastDigit", "999999.99", "    12.50", {kKeyBackspace}, "    12.5 "},
      {"BackspaceThroughThePoint",
       "999999.99",
       "    12.50",
       {kKeyBackspace, kKeyBackspace, kKeyBackspace, kKeyBackspace},
       "     1.  "},
      {"BackspaceOnLeadingZeros",
       "99999.99",
       "00012.05",
       {kKeyBackspace, kKeyBackspace, kKeyBackspace, kKeyBackspace},
       "    1.  "},
      {"BackspaceThenTypeAppends", "999999999", "     1100", {kKeyBackspace, '5'}, "     1105"},
      {"BackspaceToNothingIsZero", "99", "07", {kKeyBackspace, kKeyBackspace}, " 0"},
      {"DeleteClears", "999999.99", "    12.50", {kKeyDelete}, "     0.  "},
      {"DeleteThenType", "999999.99", "    12.50", {kKeyDelete, '3'}, "     3.  "},
      // A largest value: digits beyond it are refused, the field keeps what it held.
      {"LargestRefusesMore",
       "999999.99",
       "    11.00",
       {'9', '9', '9', '9', '9', '.', '9', '9'},
       "  9999.99",
       999999},
      {"LargestVolume",
       "999999999",
       "     1100",
       {'1', '2', '3', '4', '5', '6', '7', '8'},
       "  1234567",
       9999999},
  };
  for (const auto& c : cases) {
    auto w = window();
    std::string bound;
    EntryField& f = w->add_entry(
        {.row = 1, .col = 1, .text = c.initial, .picture = c.picture, .bound = &bound, .largest = c.largest});
    w->focus_first();
    for (int k : c.keys) kit_->handle_event(*w, Event::key_press(k));
    EXPECT_EQ(f.text(), c.expected) << c.name;
    w->commit();
    // The bound string gets the padded text, leading blanks and point included, not a bare number.
    EXPECT_EQ(bound, c.expected) << c.name;
    EXPECT_EQ(shown(*w, 1, 1, static_cast<int>(f.text().size())), c.expected) << c.name;
  }
}

// The first key after the field gets the focus again replaces the value
// once more; the cursor stands where the next digit goes.
TEST_F(KitTest, NumericFieldReplacesItsValueOnEveryVisit) {
  auto w = window();
  EntryField& price = w->add_entry({.row = 1, .col = 1, .text = "    11.00", .picture = "999999.99"});
  EntryField& volume = w->add_entry({.row = 2, .col = 1, .text = "     1100", .picture = "999999999"});
  w->focus_first();
  for (int k : {'1', '2'}) kit_->handle_event(*w, Event::key_press(k));
  // mem_->cursor() is the backend's view, which the refresh brings up to date.
  kit_->refresh();
  // The field starts at area column 1, and 999999.99 has its units place at index 5 and the point
  // at index 6.
  EXPECT_EQ(mem_->cursor().col, w->origin_col() + 1 + 5);  // the units place
  kit_->handle_event(*w, Event::key_press('.'));
  kit_->refresh();
  EXPECT_EQ(mem_->cursor().col, w->origin_col() + 1 + 7);  // the first place after the point
  kit_->handle_event(*w, Event::key_press(kKeyEnter));     // on to the volume
  EXPECT_EQ(w->focused(), &volume);
  kit_->handle_event(*w, Event::key_press('7'));
  kit_->handle_event(*w, Event::key_press(kKeyUp));
  EXPECT_EQ(w->focused(), &price);
  // The field still holds 12 and the point; a visit that did not start afresh would put the 3 in
  // the tenths place.
  kit_->handle_event(*w, Event::key_press('3'));
  EXPECT_EQ(price.text(), "     3.  ");
  EXPECT_EQ(volume.text(), "        7");
}

TEST_F(KitTest, EnterInEntryFieldGoesToNextField) {
  auto w = window();
  EntryField& a = w->add_entry({.row = 1, .col = 1, .text = "AA", .picture = "XX"});
  EntryField& b = w->add_entry({.row = 2, .col = 1, .text = "BB", .picture = "XX"});
  w->focus_first();
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  EXPECT_EQ(w->focused(), &b);
  // The first key of the visit replaces the whole BB, and the capital comes from the X picture.
  kit_->handle_event(*w, Event::key_press('z'));
  EXPECT_EQ(b.text(), "Z ");
  EXPECT_EQ(a.text(), "AA");
  auto cur = kit_->screen();
  (void)cur;
  kit_->refresh();
  EXPECT_TRUE(mem_->cursor().visible);
  EXPECT_EQ(mem_->cursor().row, w->origin_row() + 2);
  // Column 1 of the area, plus one for the Z just typed.
  EXPECT_EQ(mem_->cursor().col, w->origin_col() + 2);
}

// A click in a text field puts the cursor there and typing edits in place;
// coming back to the field by the keyboard starts its text afresh again.
TEST_F(KitTest, TextFieldClickEditsInPlaceAndEveryVisitStartsAfresh) {
  auto w = window();
  EntryField& a = w->add_entry({.row = 1, .col = 1, .text = "PRICE", .picture = "xxxxx"});
  EntryField& b = w->add_entry({.row = 2, .col = 1, .text = "OLD", .picture = "xxx"});
  w->focus_first();
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  EXPECT_EQ(w->focused(), &b);
  // Two cells into PRICE is the I, the letter that Z overtypes below.
  Event click = Event::mouse(EventKind::kMouseLeft, w->origin_row() + 1, w->origin_col() + 1 + 2);
  kit_->handle_event(*w, click);
  EXPECT_EQ(w->focused(), &a);
  kit_->handle_event(*w, Event::key_press('Z'));
  EXPECT_EQ(a.text(), "PRZCE");
  // Enter and Up only pass through the second field, whose text has to come out unchanged.
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  kit_->handle_event(*w, Event::key_press(kKeyUp));
  EXPECT_EQ(w->focused(), &a);
  kit_->handle_event(*w, Event::key_press('Q'));
  EXPECT_EQ(a.text(), "Q    ");
  EXPECT_EQ(b.text(), "OLD");
}

TEST_F(KitTest, NameEntryArrowsMoveTheCursorOfALoneField) {
  ScreenState s;
  s.screen_kind = ScreenKind::kNameEntry;  // the hook turns Left into Up, Right into Down
  kit_->set_key_hook(make_key_hook(s));
  auto w = window();
  EntryField& f = w->add_entry({.row = 1, .col = 1, .text = "ABCD", .picture = "XXXX"});
  w->focus_first();
  // Up and Down find no other field in the group, so they move the cursor: two steps right to C, Z
  // over it, two steps back from D to B, Y over it. The casts give the list one element type.
  for (int k : {kKeyRight, kKeyRight, int('z'), kKeyLeft, kKeyLeft, int('y')}) {
    kit_->handle_event(*w, Event::key_press(k));
  }
  EXPECT_EQ(f.text(), "AYZD");
  // With a second field in the group the arrows move the focus instead.
  EntryField& g = w->add_entry({.row = 2, .col = 1, .text = "EF", .picture = "XX"});
  // The hook makes this Down, which now has another field to go to.
  kit_->handle_event(*w, Event::key_press(kKeyRight));
  EXPECT_EQ(w->focused(), &g);
}

// ---- focus groups ----

// The main screen's layout: a list, then a right-hand column and a
// left-hand column of buttons, each starting a group.
struct GroupWindow {
  // Owns the controls that the pointers below name. Returning the struct by value moves the
  // pointer to the window and leaves the controls where they are.
  std::unique_ptr<Window> w;
  ListBox* list;
  std::vector<Button*> right, left;
};

GroupWindow main_screen_like(Kit& kit) {
  GroupWindow g;
  g.w = kit.create_window({.top = 1, .left = 0, .bottom = 23, .right = 78});
  g.list = &g.w->add_list({.row = 3,
                           .col = 21,
                           .width = 33,
                           .rows = 15,
                           .items = std::vector<std::string>(20, "ITEM"),
                           .framed = true});
  // The first button of the column starts a group. Down and Up stay among these four, while Tab
  // goes from one start to another.
  for (int i = 0; i < 4; ++i) {
    g.right.push_back(
        &g.w->add_button({.row = 6 + 4 * i, .col = 59, .label = "RIGHT", .group_start = i == 0}));
  }
  // Added after the right-hand column and so later for Tab, though it stands further left on the
  // screen.
  for (int i = 0; i < 4; ++i) {
    g.left.push_back(&g.w->add_button({.row = 6 + 4 * i, .col = 2, .label = "LEFT ", .group_start = i == 0}));
  }
  g.w->focus_first();
  return g;
}

TEST_F(KitTest, TabAndShiftTabMoveBetweenGroupStarts) {
  GroupWindow g = main_screen_like(*kit_);
  Window& w = *g.w;
  struct Step {
    int key;
    Control* expected;
  };
  // The steps build on each other. Tab goes list, right, left and round again; Up from right[0]
  // wraps to right[3]; Shift-Tab from left[3] goes to the start of the group before, not to
  // left[0].
  const std::vector<Step> steps = {
      {kKeyTab, g.right[0]},      {kKeyTab, g.left[0]},   {kKeyTab, g.list},      {kKeyShiftTab, g.left[0]},
      {kKeyShiftTab, g.right[0]}, {kKeyDown, g.right[1]}, {kKeyDown, g.right[2]}, {kKeyDown, g.right[3]},
      {kKeyDown, g.right[0]},     {kKeyUp, g.right[3]},   {kKeyTab, g.left[0]},   {kKeyUp, g.left[3]},
      {kKeyShiftTab, g.right[0]},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    kit_->handle_event(w, Event::key_press(steps[i].key));
    EXPECT_EQ(w.focused(), steps[i].expected) << "step " << i;
  }
}

TEST_F(KitTest, ButtonScreenLeftAndRightMoveBetweenGroupsThroughHook) {
  ScreenState s;
  s.screen_kind = ScreenKind::kButtons;
  kit_->set_key_hook(make_key_hook(s));
  GroupWindow g = main_screen_like(*kit_);
  // The hook turns Right into a move to the next group's start and Left into one to the start of
  // the group before.
  kit_->handle_event(*g.w, Event::key_press(kKeyRight));
  EXPECT_EQ(g.w->focused(), g.right[0]);
  kit_->handle_event(*g.w, Event::key_press(kKeyLeft));
  EXPECT_EQ(g.w->focused(), g.list);
}

TEST_F(KitTest, SingleGroupTabMovesToNextControl) {
  auto w = window();
  Button& a = w->add_button({.row = 1, .col = 1, .label = "A"});
  Button& b = w->add_button({.row = 1, .col = 5, .label = "B"});
  w->focus_first();
  // Nothing starts a second group, so Tab has no other start to go to and steps through the
  // controls instead, wrapping at both ends.
  kit_->handle_event(*w, Event::key_press(kKeyTab));
  EXPECT_EQ(w->focused(), &b);
  kit_->handle_event(*w, Event::key_press(kKeyTab));
  EXPECT_EQ(w->focused(), &a);
  kit_->handle_event(*w, Event::key_press(kKeyShiftTab));
  EXPECT_EQ(w->focused(), &b);
}

// ---- endings and the screen's own controls ----

// A control of a screen's own: a strip of cells that only shows a value
// (focusable false) or takes "x" keys (focusable true).
class Strip : public Control {
 public:
  // The column and the help key G01 are the same for every strip; the caller chooses the row,
  // whether it takes the focus and whether it starts a group.
  Strip(Window& w, int row, bool takes_keys, bool group_start)
      : Control(w, row, 0, "G01", group_start), takes_keys_(takes_keys) {}
  bool focusable() const override { return takes_keys_; }
  void draw(CellGrid& grid, const ColourSet&, bool focused) const override {
    // One cell for each x taken, # with the focus and - without it, so that a test can read both
    // count and focus from the screen.
    grid.put(row(), col(), std::string(static_cast<size_t>(hits), focused ? '#' : '-'), 0x1F);
  }
  bool handle_key(const Event& e) override {
    // False says that the key was not taken, which leaves Tab and the arrows to the window.
    if (!e.is_key('x')) return false;
    ++hits;
    return true;
  }
  bool handle_click(int, int) override { return false; }
  // Ten columns answer to the mouse, however few cells are drawn.
  bool contains(int r, int c) const override { return r == row() && c >= 0 && c < 10; }
  int hits = 0;

 private:
  bool takes_keys_;
};

TEST_F(KitTest, ScreensOwnControlsTakeKeysAndFocusPassesTheOthersBy) {
  auto w = window();
  // Four groups result: this strip with button A, the strip that takes keys, the one that does
  // not, and button B.
  Strip& shown_only = w->add<Strip>(0, false, false);
  Button& a = w->add_button({.row = 2, .col = 1, .label = "A"});
  Strip& keys = w->add<Strip>(3, true, true);
  Strip& other = w->add<Strip>(4, false, true);  // a group of nothing to focus
  Button& b = w->add_button({.row = 5, .col = 1, .label = "B", .group_start = true});
  // Passes over the strip in row 0, though it was added first, since it takes no focus.
  ASSERT_TRUE(w->focus_first());
  EXPECT_EQ(w->focused(), &a);
  // The casts give the list one element type, as 'x' is a char.
  for (int k : {int(kKeyTab), int('x'), int('x')}) kit_->handle_event(*w, Event::key_press(k));
  EXPECT_EQ(w->focused(), &keys);
  EXPECT_EQ(keys.hits, 2);
  // Two hits drawn with the focus, then a cell that the strip leaves blank.
  EXPECT_EQ(shown(*w, 3, 0, 3), "## ");
  kit_->handle_event(*w, Event::key_press(kKeyTab));  // past the group without a focusable one
  EXPECT_EQ(w->focused(), &b);
  kit_->handle_event(*w, Event::key_press(kKeyShiftTab));
  EXPECT_EQ(w->focused(), &keys);
  kit_->handle_event(*w, Event::key_press(kKeyUp));  // alone in its group: stays
  EXPECT_EQ(w->focused(), &keys);
  // Area row 0, column 0 belongs to the first strip.
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row(), w->origin_col()));
  EXPECT_EQ(w->focused(), &keys);  // a click on a control that is not focusable leaves the focus
  EXPECT_EQ(shown_only.hits + other.hits, 0);
}

TEST_F(KitTest, WindowWithOnlyControlsThatShowIsFatal) {
  // The statement runs in a child process, because it ends the process with code 1; the empty
  // pattern accepts whatever is printed.
  EXPECT_EXIT(
      {
        auto w = kit_->create_window({.top = 2, .left = 2, .bottom = 10, .right = 40});
        w->add<Strip>(0, false, false);
        kit_->run(*w);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(KitTest, RunReturnsHowTheWindowEnded) {
  // Commands may come from different enums, and an Ending made from the same value compares equal.
  enum class Pick { kChosen = 4 };
  enum class Button2 { kOk = 1, kGoOn = 2 };
  struct Case {
    const char* name;
    std::vector<Event> events;
    Ending ending;
    // It is 0 where the list did not commit. The list stands on item 1 from the start, since 0 is
    // brought into range, so a commit would have stored 1.
    int bound;  // the list's bound item afterwards
  } cases[] = {
      {"a list that ends commits first",
       {Event::key_press(kKeyDown), Event::key_press(kKeyEnter)},
       Ending::with_command(Pick::kChosen),
       2},
      {"a button that ends",
       {Event::key_press(kKeyTab), Event::key_press(kKeyEnter)},
       Ending::with_command(Button2::kOk),
       0},
      {"a button that does not end, then Esc",
       {Event::key_press(kKeyTab), Event::key_press(kKeyDown), Event::key_press(kKeyEnter),
        Event::key_press(kKeyEsc)},
       Ending::with_key(kKeyEsc),
       0},
      {"the right mouse button", {Event::mouse(EventKind::kMouseRight, 5, 5)}, Ending::with_mouse(), 0},
      {"no input: as Esc", {}, Ending::with_key(kKeyEsc), 0},
  };
  for (const Case& c : cases) {
    auto w = window();
    int bound = 0;
    int went_on = 0;
    w->add_list({.row = 0,
                 .col = 0,
                 .width = 8,
                 .rows = 3,
                 .items = {"ONE", "TWO", "THREE"},
                 .bound = &bound,
                 .command = Pick::kChosen,
                 .ends = true});
    w->add_button(
        {.row = 5, .col = 1, .label = "OK", .command = Button2::kOk, .group_start = true, .ends = true});
    // Without `ends` a press runs the action and the loop reads on.
    w->add_button({.row = 5, .col = 5, .label = "GO", .command = Button2::kGoOn, .on_press = [&](Button&) {
                     ++went_on;
                   }});
    // Asks for the end by a posted message and consumes the event, so that no control takes it.
    // The ending still reports the key or the mouse button that led to it.
    KeyHook closes = [](Event& e, Window& win) {
      if (e.kind == EventKind::kMouseRight || e.is_key(kKeyEsc)) {
        win.post(WindowMessage::kEnd);
        return HookResult::kConsumed;
      }
      return HookResult::kHandOn;
    };
    // The script has to be complete before the run, which does not come back for more. The last
    // case has none, and the loop takes that as Esc.
    for (const Event& e : c.events) mem_->push(e);
    ::testing::internal::CaptureStderr();
    // Running out of input prints a line on stderr, which the capture keeps out of the test's
    // output.
    const Ending ending = kit_->run_with_hook(*w, closes);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ending, c.ending) << c.name;
    EXPECT_EQ(bound, c.bound) << c.name;
    // GO is pressed in the one case that has four events. A new case of that length has to press
    // it too, or this check fails.
    EXPECT_EQ(went_on, c.events.size() == 4 ? 1 : 0) << c.name;
    // The same window runs again and ends afresh.
    mem_->push_key(kKeyEsc);
    // An ending left over from the first run would show here as a command or the mouse button in
    // place of Esc.
    EXPECT_EQ(kit_->run_with_hook(*w, closes), Ending::with_key(kKeyEsc)) << c.name;
  }
}

// ---- list boxes ----

TEST_F(KitTest, ListPreselectsMovesAndCommitsOneBased) {
  auto w = window();
  // Items count from 1, so this preselects ITEM 3.
  int bound = 3;
  int picks = 0;
  int picked = 0;
  std::vector<std::string> items;
  for (int i = 1; i <= 12; ++i) items.push_back("ITEM " + std::to_string(i));
  ListBox& l = w->add_list({.row = 0,
                            .col = 0,
                            .width = 10,
                            .rows = 4,
                            .items = items,
                            .bound = &bound,
                            .on_pick = [&](ListBox& lb) {
                              ++picks;
                              // Without the commit `bound` would still hold the item from before
                              // the pick.
                              lb.commit();
                              picked = bound;
                            }});
  w->focus_first();
  EXPECT_EQ(l.selected(), 3);
  struct Step {
    int key;
    int selected;
    int top;
  };
  // Four rows show: item 4 fits under top 1, item 5 moves the top to 2. A page moves selection and
  // top by 4, from 5 to 9 and from 2 to 6. End puts item 12 in the last row, which gives top 9.
  // Neither end wraps.
  const std::vector<Step> steps = {{kKeyDown, 4, 1},  {kKeyDown, 5, 2}, {kKeyPgDn, 9, 6}, {kKeyEnd, 12, 9},
                                   {kKeyDown, 12, 9}, {kKeyPgUp, 8, 5}, {kKeyHome, 1, 1}, {kKeyUp, 1, 1}};
  for (const auto& s : steps) {
    kit_->handle_event(*w, Event::key_press(s.key));
    EXPECT_EQ(l.selected(), s.selected) << s.key;
    EXPECT_EQ(l.top_item(), s.top) << s.key;
  }
  EXPECT_EQ(bound, 3);  // nothing committed yet
  // Up left the selection on item 1, so this makes it 2, the number picked below.
  kit_->handle_event(*w, Event::key_press(kKeyDown));
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(picked, 2);
}

TEST_F(KitTest, ListClickPicksTheItemUnderThePointer) {
  auto w = window();
  int bound = 1;
  int picked = 0;
  // Added first, so the focus starts here and the click below has to move it to the list.
  w->add_button({.row = 0, .col = 40, .label = "B"});
  w->add_list({.row = 2,
               .col = 4,
               .width = 10,
               .rows = 3,
               .items = {"ONE", "TWO", "THREE"},
               .bound = &bound,
               .framed = true,
               .on_pick = [&](ListBox& lb) {
                 lb.commit();
                 picked = bound;
               }});
  w->focus_first();
  // Frame at row 2, items from row 3: the third item is on area row 5.
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 5, w->origin_col() + 6));
  EXPECT_EQ(picked, 3);
  // controls() keeps the order of adding, so index 1 is the list.
  EXPECT_EQ(w->focused(), w->controls()[1].get());
  // The frame itself picks nothing.
  picked = 0;
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 2, w->origin_col() + 6));
  EXPECT_EQ(picked, 0);
}

// A list filled up with blank lines (as the table list is): End goes to the
// last line that holds text, and Enter or a click on a blank line picks
// nothing.
TEST_F(KitTest, ListBlankFillerLinesPickNothing) {
  auto w = window();
  int bound = 1;
  int picks = 0;
  std::vector<std::string> items = {"ONE", "TWO", "THREE"};
  // Adds 17 lines of ten blanks after the three items.
  items.resize(20, std::string(10, ' '));
  ListBox& l = w->add_list(
      {.row = 0, .col = 0, .width = 10, .rows = 4, .items = items, .bound = &bound, .on_pick = [&](ListBox&) {
         ++picks;
       }});
  w->focus_first();
  kit_->handle_event(*w, Event::key_press(kKeyEnd));
  EXPECT_EQ(l.selected(), 3);
  EXPECT_EQ(l.top_item(), 1);  // the items stay in view
  // A page takes the selection from 3 to 7, a blank line. The keys may stand on such a line,
  // though they cannot pick it.
  kit_->handle_event(*w, Event::key_press(kKeyPgDn));
  ASSERT_FALSE(l.selected_holds_text());
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  EXPECT_EQ(picks, 0);
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 3, w->origin_col() + 1));
  EXPECT_EQ(picks, 0);
  kit_->handle_event(*w, Event::key_press(kKeyEnd));
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  EXPECT_EQ(picks, 1);
  // A list of blank lines only: End goes to its end as before.
  ListBox& blank = w->add_list({.row = 0, .col = 30, .width = 5, .rows = 2, .items = {"  ", "  ", "  "}});
  // Given the focus directly, as the first list still holds it.
  w->focus(blank);
  kit_->handle_event(*w, Event::key_press(kKeyEnd));
  EXPECT_EQ(blank.selected(), 3);
}

TEST_F(KitTest, ListPreselectionIsClampedAndEmptyListIsSafe) {
  auto w = window();
  // One value beyond its list, one below it, and one for a list without items.
  int big = 99, zero = 0, none = 5;
  ListBox& a = w->add_list({.row = 0, .col = 0, .items = {"A", "B"}, .bound = &big});
  ListBox& b = w->add_list({.row = 0, .col = 20, .items = {"A", "B"}, .bound = &zero});
  ListBox& c = w->add_list({.row = 0, .col = 40, .items = {}, .bound = &none});
  EXPECT_EQ(a.selected(), 2);
  EXPECT_EQ(b.selected(), 1);
  w->focus(c);
  kit_->handle_event(*w, Event::key_press(kKeyDown));
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  w->commit();
  // Item numbers start at 1, so 0 says that nothing is selected; the 5 from before does not
  // survive the commit.
  EXPECT_EQ(none, 0);
}

TEST_F(KitTest, FramedListDrawsJunctionCorners) {
  auto w = window();
  // 199 and 182 are the pieces that join a single line to a double one at the side, for a list set
  // against a double window frame.
  w->add_list({.row = 1,
               .col = 3,
               .width = 5,
               .rows = 2,
               .items = {"AB"},
               .framed = true,
               .top_left = 199,
               .top_right = 182});
  // Seven cells: five for the items and one for each side, outside `width`.
  EXPECT_EQ(shown(*w, 1, 3, 7), "\xC7\xC4\xC4\xC4\xC4\xC4\xB6");
  // The literal is split because A and B are hex digits and would run on from the xB3 escape
  // before them.
  EXPECT_EQ(shown(*w, 2, 3, 7),
            "\xB3"
            "AB   \xB3");
  // Two item rows follow the top border in row 1, so the lower border is in row 4, though there is
  // just one item.
  EXPECT_EQ(shown(*w, 4, 3, 7), "\xC0\xC4\xC4\xC4\xC4\xC4\xD9");
}

// ---- sliders ----

TEST_F(KitTest, SliderClampsStepsAndCallsBackOnEveryChange) {
  auto w = window();
  int bound = 95;
  std::vector<int> moves;
  Slider& s = w->add_slider({.row = 1,
                             .col = 1,
                             .width = 21,
                             .min = 1,
                             .max = 100,
                             .page = 10,
                             .bound = &bound,
                             .on_move = [&](Slider& sl) { moves.push_back(sl.value()); }});
  w->focus_first();
  struct Step {
    Event e;
    int value;
  };
  // 95 and one step give 96; a page more would be 106 and stops at 100. In the same way Left at 1
  // stays at 1.
  const std::vector<Step> steps = {
      {Event::key_press(kKeyRight), 96},  {Event::key_press(kKeyPgDn), 100},
      {Event::key_press(kKeyRight), 100}, {Event::key_press(kKeyLeft), 99},
      {Event::key_press(kKeyPgUp), 89},   {Event::key_press(kKeyHome), 1},
      {Event::key_press(kKeyLeft), 1},    {Event::key_press(kKeyEnd), 100},
  };
  for (const auto& st : steps) {
    kit_->handle_event(*w, st.e);
    EXPECT_EQ(s.value(), st.value) << st.e.key;
  }
  // Eight keys but six moves: Right at 100 and Left at 1 change nothing and so call nothing.
  EXPECT_EQ(moves, (std::vector<int>{96, 100, 99, 89, 1, 100}));
  // Values on the way are seen through on_move; the bound variable waits for the commit.
  EXPECT_EQ(bound, 95);
  w->commit();
  EXPECT_EQ(bound, 100);
  // Messages: down and page down go up the range, up and page up down it.
  w->post(WindowMessage::kPageUp);
  w->post(WindowMessage::kLineUp);
  w->post(WindowMessage::kColumnLeft);
  // Posted messages wait in the window until dispatch works them off: 100 - 10 - 1 - 1 is 88.
  w->dispatch();
  EXPECT_EQ(s.value(), 88);
  w->post(WindowMessage::kPageDown);
  w->post(WindowMessage::kLineDown);
  w->post(WindowMessage::kColumnRight);
  w->dispatch();
  EXPECT_EQ(s.value(), 100);
  // The ends of the bar give the ends of the range.
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 1, w->origin_col() + 1));
  EXPECT_EQ(s.value(), 1);
  // The bar of 21 cells covers area columns 1 to 21, so this click is on its last cell.
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 1, w->origin_col() + 21));
  EXPECT_EQ(s.value(), 100);
  // The thumb, byte 219, stands in the last cell at the largest value.
  EXPECT_EQ(shown(*w, 1, 21, 1), "\xDB");
}

TEST_F(KitTest, SliderStartValueOutsideRangeIsClamped) {
  auto w = window();
  int low = -5;
  Slider& s = w->add_slider({.row = 1, .col = 1, .min = 0, .max = 300, .bound = &low});
  EXPECT_EQ(s.value(), 0);
  int one = 7;
  // The smallest case for both: a bar of one cell and a range of one value, so a step has nowhere
  // to go.
  Slider& t = w->add_slider({.row = 2, .col = 1, .width = 1, .min = 7, .max = 7, .bound = &one});
  t.step(1);
  EXPECT_EQ(t.value(), 7);
}

// ---- windows, scroll area, event loop ----

TEST_F(KitTest, WindowGeometryOutsideTheScreenGivesNoWindow) {
  // The screen has rows 0 to 24 and columns 0 to 79, with both ends usable. A size that does not
  // fit gives a null window, so the caller has to test the result.
  const std::vector<WindowSpec> bad = {
      {.top = -1, .left = 0, .bottom = 5, .right = 10}, {.top = 0, .left = 0, .bottom = 25, .right = 10},
      {.top = 0, .left = 0, .bottom = 5, .right = 80},  {.top = 6, .left = 0, .bottom = 5, .right = 10},
      {.top = 0, .left = 0, .bottom = 1, .right = 10},  // no room inside the frame
  };
  for (const auto& s : bad) EXPECT_FALSE(kit_->create_window(s)) << s.top << " " << s.bottom;
  EXPECT_TRUE(kit_->create_window({.top = 0, .left = 0, .bottom = 24, .right = 79}));
  // The same two rows as in the last refused case, but without a frame both belong to the inside.
  EXPECT_TRUE(kit_->create_window({.top = 0, .left = 0, .bottom = 1, .right = 10, .frame_style = 0}));
}

TEST_F(KitTest, FrameTitleAndPrintLandInsideTheFrame) {
  auto w = window({.top = 5, .left = 12, .bottom = 13, .right = 67, .title = "  SAVE DATA FILE  "});
  // Row 1 and column 6 count inside the frame: 5 + 1 + 1 is screen row 7, and 12 + 1 + 6 is column
  // 19.
  w->print(1, 6, "NOTE", 31);
  // A copy, which does not follow later changes; the checks after hiding and destroying the window
  // have to ask the kit again.
  CellGrid s = kit_->screen();
  EXPECT_EQ(s.at(5, 12).ch, 201);
  EXPECT_EQ(s.at(13, 67).ch, 188);
  EXPECT_NE(s.row_text(5).find("  SAVE DATA FILE  "), std::string::npos);
  EXPECT_EQ(s.text_at(7, 19, 4), "NOTE");
  EXPECT_EQ(s.at(7, 19).attr, 31);
  // Hiding takes the window out of the composed screen while the object lives on; the reset below
  // destroys it.
  w->hide();
  EXPECT_EQ(kit_->screen().at(7, 19).ch, ' ');
  w.reset();
  EXPECT_EQ(kit_->screen().at(5, 12).ch, ' ');
}

TEST_F(KitTest, ScrollAreaMovesWithMessagesAndStaysInRange) {
  auto w = window({.top = 0,
                   .left = 0,
                   .bottom = 23,
                   .right = 78,
                   .title = "  T  ",
                   .scroll_rows = 267,
                   .scroll_cols = 120});
  // Rows 0 to 23 less two for the frame leave 22, and columns 0 to 78 leave 77. The scroll
  // position therefore goes up to 267 - 22, or 245, and 120 - 77, or 43.
  ASSERT_EQ(w->inner_rows(), 22);
  ASSERT_EQ(w->inner_cols(), 77);
  for (int r = 0; r < 267; ++r) w->print(r, 0, "ROW " + std::to_string(r));
  w->print(0, 110, "FAR");
  struct Step {
    WindowMessage m;
    int row, col;
  };
  // A page is the 22 inner rows, so row 1 goes to 23. A column message moves by 10, and from 40 by
  // just the 3 that are left.
  const std::vector<Step> steps = {
      {WindowMessage::kLineUp, 0, 0},       {WindowMessage::kLineDown, 1, 0},
      {WindowMessage::kPageDown, 23, 0},    {WindowMessage::kPageUp, 1, 0},
      {WindowMessage::kColumnRight, 1, 10}, {WindowMessage::kColumnRight, 1, 20},
      {WindowMessage::kColumnRight, 1, 30}, {WindowMessage::kColumnRight, 1, 40},
      {WindowMessage::kColumnRight, 1, 43}, {WindowMessage::kColumnLeft, 1, 33},
  };
  for (const auto& s : steps) {
    w->post(s.m);
    w->dispatch();
    EXPECT_EQ(w->scroll_row(), s.row);
    EXPECT_EQ(w->scroll_col(), s.col);
  }
  // Thirty pages would be 660 rows, far past the end.
  for (int i = 0; i < 30; ++i) w->post(WindowMessage::kPageDown);
  w->dispatch();
  EXPECT_EQ(w->scroll_row(), 267 - 22);
  // Back to column 0, because the row texts start there and the steps left the view at column 33.
  w->scroll_to(w->scroll_row(), 0);
  // The lowest inner row shows 245 + 21, the last of the 267 rows.
  EXPECT_EQ(kit_->screen().text_at(1 + 21, 1, 7), "ROW 266");
  w->scroll_to(0, 43);
  // Column 110 less the 43 scrolled off is area column 67, and one further on the screen for the
  // frame.
  EXPECT_EQ(kit_->screen().text_at(1, 1 + 110 - 43, 3), "FAR");
}

TEST_F(KitTest, TableDisplayRunsWithWindowFocusAndHookScrolls) {
  ScreenState s;
  kit_->set_key_hook(make_key_hook(s));
  // It has no controls: the scroll area lets the window hold the focus itself, where a plain
  // window without controls would be fatal.
  auto w = window({.top = 0, .left = 0, .bottom = 23, .right = 78, .scroll_rows = 267, .scroll_cols = 120});
  // Set after the hook was made, and still in force: the hook works on `s` itself, so `s` has to
  // live as long as keys go through the hook.
  s.screen_number = ScreenNumber::kTableDisplay;
  s.screen_kind = ScreenKind::kTable;
  // The rows add up to 22 + 1 + 1 - 1, the 23 checked below, and Right moves ten columns.
  for (int k : {kKeyPgDn, kKeyDown, kKeyDown, kKeyUp, kKeyRight}) mem_->push_key(k);
  mem_->push_key(kKeyF1);
  const Ending ending = kit_->run(*w);
  EXPECT_EQ(ending, Ending::with_key(kKeyF1));
  EXPECT_EQ(w->scroll_row(), 23);
  EXPECT_EQ(w->scroll_col(), 10);
  EXPECT_EQ(ending.key(), kKeyF1);
  // The hook set the number back when F1 closed the window.
  EXPECT_EQ(s.screen_number, ScreenNumber::kStartup);
}

TEST_F(KitTest, WindowWithNothingToFocusIsFatal) {
  // Unlike the table window above, this one has neither a control nor a scroll area to take the
  // focus.
  EXPECT_EXIT(
      {
        auto w = kit_->create_window({.top = 2, .left = 2, .bottom = 10, .right = 40});
        kit_->run(*w);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(KitTest, WithoutInputTheLoopClosesAsEscAndSaysSo) {
  ScreenState s;
  kit_->set_key_hook(make_key_hook(s));
  auto w = window({.top = 5, .left = 12, .bottom = 13, .right = 67, .title = "  SAVE DATA FILE  "});
  bool pressed = false;
  w->add_button({.row = 4, .col = 3, .label = "SAVE", .on_press = [&](Button&) { pressed = true; }});
  s.screen_number = ScreenNumber::kMain;
  s.screen_kind = ScreenKind::kNameEntry;
  ::testing::internal::CaptureStderr();
  // The script is empty, so the loop gets Esc at its first read, and the hook closes the window on
  // it.
  const Ending ending = kit_->run(*w);
  EXPECT_EQ(ending, Ending::with_key(kKeyEsc));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(pressed);
  EXPECT_EQ(s.screen_number, ScreenNumber::kStartup);
  EXPECT_EQ(ending.step(), 0);
  // The message has to name the window that was waiting, so that a script that ends too early can
  // be traced.
  EXPECT_NE(err.find("SAVE DATA FILE"), std::string::npos) << err;
}

TEST_F(KitTest, WithoutInputAndWithoutHookTheLoopStillEnds) {
  auto w = window();
  w->add_button({.row = 1, .col = 1, .label = "B"});
  ::testing::internal::CaptureStderr();
  // No hook is set to turn Esc into an end, and still the run has to come back.
  kit_->run(*w);
  ::testing::internal::GetCapturedStderr();
  // -1 waits without limit; with no input left it gives Esc rather than blocking for good.
  auto e = kit_->read_event(-1);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_key(kKeyEsc));
  EXPECT_FALSE(kit_->read_event(100));  // a timed wait just times out
}

TEST_F(KitTest, HotKeyReachesItsActionWhenTheHookHandsItOn) {
  ScreenState s;
  s.screen_kind = ScreenKind::kButtons;
  s.screen_number = ScreenNumber::kMain;
  kit_->set_key_hook(make_key_hook(s));
  int hot = 0;
  kit_->set_hot_key(kKeyF5, [&] { ++hot; });
  auto w = window();
  w->add_button({.row = 1, .col = 1, .label = "B"});
  w->focus_first();
  kit_->handle_event(*w, Event::key_press(kKeyF5));
  EXPECT_EQ(hot, 1);
  // The table screen hands F5 on as well, so the action is not tied to one screen.
  s.screen_number = ScreenNumber::kTableDisplay;
  kit_->handle_event(*w, Event::key_press(kKeyF5));
  EXPECT_EQ(hot, 2);
  // A modifier makes it a different key, so the count stays.
  kit_->handle_event(*w, Event::key_press(kKeyF5, kModCtrl));
  EXPECT_EQ(hot, 2);
}

TEST_F(KitTest, ButtonPressedByClickEnterAndSpace) {
  auto w = window();
  std::vector<int> presses;
  // Records the command, which shows both the button that fired and the order.
  auto press = [&](Button& b) { presses.push_back(b.command().value()); };
  w->add_button({.row = 1, .col = 1, .label = "  ONE  ", .command = 1, .on_press = press});
  w->add_button({.row = 1, .col = 20, .label = "  TWO  ", .command = 2, .on_press = press});
  w->focus_first();
  kit_->handle_event(*w, Event::key_press(kKeyEnter));
  kit_->handle_event(*w, Event::key_press(kKeySpace));
  // The label with its blanks is seven cells wide, columns 20 to 26, so this is its last cell and
  // 27 lies outside.
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 1, w->origin_col() + 26));
  kit_->handle_event(*w, Event::mouse(EventKind::kMouseLeft, w->origin_row() + 1,
                                      w->origin_col() + 27));  // past the label
  // Enter and Space press the first button and the first click the second one; the click past the
  // label adds nothing.
  EXPECT_EQ(presses, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(w->focused(), w->controls()[1].get());
}

// ---- help ----

HelpFiles sample_help() {
  // Builds the messages and their index in memory from a source in which a line with @ opens the
  // text for that key. The tests so look up what the builder really produces.
  BuiltHelp built;
  EXPECT_TRUE(
      build_help_files("@O01\nSAVE CHANGES writes the file.\nSecond line.\n"
                       "@O02\nDO NOT SAVE keeps the old file.\n",
                       built));
  HelpFiles h;
  h.assign(built.message_bytes, parse_help_index(built.index_bytes));
  return h;
}

TEST_F(KitTest, F4ShowsTheFocusedControlsHelpAndEscClosesIt) {
  ScreenState s;
  s.screen_number = ScreenNumber::kMain;
  s.screen_kind = ScreenKind::kNameEntry;
  kit_->set_key_hook(make_key_hook(s));
  kit_->set_help(help_lookup(sample_help()));
  auto w = window({.top = 5, .left = 12, .bottom = 13, .right = 67, .title = "  SAVE DATA FILE  "});
  auto press = [&](Button&) { s.screen_number = ScreenNumber::kMain; };
  w->add_button({.row = 4,
                 .col = 3,
                 .label = " SAVE ",
                 .command = 1,
                 .help_key = "O01",
                 .ends = true,
                 .on_press = press});
  w->add_button({.row = 4,
                 .col = 29,
                 .label = " KEEP ",
                 .command = 2,
                 .help_key = "o02",
                 .ends = true,
                 .on_press = press});
  w->focus_first();
  std::vector<std::string> seen;
  // Called before an event is read, so seen[i] is the screen that event i meets, and what event i
  // does shows in seen[i + 1]. Rows 2 and 3 hold the first two lines of the help text.
  mem_->set_before_event(
      [&](const MemoryBackend& m) { seen.push_back(m.screen().row_text(2) + "|" + m.screen().row_text(3)); });
  mem_->push_key(kKeyF4);     // help for O01
  mem_->push_key(kKeyEsc);    // closes the help only
  // The hook makes this Down, which goes from SAVE to KEEP.
  mem_->push_key(kKeyRight);  // to the second button
  mem_->push_key(kKeyF4);     // help for o02 (found in upper case)
  mem_->push_key(kKeyF4);     // F4 closes it too
  mem_->push_key(kKeyEnter);
  // The Esc in the script closed the help alone; had it reached this window, the run would have
  // ended with a key and not with KEEP's command.
  EXPECT_EQ(kit_->run(*w), Ending::with_command(2));
  EXPECT_EQ(s.screen_number, ScreenNumber::kMain);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NE(seen[1].find("SAVE CHANGES writes the file."), std::string::npos) << seen[1];
  EXPECT_NE(seen[1].find("Second line."), std::string::npos);
  EXPECT_EQ(seen[2].find("SAVE CHANGES"), std::string::npos);
  EXPECT_NE(seen[4].find("DO NOT SAVE keeps the old file."), std::string::npos) << seen[4];
}

TEST_F(KitTest, F4WithoutATextShowsNoHelpFound) {
  kit_->set_help(nullptr);
  auto w = window();
  w->add_button({.row = 1, .col = 1, .label = "B", .help_key = "Z99"});
  w->focus_first();
  std::string shown_text;
  // Keeps the first picture, in which the help waits for its first event, and lets later ones
  // pass.
  mem_->set_before_event([&](const MemoryBackend& m) {
    if (shown_text.empty()) shown_text = m.screen().row_text(2);
  });
  // Scripted first, because show_help does not return until the help is closed.
  mem_->push_key(kKeyEsc);
  kit_->show_help(w->help_key());
  EXPECT_NE(shown_text.find("NO HELP FOUND"), std::string::npos) << shown_text;
}

TEST_F(KitTest, HelpWindowShowsWholeLinesAndPages) {
  std::string source = "@H00\n" + std::string(79, 'W') + "\n";
  // Makes 30 lines together with the row of W, more than one page holds.
  for (int i = 2; i <= 30; ++i) source += "LINE " + std::to_string(i) + "\n";
  BuiltHelp built;
  ASSERT_TRUE(build_help_files(source, built));
  HelpFiles h;
  h.assign(built.message_bytes, parse_help_index(built.index_bytes));
  kit_->set_help(help_lookup(std::move(h)));
  std::vector<std::string> first_rows;
  // Five events give five pictures: [0] as opened, [2] after Page DOWN and [4] after Page UP.
  mem_->set_before_event([&](const MemoryBackend& m) { first_rows.push_back(m.screen().row_text(2)); });
  mem_->push_key(kKeyTab);    // to Page DOWN
  mem_->push_key(kKeyEnter);  // pages the text
  mem_->push_key(kKeyRight);  // to Page UP
  mem_->push_key(kKeyEnter);
  mem_->push_mouse(EventKind::kMouseRight, 0, 0);
  // The text is filed under H00; the lower-case key has to find it too.
  kit_->show_help("h00");
  ASSERT_EQ(first_rows.size(), 5u);
  EXPECT_EQ(first_rows[0].substr(0, 79), std::string(79, 'W'));
  EXPECT_EQ(first_rows[2].substr(0, 7), "LINE 12");  // the last page: lines 12 to 30
  EXPECT_EQ(first_rows[4].substr(0, 79), std::string(79, 'W'));
  // The help took the events itself and left none for a later loop.
  EXPECT_TRUE(mem_->script_empty());
  EXPECT_EQ(kit_->screen().row_text(2), std::string(80, ' '));  // the help is gone
}

// ---- character set and terminal colours ----

TEST(Cp437, FramesShadesAndJunctionsHaveTheirUnicodeShapes) {
  const std::vector<std::pair<int, char32_t>> cases = {
      {199, U'\u255F'}, {182, U'\u2562'}, {178, U'\u2593'}, {176, U'\u2591'}, {201, U'\u2554'},
      {205, U'\u2550'}, {186, U'\u2551'}, {196, U'\u2500'}, {179, U'\u2502'}, {219, U'\u2588'},
      {'A', U'A'},      {0, U' '},        {156, U'\u00A3'}, {227, U'\u03C0'}, {255, U'\u00A0'}};
  for (auto [byte, ch] : cases) EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(byte)), ch) << byte;
  // Every byte but 0 has its own character, and maps back.
  std::set<char32_t> seen;
  // 0 shows as a space, as 32 does, so it has no way back of its own and the loop starts at 1.
  for (int b = 1; b < 256; ++b) {
    char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
    // `second` is false for a character already in the set, which would make the way back
    // ambiguous.
    EXPECT_TRUE(seen.insert(u).second) << b;
    EXPECT_EQ(unicode_to_cp437(u), b);
  }
  // -1 says that the character has no byte in the code page.
  EXPECT_EQ(unicode_to_cp437(U'\u4E2D'), -1);
  EXPECT_EQ(cp437_to_utf8("\xC7\xB6"), "\u255F\u2562");
}

TEST(TerminalColours, PcColoursMapToCursesOrder) {
  // PC: black blue green cyan red magenta brown grey; curses swaps blue/red
  // and cyan/brown.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The PC has blue in bit 0 and red in bit 2, curses the other way round, and bit 3 is brightness
  // in both: 3, binary 0011, becomes 6, 0110, and 12, 1100, becomes 9, 1001.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(curses_colour_of_pc(i), expected[i]) << i;
}

// A 256-colour terminal shows a palette register in its own colour when the
// value is one the adapter starts with, else in the nearest cube colour.
TEST(TerminalColours, PaletteRegistersInTheTerminalsColours) {
  struct Case {
    // The low three bits give blue, green and red at two thirds, the next three at one third: 20
    // is 010100, red AA and green 55. A cube colour is 16 + 36 r + 6 g + b, with AA nearest to
    // level 3 and 55 to level 1, so 16 + 108 + 6 is 130.
    int reg;
    int colour;
  } cases[] = {
      {0, 0},
      {1, 4},
      {7, 7},
      {20, 16 + 108 + 6},      // AA5500: terminals draw their colour 3 yellow   {56, 8},  {57, 12}, {63, 15},
      {6, 16 + 108 + 18},      // AAAA00: the brown of CGA, not the EGA's
      {21, 16 + 108 + 6 + 3},  // AA55AA
      {8, 16 + 1},             // 000055
      {42, 16 + 36 + 18 + 1},  // 55AA55
      {63 + 64, 15},           // only the low six bits count
  };
  for (const Case& c : cases) EXPECT_EQ(xterm_colour_of_register(c.reg), c.colour) << c.reg;
}

TEST(TerminalColours, AttributesLookAsOnThePc) {
  using TC = TerminalColours;
  struct Case {
    // The low four bits are the foreground, the next three the background and the top one blink:
    // 110 is 0x6E, 14 on 6, and 0x9F is 15 on 1, blinking.
    int attr;
    TC colours;
    bool mono;
    TerminalLook look;
  };
  // The numbers here are the PC's, 14 for yellow and 6 for brown, not those of curses.
  auto colour = [](int fg, int bg, bool bold = false, bool blink = false) {
    TerminalLook l;
    l.coloured = true;
    l.fg = fg;
    l.bg = bg;
    l.bold = bold;
    l.blink = blink;
    return l;
  };
  // Leaves `coloured` and the two colours at their defaults.
  auto mono = [](bool bold, bool reverse, bool underline, bool invisible, bool blink = false) {
    TerminalLook l;
    l.bold = bold;
    l.reverse = reverse;
    l.underline = underline;
    l.invisible = invisible;
    l.blink = blink;
    return l;
  };
  // With eight colours 14 becomes 6 with bold. Without colours brightness is still bold and a
  // coloured background reverse, so 31 is both; 1 is underlined, and 0, black on black, is
  // invisible. The mono flag wins over the colours that the terminal has.
  const std::vector<Case> cases = {
      {110, TC::kSixteen, false, colour(14, 6)},     // header: yellow on brown
      {110, TC::kEight, false, colour(6, 6, true)},  // bright via bold
      {31, TC::kSixteen, false, colour(15, 1)},      // label: white on blue
      {0x9F, TC::kSixteen, false, colour(15, 1, false, true)},
      {7, TC::kSixteen, true, mono(false, false, false, false)},
      {112, TC::kSixteen, true, mono(false, true, false, false)},
      {0, TC::kSixteen, true, mono(false, false, false, true)},
      {15, TC::kNone, false, mono(true, false, false, false)},
      {1, TC::kNone, false, mono(false, false, true, false)},
      {31, TC::kNone, false, mono(true, true, false, false)},
      {0x87, TC::kEight, true, mono(false, false, false, false, true)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminal_look(static_cast<uint8_t>(c.attr), c.colours, c.mono), c.look)
        << c.attr << " " << static_cast<int>(c.colours) << " " << c.mono;
  }
}

TEST_F(KitTest, MonochromeColourSetsUseOnlyNormalReverseAndHidden) {
  kit_->set_monochrome(true);
  EXPECT_TRUE(mem_->monochrome());
  // Colour sets are numbered from 1. Of the three attributes allowed below, 0 hides the text, 7 is
  // normal and 112 is reverse.
  for (int n = 1; n <= 4; ++n) {
    const ColourSet& c = kit_->colour_set(n);
    for (uint8_t a : {c.frame, c.title, c.interior, c.button, c.button_focused, c.list, c.list_selected,
                      c.list_focused, c.field, c.field_focused, c.slider, c.slider_thumb}) {
      EXPECT_TRUE(a == 0 || a == 7 || a == 112) << n << " " << int(a);
    }
    // Focus must still show.
    EXPECT_NE(c.button, c.button_focused);
    EXPECT_NE(c.list_selected, c.list_focused);
  }
}

TEST(TerminalBackend, NotOfferedWithoutATerminal) {
  // The test runs with its output captured, never on a terminal of its own.
  if (isatty(0) && isatty(1)) GTEST_SKIP() << "running on a terminal";
  // Null says that there is no terminal to draw on, and a kit started under the same conditions
  // runs on the memory backend.
  EXPECT_EQ(make_terminal_backend(true), nullptr);
  auto kit = Kit::start({});
  EXPECT_NE(kit->memory(), nullptr);
}

}  // namespace
}  // namespace zeb::ui
