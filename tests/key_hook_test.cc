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

class RecordingActions : public HookActions {
 public:
  void post(M m) override { posted.push_back(m); }
  void commit_list() override { ++list_commits; }
  void measure_memory() override { ++measures; }
  std::vector<M> posted;
  int list_commits = 0;
  int measures = 0;
};

const std::vector<M> kClosed = {M::kAccept, M::kEnd};
const std::vector<M> kClosedNoAccept = {M::kEnd};

struct HookCase {
  const char* name;
  int number;        // screen number
  int kind;          // screen kind
  int enter_accepts;
  Event event;
  HookResult result;
  int key_after;     // the key handed on (or left) in the event
  int step_after;    // step code afterwards (starts at 77)
  std::vector<M> posted;
};

Event key(int k, int mods = 0) { return Event::key_press(k, mods); }
Event mouse(EventKind k) { return Event::mouse(k, 3, 4); }

const int kStart = 77;  // a step code no rule sets
const HookResult kOn = HookResult::kHandOn;
const HookResult kUsed = HookResult::kConsumed;

const std::vector<HookCase> kCases = {
    {"RightMouseCloses", 1, 5, 0, mouse(EventKind::kMouseRight), kUsed, 0, kStart, kClosed},
    {"RightMouseClosesKindNone", 1, 0, 0, mouse(EventKind::kMouseRight), kUsed, 0, kStart,
     kClosedNoAccept},
    {"LeftMouseHandedOn", 1, 5, 1, mouse(EventKind::kMouseLeft), kOn, 0, kStart, {}},
    {"EscClosesWithStep0", 1, 5, 0, key(27), kUsed, 27, 0, kClosed},
    {"EscWithModifiersCloses", 1, 5, 0, key(27, ui::kModAlt | ui::kModShift), kUsed, 27, 0,
     kClosed},
    {"EscInTableDisplay", 3, 1, 0, key(27), kUsed, 27, 0, kClosed},
    {"FormHandsEnterOn", 7, 6, 0, key(13), kOn, 13, kStart, {}},
    {"FormEnterAcceptsCloses", 7, 6, 1, key(13), kUsed, 13, kStart, kClosed},
    {"FormLeftUnchanged", 7, 6, 0, key(ui::kKeyLeft), kOn, ui::kKeyLeft, kStart, {}},
    {"FormRightUnchanged", 7, 6, 0, key(ui::kKeyRight), kOn, ui::kKeyRight, kStart, {}},
    {"FormPlusUnchanged", 7, 6, 0, key('+'), kOn, '+', kStart, {}},
    {"PlusPressesWithStepNext", 1, 5, 0, key('+'), kOn, 13, 1, {}},
    {"EnterStepNext", 1, 5, 0, key(13), kOn, 13, 1, {}},
    {"MinusPressesWithStepPrevious", 1, 5, 0, key('-'), kOn, 13, -1, {}},
    {"SaveDialogPlusUnchanged", 1, 4, 0, key('+'), kOn, '+', kStart, {}},
    {"SaveDialogMinusUnchanged", 1, 4, 0, key('-'), kOn, '-', kStart, {}},
    {"SaveDialogEnterNoStep", 1, 4, 0, key(13), kOn, 13, kStart, {}},
    {"ModifiedPlusHandedOn", 1, 5, 0, key('+', ui::kModCtrl), kOn, '+', kStart, {}},
    {"PlusWithEnterAcceptsCloses", 8, 1, 1, key('+'), kUsed, 13, 1, kClosed},
    {"TableF1Closes", 3, 1, 0, key(ui::kKeyF1), kUsed, ui::kKeyF1, kStart, kClosed},
    {"F1ElsewhereHandedOn", 1, 5, 0, key(ui::kKeyF1), kOn, ui::kKeyF1, kStart, {}},
    {"TablePgUp", 3, 1, 0, key(ui::kKeyPgUp), kUsed, ui::kKeyPgUp, kStart, {M::kPageUp}},
    {"TablePgDn", 3, 1, 0, key(ui::kKeyPgDn), kUsed, ui::kKeyPgDn, kStart, {M::kPageDown}},
    {"TableUp", 3, 1, 0, key(ui::kKeyUp), kUsed, ui::kKeyUp, kStart, {M::kLineUp}},
    {"TableDown", 3, 1, 0, key(ui::kKeyDown), kUsed, ui::kKeyDown, kStart, {M::kLineDown}},
    {"TableLeft", 3, 1, 0, key(ui::kKeyLeft), kUsed, ui::kKeyLeft, kStart, {M::kColumnLeft}},
    {"TableRight", 3, 1, 0, key(ui::kKeyRight), kUsed, ui::kKeyRight, kStart, {M::kColumnRight}},
    {"ValueWindowPgUpPagesDown", 8, 1, 1, key(ui::kKeyPgUp), kUsed, ui::kKeyPgUp, kStart,
     {M::kPageDown}},
    {"ValueWindowPgDnPagesUp", 8, 1, 1, key(ui::kKeyPgDn), kUsed, ui::kKeyPgDn, kStart,
     {M::kPageUp}},
    {"ValueWindowUpLinesDown", 8, 1, 1, key(ui::kKeyUp), kUsed, ui::kKeyUp, kStart,
     {M::kLineDown}},
    {"ValueWindowDownLinesUp", 8, 1, 1, key(ui::kKeyDown), kUsed, ui::kKeyDown, kStart,
     {M::kLineUp}},
    {"ValueWindowLeft", 8, 1, 1, key(ui::kKeyLeft), kUsed, ui::kKeyLeft, kStart,
     {M::kColumnLeft}},
    {"ButtonsLeftIsShiftTab", 1, 5, 0, key(ui::kKeyLeft), kOn, ui::kKeyShiftTab, kStart, {}},
    {"ButtonsRightIsTab", 1, 5, 0, key(ui::kKeyRight), kOn, ui::kKeyTab, kStart, {}},
    {"EditorLeftIsShiftTab", 8, 3, 0, key(ui::kKeyLeft), kOn, ui::kKeyShiftTab, kStart, {}},
    {"EditorRightIsTab", 8, 3, 0, key(ui::kKeyRight), kOn, ui::kKeyTab, kStart, {}},
    {"RunWindowLeftIsUp", 9, 7, 0, key(ui::kKeyLeft), kOn, ui::kKeyUp, kStart, {}},
    {"RunWindowRightIsDown", 9, 7, 0, key(ui::kKeyRight), kOn, ui::kKeyDown, kStart, {}},
    {"SaveDialogRightIsDown", 1, 4, 0, key(ui::kKeyRight), kOn, ui::kKeyDown, kStart, {}},
    {"PgUpOnButtonsHandedOn", 1, 5, 0, key(ui::kKeyPgUp), kOn, ui::kKeyPgUp, kStart, {}},
    {"TableTabCloses", 3, 1, 0, key(ui::kKeyTab), kUsed, ui::kKeyTab, 9, kClosed},
    {"TableShiftTabCloses", 3, 1, 0, key(ui::kKeyShiftTab), kUsed, ui::kKeyShiftTab, 10, kClosed},
    {"TabElsewhereHandedOn", 1, 5, 0, key(ui::kKeyTab), kOn, ui::kKeyTab, kStart, {}},
    {"TableOtherKeyScrollsUp", 3, 1, 0, key('q'), kUsed, 'q', kStart, {M::kLineUp}},
    {"TableF4ScrollsUp", 3, 1, 0, key(ui::kKeyF4), kUsed, ui::kKeyF4, kStart, {M::kLineUp}},
    {"TableEnterStepsAndScrollsUp", 3, 1, 0, key(13), kUsed, 13, 1, {M::kLineUp}},
    {"TableModifiedKeyScrollsUp", 3, 1, 0, key(ui::kKeyUp, ui::kModShift), kUsed, ui::kKeyUp,
     kStart, {M::kLineUp}},
    {"TableF5HandedOn", 3, 1, 0, key(ui::kKeyF5), kOn, ui::kKeyF5, kStart, {}},
    {"EnterAcceptsCloses", 8, 2, 1, key(13), kUsed, 13, 1, kClosed},
    {"F5HandedOn", 1, 5, 0, key(ui::kKeyF5), kOn, ui::kKeyF5, kStart, {}},
    {"LetterHandedOn", 1, 5, 1, key('a'), kOn, 'a', kStart, {}},
};

