/*
 * Checks how the key hook treats a key or mouse event: it hands the event on, perhaps with another
 * key in it, scrolls a table, or closes the screen. A table of cases gives apply_key_hook one
 * event each, with a fresh ScreenState and a recorder that notes what the hook asks for. The later
 * tests check the order of steps in close_screen, then run real windows through ui::Kit on a
 * memory backend, where input must be queued before the loop starts. ScreenState links them:
 * callers set kind, number and Enter flag beforehand, and closing resets the number to kStartup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/key_hook.h"
#include "core/ui/kit.h"

namespace zeb {
namespace {

using ui::Event;
using ui::EventKind;
using ui::HookResult;
using M = ui::WindowMessage;
using N = ScreenNumber;
using K = ScreenKind;

// Takes the hook's requests without a window behind it. Messages are kept in the order they came,
// the step keeps only its last value, and list commits and memory measurements are just counted.
// How those two are ordered against the messages is therefore not visible here;
// CommitsEditorListsBeforeAccept covers that with a log of its own.
class RecordingActions : public HookActions {
 public:
  void post(M m) override { posted.push_back(m); }
  void set_step(int s) override { step = s; }
  void commit_list() override { ++list_commits; }
  void measure_memory() override { ++measures; }
  std::vector<M> posted;
  int step;
  int list_commits = 0;
  int measures = 0;
};

// The order counts, because Apply compares whole vectors: the entries must be accepted before the
// window is told to end. Apply also takes a trailing kEnd as the sign that a row closes its
// screen.
const std::vector<M> kClosed = {M::kAccept, M::kEnd};
// Expected for a screen of kind kNone, which ends without an accept.
const std::vector<M> kClosedNoAccept = {M::kEnd};

// One row of the rule table. The fields up to event are the input, the rest is what must hold
// after a single call of apply_key_hook. Rows are filled by position, so a new field has to be
// added to each row in the same place.
struct HookCase {
  const char* name;
  ScreenNumber number;
  ScreenKind kind;
  int enter_accepts;
  Event event;
  HookResult result;
  int key_after;   // the key handed on (or left) in the event
  int step_after;  // step code afterwards (starts at 77)
  // Messages expected in this order; empty when the hook posts nothing.
  std::vector<M> posted;
};

Event key(int k, int mods = 0) { return Event::key_press(k, mods); }
Event mouse(EventKind k) { return Event::mouse(k, 3, 4); }

const int kStart = 77;  // a step code no rule sets
// Handing on does not mean unchanged: '+' on a button screen is handed on as 13, with step 1. That
// is why each row gives key_after beside the result.
const HookResult kOn = HookResult::kHandOn;
const HookResult kUsed = HookResult::kConsumed;

// Rows differ in as little as possible from a neighbour, so that each shows what decides a rule.
// '+' becomes Enter with step 1 on a button screen, but stays '+' in a form, in a name entry, or
// with Ctrl held. On the table display a key without a rule of its own, such as 'q', scrolls a
// line up, while F5 is still handed on. In the function editor's table the vertical keys work the
// other way round: PgUp posts kPageDown. Esc sets step 0, which differs from leaving the step
// alone.
const std::vector<HookCase> kCases = {
    {"RightMouseCloses", N::kMain, K::kButtons, 0, mouse(EventKind::kMouseRight), kUsed, 0, kStart, kClosed},
    {"RightMouseClosesKindNone", N::kMain, K::kNone, 0, mouse(EventKind::kMouseRight), kUsed, 0, kStart,
     kClosedNoAccept},
    {"LeftMouseHandedOn", N::kMain, K::kButtons, 1, mouse(EventKind::kMouseLeft), kOn, 0, kStart, {}},
    {"EscClosesWithStep0", N::kMain, K::kButtons, 0, key(27), kUsed, 27, 0, kClosed},
    {"EscWithModifiersCloses", N::kMain, K::kButtons, 0, key(27, ui::kModAlt | ui::kModShift), kUsed, 27, 0,
     kClosed},
    {"EscInTableDisplay", N::kTableDisplay, K::kTable, 0, key(27), kUsed, 27, 0, kClosed},
    {"FormHandsEnterOn", N::kDailyData, K::kForm, 0, key(13), kOn, 13, kStart, {}},
    {"FormEnterAcceptsCloses", N::kDailyData, K::kForm, 1, key(13), kUsed, 13, kStart, kClosed},
    {"FormLeftUnchanged", N::kDailyData, K::kForm, 0, key(ui::kKeyLeft), kOn, ui::kKeyLeft, kStart, {}},
    {"FormRightUnchanged", N::kDailyData, K::kForm, 0, key(ui::kKeyRight), kOn, ui::kKeyRight, kStart, {}},
    {"FormPlusUnchanged", N::kDailyData, K::kForm, 0, key('+'), kOn, '+', kStart, {}},
    {"PlusPressesWithStepNext", N::kMain, K::kButtons, 0, key('+'), kOn, 13, 1, {}},
    {"EnterStepNext", N::kMain, K::kButtons, 0, key(13), kOn, 13, 1, {}},
    {"MinusPressesWithStepPrevious", N::kMain, K::kButtons, 0, key('-'), kOn, 13, -1, {}},
    {"SaveDialogPlusUnchanged", N::kMain, K::kNameEntry, 0, key('+'), kOn, '+', kStart, {}},
    {"SaveDialogMinusUnchanged", N::kMain, K::kNameEntry, 0, key('-'), kOn, '-', kStart, {}},
    {"SaveDialogEnterNoStep", N::kMain, K::kNameEntry, 0, key(13), kOn, 13, kStart, {}},
    {"ModifiedPlusHandedOn", N::kMain, K::kButtons, 0, key('+', ui::kModCtrl), kOn, '+', kStart, {}},
    {"PlusWithEnterAcceptsCloses", N::kFunctionEditor, K::kTable, 1, key('+'), kUsed, 13, 1, kClosed},
    {"TableF1Closes", N::kTableDisplay, K::kTable, 0, key(ui::kKeyF1), kUsed, ui::kKeyF1, kStart, kClosed},
    {"F1ElsewhereHandedOn", N::kMain, K::kButtons, 0, key(ui::kKeyF1), kOn, ui::kKeyF1, kStart, {}},
    {"TablePgUp",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyPgUp),
     kUsed,
     ui::kKeyPgUp,
     kStart,
     {M::kPageUp}},
    {"TablePgDn",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyPgDn),
     kUsed,
     ui::kKeyPgDn,
     kStart,
     {M::kPageDown}},
    {"TableUp", N::kTableDisplay, K::kTable, 0, key(ui::kKeyUp), kUsed, ui::kKeyUp, kStart, {M::kLineUp}},
    {"TableDown",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyDown),
     kUsed,
     ui::kKeyDown,
     kStart,
     {M::kLineDown}},
    {"TableLeft",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyLeft),
     kUsed,
     ui::kKeyLeft,
     kStart,
     {M::kColumnLeft}},
    {"TableRight",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyRight),
     kUsed,
     ui::kKeyRight,
     kStart,
     {M::kColumnRight}},
    {"TableHomeToTheTop",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyHome),
     kUsed,
     ui::kKeyHome,
     kStart,
     {M::kTop}},
    {"TableEndToTheBottom",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyEnd),
     kUsed,
     ui::kKeyEnd,
     kStart,
     {M::kBottom}},
    {"ValueWindowEndHandedOn",
     N::kFunctionEditor,
     K::kTable,
     1,
     key(ui::kKeyEnd),
     kOn,
     ui::kKeyEnd,
     kStart,
     {}},
    {"ValueWindowPgUpPagesDown",
     N::kFunctionEditor,
     K::kTable,
     1,
     key(ui::kKeyPgUp),
     kUsed,
     ui::kKeyPgUp,
     kStart,
     {M::kPageDown}},
    {"ValueWindowPgDnPagesUp",
     N::kFunctionEditor,
     K::kTable,
     1,
     key(ui::kKeyPgDn),
     kUsed,
     ui::kKeyPgDn,
     kStart,
     {M::kPageUp}},
    {"ValueWindowUpLinesDown",
     N::kFunctionEditor,
     K::kTable,
     1,
     key(ui::kKeyUp),
     kUsed,
     ui::kKeyUp,
     kStart,
     {M::kLineDown}},
    {"ValueWindowDownLinesUp",
     N::kFunctionEditor,
     K::kTable,
     1,
     key(ui::kKeyDown),
     kUsed,
     ui::kKeyDown,
     kStart,
     {M::kLineUp}},
    {"ValueWindowLeft",
     N::kFunctionEditor,
     K::kTable,
     1,
     key(ui::kKeyLeft),
     kUsed,
     ui::kKeyLeft,
     kStart,
     {M::kColumnLeft}},
    {"ButtonsLeftIsShiftTab", N::kMain, K::kButtons, 0, key(ui::kKeyLeft), kOn, ui::kKeyShiftTab, kStart, {}},
    {"ButtonsRightIsTab", N::kMain, K::kButtons, 0, key(ui::kKeyRight), kOn, ui::kKeyTab, kStart, {}},
    {"EditorLeftIsShiftTab",
     N::kFunctionEditor,
     K::kEditorMain,
     0,
     key(ui::kKeyLeft),
     kOn,
     ui::kKeyShiftTab,
     kStart,
     {}},
    {"EditorRightIsTab",
     N::kFunctionEditor,
     K::kEditorMain,
     0,
     key(ui::kKeyRight),
     kOn,
     ui::kKeyTab,
     kStart,
     {}},
    {"RunWindowLeftIsUp", N::kRunWindow, K::kRunWindow, 0, key(ui::kKeyLeft), kOn, ui::kKeyUp, kStart, {}},
    {"RunWindowRightIsDown",
     N::kRunWindow,
     K::kRunWindow,
     0,
     key(ui::kKeyRight),
     kOn,
     ui::kKeyDown,
     kStart,
     {}},
    {"SaveDialogRightIsDown", N::kMain, K::kNameEntry, 0, key(ui::kKeyRight), kOn, ui::kKeyDown, kStart, {}},
    {"PgUpOnButtonsHandedOn", N::kMain, K::kButtons, 0, key(ui::kKeyPgUp), kOn, ui::kKeyPgUp, kStart, {}},
    {"TableTabCloses", N::kTableDisplay, K::kTable, 0, key(ui::kKeyTab), kUsed, ui::kKeyTab, 9, kClosed},
    {"TableShiftTabCloses", N::kTableDisplay, K::kTable, 0, key(ui::kKeyShiftTab), kUsed, ui::kKeyShiftTab,
     10, kClosed},
    {"TabElsewhereHandedOn", N::kMain, K::kButtons, 0, key(ui::kKeyTab), kOn, ui::kKeyTab, kStart, {}},
    {"TableOtherKeyScrollsUp", N::kTableDisplay, K::kTable, 0, key('q'), kUsed, 'q', kStart, {M::kLineUp}},
    {"TableF4ScrollsUp",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyF4),
     kUsed,
     ui::kKeyF4,
     kStart,
     {M::kLineUp}},
    {"TableEnterStepsAndScrollsUp", N::kTableDisplay, K::kTable, 0, key(13), kUsed, 13, 1, {M::kLineUp}},
    {"TableModifiedKeyScrollsUp",
     N::kTableDisplay,
     K::kTable,
     0,
     key(ui::kKeyUp, ui::kModShift),
     kUsed,
     ui::kKeyUp,
     kStart,
     {M::kLineUp}},
    {"TableF5HandedOn", N::kTableDisplay, K::kTable, 0, key(ui::kKeyF5), kOn, ui::kKeyF5, kStart, {}},
    {"EnterAcceptsCloses", N::kFunctionEditor, K::kSelectionList, 1, key(13), kUsed, 13, 1, kClosed},
    {"F5HandedOn", N::kMain, K::kButtons, 0, key(ui::kKeyF5), kOn, ui::kKeyF5, kStart, {}},
    {"LetterHandedOn", N::kMain, K::kButtons, 1, key('a'), kOn, 'a', kStart, {}},
};

// Holds no state: each row builds its own ScreenState and recorder in the test body, so rows
// cannot influence each other.
class KeyHookRules : public ::testing::TestWithParam<HookCase> {};

// Runs one row and checks the side effects of closing, which the row does not list but which
// follow from it. For PlusWithEnterAcceptsCloses, '+' turns into 13 and sets step 1, then the
// Enter flag closes the screen: kAccept and kEnd are posted, the number becomes kStartup and
// memory is measured once. No list is committed, since the kind is kTable.
TEST_P(KeyHookRules, Apply) {
  const HookCase& c = GetParam();
  ScreenState s;
  s.screen_number = c.number;
  s.screen_kind = c.kind;
  s.enter_accepts = c.enter_accepts;
  // A copy, because the hook may rewrite the key in the event it is given and the row itself must
  // stay as it is.
  Event e = c.event;
  RecordingActions a;
  // Has to be set before the call: a rule that sets no step leaves 77 standing, which tells "not
  // set" from a step set to 0.
  a.step = kStart;
  EXPECT_EQ(apply_key_hook(s, e, a), c.result);
  EXPECT_EQ(e.key, c.key_after);
  EXPECT_EQ(a.step, c.step_after);
  EXPECT_EQ(a.posted, c.posted);
  // Read from the expected messages, so a kNone screen that ends without kAccept counts as closed
  // too, and must also reset its number and measure memory.
  bool closed = !c.posted.empty() && c.posted.back() == M::kEnd;
  EXPECT_EQ(s.screen_number, closed ? N::kStartup : c.number);
  EXPECT_EQ(a.measures, closed ? 1 : 0);
  // Among the rows only EnterAcceptsCloses makes this true. The kEditorMain rows do not close, so
  // that kind's commit is checked in CommitsEditorListsBeforeAccept.
  bool lists = closed && (c.kind == K::kSelectionList || c.kind == K::kEditorMain);
  EXPECT_EQ(a.list_commits, lists ? 1 : 0);
  // The closing key is the key of the ending the window gives the event.
  const int ending_key = closed && ui::Ending::of(c.event).key() == ui::kKeyF1 ? ui::kKeyF1 : 0;
  // The ending is built from the event as it came in, not from the copy the hook changed. Both
  // sides are F1 for TableF1Closes and 0 for the other rows.
  EXPECT_EQ(ending_key, c.key_after == ui::kKeyF1 && closed ? ui::kKeyF1 : 0);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, KeyHookRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes each call as one letter, which makes the order across different kinds of call comparable:
// measure, commit the list, accept, end. An unexpected message would add "?" and a step "S", so
// the comparison also shows that close_screen does neither.
TEST(KeyHookClose, CommitsEditorListsBeforeAccept) {
  struct Order : HookActions {
    std::string log;
    void post(M m) override { log += m == M::kAccept ? "A" : m == M::kEnd ? "E" : "?"; }
    void set_step(int) override { log += "S"; }
    void commit_list() override { log += "L"; }
    void measure_memory() override { log += "m"; }
  };
  for (K kind : {K::kSelectionList, K::kEditorMain}) {
    ScreenState s;
    s.screen_number = N::kFunctionEditor;
    s.screen_kind = kind;
    Order o;
    close_screen(s, o);
    EXPECT_EQ(o.log, "mLAE") << static_cast<int>(kind);
    EXPECT_EQ(s.screen_number, N::kStartup);
  }
}

// Through the kit: the hook installed once drives a real window, and the
// loop reports how it ended.
TEST(KeyHookInKit, PlusPressesFocusedButtonAndEscCommitsForm) {
  auto backend = std::make_unique<ui::MemoryBackend>();
  // Taken before the move: the kit owns the backend from then on, and this reference is the test's
  // way to queue input.
  ui::MemoryBackend& mem = *backend;
  ui::Kit kit(std::move(backend));
  ScreenState s;
  int measured = 0;
  // The hook works on s itself, not on a snapshot: the kind and number set further down, after it
  // is installed, still take effect.
  kit.set_key_hook(make_key_hook(s, [&] { ++measured; }));

  enum class Command { kNext = 1 };
  auto w = kit.create_window({.top = 5, .left = 5, .bottom = 15, .right = 60});
  w->add_button({.row = 1,
                 .col = 1,
                 .label = " NEXT ",
                 .command = Command::kNext,
                 .ends = true,
                 .on_press = [&](ui::Button&) { s.screen_number = N::kMain; }});
  s.screen_number = N::kMain;
  s.screen_kind = K::kButtons;
  // The hook hands this on as Enter with step 1. The kit then presses the focused button, and the
  // ending carries both the command and the step.
  mem.push_key('+');
  const ui::Ending pressed = kit.run(*w);
  EXPECT_TRUE(pressed.is(Command::kNext));
  EXPECT_FALSE(pressed.closed());
  EXPECT_EQ(pressed.step(), 1);
  EXPECT_EQ(s.screen_number, N::kMain);
  // A button press ends the loop without the hook's close, so nothing was measured.
  EXPECT_EQ(measured, 0);

  auto form = kit.create_window({.top = 5, .left = 5, .bottom = 15, .right = 60});
  std::string name;
  form->add_entry({.row = 1, .col = 1, .text = "OLD", .picture = "XXX", .bound = &name});
  s.screen_kind = K::kForm;
  mem.push_text("ab");
  mem.push_key(27);
  const ui::Ending closed = kit.run(*form);
  EXPECT_EQ(closed, ui::Ending::with_key(27));
  EXPECT_TRUE(closed.cancelled());
  // Esc counts as cancelled, yet the bound string is written, because the hook posts kAccept
  // before kEnd. The typed "ab" replaced "OLD" and comes back in upper case, filled to the three
  // places of the picture.
  EXPECT_EQ(name, "AB ");
  EXPECT_EQ(s.screen_number, N::kStartup);
  EXPECT_EQ(closed.step(), 0);
  EXPECT_EQ(measured, 1);

  // With the Enter-accepts flag Enter closes the form: closed, not cancelled.
  s.screen_number = N::kDailyData;
  // Without this flag a form hands Enter on to the window, as in FormHandsEnterOn.
  s.enter_accepts = 1;
  mem.push_text("x");
  mem.push_key(ui::kKeyEnter);
  const ui::Ending accepted = kit.run(*form);
  EXPECT_EQ(accepted, ui::Ending::with_key(ui::kKeyEnter));
  EXPECT_TRUE(accepted.closed());
  EXPECT_FALSE(accepted.cancelled());
  EXPECT_EQ(name, "ABX");  // the cursor stayed where the first run left it
}

TEST(RunScreen, SetsTheKindForTheLoopAndGivesItBackAfter) {
  auto backend = std::make_unique<ui::MemoryBackend>();
  ui::MemoryBackend& mem = *backend;
  ui::Kit kit(std::move(backend));
  ScreenState s;
  s.screen_number = N::kHistorical;
  auto w = kit.create_window({.top = 1, .left = 5, .bottom = 24, .right = 74});
  K kind_seen = K::kNone;
  int measured = 0;
  w->add_button({.row = 1, .col = 1, .label = "A", .command = 1});
  w->add_button({.row = 2, .col = 1, .label = "B", .command = 2, .ends = true, .on_press = [&](ui::Button&) {
                   // Noted during the press, since run_screen has put the old kind back by the
                   // time it returns.
                   kind_seen = s.screen_kind;
                 }});
  mem.push_key(ui::kKeyDown);  // on a button screen: within the group, to B
  mem.push_key('-');           // presses B with step code -1
  const ui::Ending pressed = run_screen(kit, *w, s, K::kButtons, [&] { ++measured; });
  EXPECT_EQ(pressed, ui::Ending::with_command(2).with_step(-1));
  EXPECT_EQ(kind_seen, K::kButtons);
  EXPECT_EQ(s.screen_kind, K::kNone);
  EXPECT_EQ(pressed.step(), -1);
  EXPECT_EQ(s.screen_number, N::kHistorical);
  EXPECT_EQ(measured, 0);

  // A screen run from inside another (the colour settings from F5) gives
  // the outer screen its kind back; the right mouse button closes it. The
  // hook's close sets screen number 0 (seen when it measures the memory);
  // the outer screen gets its number back with the rest of its state.
  auto inner = kit.create_window({.top = 3, .left = 8, .bottom = 10, .right = 40});
  inner->add_button({.row = 1, .col = 1, .label = "C", .command = 3});
  // Set by hand to play the outer screen's state, with values the inner run must not leave
  // changed.
  s.screen_kind = K::kButtons;
  s.enter_accepts = 1;
  // Starts as neither kStartup nor kHistorical, so the check below passes only if the callback ran
  // and saw the reset number.
  N number_at_close = N::kMain;
  mem.push(ui::Event::mouse(ui::EventKind::kMouseRight, 4, 9));
  EXPECT_EQ(run_screen(kit, *inner, s, K::kForm,
                       [&] {
                         ++measured;
                         number_at_close = s.screen_number;
                       }),
            ui::Ending::with_mouse());
  EXPECT_EQ(s.screen_kind, K::kButtons);
  EXPECT_EQ(number_at_close, N::kStartup);
  EXPECT_EQ(s.screen_number, N::kHistorical);
  EXPECT_EQ(s.enter_accepts, 1);
  // The counter is shared with the first run, which left it at 0, so this one measurement belongs
  // to the inner screen's close.
  EXPECT_EQ(measured, 1);
}

}  // namespace
}  // namespace zeb