class KeyHookRules : public ::testing::TestWithParam<HookCase> {};

TEST_P(KeyHookRules, Apply) {
  const HookCase& c = GetParam();
  ScreenState s;
  s.screen_number = c.number;
  s.screen_kind = c.kind;
  s.enter_accepts = c.enter_accepts;
  s.step_code = kStart;
  Event e = c.event;
  RecordingActions a;
  EXPECT_EQ(apply_key_hook(s, e, a), c.result);
  EXPECT_EQ(e.key, c.key_after);
  EXPECT_EQ(s.step_code, c.step_after);
  EXPECT_EQ(a.posted, c.posted);
  bool closed = !c.posted.empty() && c.posted.back() == M::kEnd;
  EXPECT_EQ(s.screen_number, closed ? 0 : c.number);
  EXPECT_EQ(a.measures, closed ? 1 : 0);
  bool lists = closed && (c.kind == 2 || c.kind == 3);
  EXPECT_EQ(a.list_commits, lists ? 1 : 0);
  EXPECT_EQ(s.closing_key, c.key_after == ui::kKeyF1 && closed ? ui::kKeyF1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, KeyHookRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyHookClose, CommitsEditorListsBeforeAccept) {
  struct Order : HookActions {
    std::string log;
    void post(M m) override { log += m == M::kAccept ? "A" : m == M::kEnd ? "E" : "?"; }
    void commit_list() override { log += "L"; }
    void measure_memory() override { log += "m"; }
  };
  for (int kind : {2, 3}) {
    ScreenState s;
    s.screen_number = 8;
    s.screen_kind = kind;
    Order o;
    close_screen(s, o);
    EXPECT_EQ(o.log, "mLAE") << kind;
    EXPECT_EQ(s.screen_number, 0);
  }
}

// Through the kit: the hook installed once drives a real window.
TEST(KeyHookInKit, PlusPressesFocusedButtonAndEscCommitsForm) {
  auto backend = std::make_unique<ui::MemoryBackend>();
  ui::MemoryBackend& mem = *backend;
  ui::Kit kit(std::move(backend));
  ScreenState s;
  int measured = 0;
  kit.set_key_hook(make_key_hook(s, [&] { ++measured; }));

  auto w = kit.create_window({.top = 5, .left = 5, .bottom = 15, .right = 60});
  int pressed = 0;
  w->add_button({.row = 1, .col = 1, .label = " NEXT ", .command = 1,
                 .on_press = [&](ui::Button& b) {
                   pressed = b.command();
                   s.screen_number = 1;
                   b.window().post(M::kEnd);
                 }});
  s.screen_number = 1;
  s.screen_kind = kKindButtons;
  w->focus_first();
  mem.push_key('+');
  kit.run(*w);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(s.step_code, 1);
  EXPECT_EQ(s.screen_number, 1);
  EXPECT_EQ(measured, 0);

  auto form = kit.create_window({.top = 5, .left = 5, .bottom = 15, .right = 60});
  std::string name;
  form->add_entry({.row = 1, .col = 1, .text = "OLD", .picture = "XXX", .bound = &name});
  s.screen_kind = kKindForm;
  form->focus_first();
  mem.push_text("ab");
  mem.push_key(27);
  kit.run(*form);
  EXPECT_EQ(name, "ABD");
  EXPECT_EQ(s.screen_number, 0);
  EXPECT_EQ(s.step_code, 0);
  EXPECT_EQ(measured, 1);
}

TEST(RunScreen, SetsTheKindForTheLoopAndClearsItAfter) {
  auto backend = std::make_unique<ui::MemoryBackend>();
  ui::MemoryBackend& mem = *backend;
  ui::Kit kit(std::move(backend));
  ScreenState s;
  s.screen_number = kScreenHistorical;
  auto w = kit.create_window({.top = 1, .left = 5, .bottom = 24, .right = 74});
  int kind_seen = -1;
  int measured = 0;
  w->add_button({.row = 1, .col = 1, .label = "A", .command = 1});
  w->add_button({.row = 2, .col = 1, .label = "B", .command = 2, .on_press = [&](ui::Button& b) {
                   kind_seen = s.screen_kind;
                   b.window().post(M::kEnd);
                 }});
  mem.push_key(ui::kKeyDown);  // on a button screen: within the group, to B
  mem.push_key('-');           // presses B with step code -1
  run_screen(kit, *w, s, kKindButtons, [&] { ++measured; });
  EXPECT_EQ(kind_seen, kKindButtons);
  EXPECT_EQ(s.screen_kind, kKindNone);
  EXPECT_EQ(s.step_code, -1);
  EXPECT_EQ(s.screen_number, kScreenHistorical);
  EXPECT_EQ(measured, 0);
}

}  // namespace
}  // namespace zeb
