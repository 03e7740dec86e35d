#include "core/screens/key_hook.h"

#include <array>

#include "core/ui/controls.h"
#include "core/ui/window.h"

namespace zeb {
namespace {

using ui::Event;
using ui::EventKind;
using ui::HookResult;
using ui::WindowMessage;

enum class Match {
  kRightMouse,   // right mouse button
  kNotKey,       // any other event that is not a key
  kEsc,          // Esc with any modifier word
  kAnyKey,       // any key
  kKey,          // the key `key` with modifier word 0
  kEnterOrPlus,  // Enter or "+"
  kAnyButF5,     // any key but F5
};

enum class When { kAlways, kKind6, kKindNot4, kNumber3, kKind1, kKind3or5, kEnterAccepts };

enum class Do {
  kClose,                // close the screen
  kEnterAcceptsCloses,   // Enter with the Enter-accepts flag closes, else hand on
  kStepThenEnter,        // step code = arg, the key becomes Enter, go on
  kClosingKeyClose,      // closing key = arg, close
  kStepClose,            // step code = arg, close
  kPost,                 // post message `message`
  kRewrite,              // the key becomes arg, go on
  kHandOn,
};

struct Rule {
  Match match;
  int key;
  When when;
  Do action;
  int arg;
  WindowMessage message;
};

constexpr WindowMessage kNone = WindowMessage::kEnd;  // unused message slot

// First match decides, except that the rewriting rules go on down the list.
constexpr std::array<Rule, 26> kRules = {{
    {Match::kRightMouse, 0, When::kAlways, Do::kClose, 0, kNone},
    {Match::kNotKey, 0, When::kAlways, Do::kEnterAcceptsCloses, 0, kNone},
    {Match::kEsc, 0, When::kAlways, Do::kStepClose, kStepClosed, kNone},
    {Match::kAnyKey, 0, When::kKind6, Do::kEnterAcceptsCloses, 0, kNone},
    {Match::kEnterOrPlus, 0, When::kKindNot4, Do::kStepThenEnter, kStepNext, kNone},
    {Match::kKey, '-', When::kKindNot4, Do::kStepThenEnter, kStepPrevious, kNone},
    {Match::kKey, ui::kKeyF1, When::kNumber3, Do::kClosingKeyClose, ui::kKeyF1, kNone},
    {Match::kKey, ui::kKeyPgUp, When::kNumber3, Do::kPost, 0, WindowMessage::kPageUp},
    {Match::kKey, ui::kKeyPgUp, When::kKind1, Do::kPost, 0, WindowMessage::kPageDown},
    {Match::kKey, ui::kKeyPgDn, When::kNumber3, Do::kPost, 0, WindowMessage::kPageDown},
    {Match::kKey, ui::kKeyPgDn, When::kKind1, Do::kPost, 0, WindowMessage::kPageUp},
    {Match::kKey, ui::kKeyUp, When::kNumber3, Do::kPost, 0, WindowMessage::kLineUp},
    {Match::kKey, ui::kKeyUp, When::kKind1, Do::kPost, 0, WindowMessage::kLineDown},
    {Match::kKey, ui::kKeyDown, When::kNumber3, Do::kPost, 0, WindowMessage::kLineDown},
    {Match::kKey, ui::kKeyDown, When::kKind1, Do::kPost, 0, WindowMessage::kLineUp},
    {Match::kKey, ui::kKeyLeft, When::kKind1, Do::kPost, 0, WindowMessage::kColumnLeft},
    {Match::kKey, ui::kKeyLeft, When::kKind3or5, Do::kRewrite, ui::kKeyShiftTab, kNone},
    {Match::kKey, ui::kKeyLeft, When::kAlways, Do::kRewrite, ui::kKeyUp, kNone},
    {Match::kKey, ui::kKeyRight, When::kKind1, Do::kPost, 0, WindowMessage::kColumnRight},
    {Match::kKey, ui::kKeyRight, When::kKind3or5, Do::kRewrite, ui::kKeyTab, kNone},
    {Match::kKey, ui::kKeyRight, When::kAlways, Do::kRewrite, ui::kKeyDown, kNone},
    {Match::kKey, ui::kKeyTab, When::kNumber3, Do::kStepClose, kStepTab, kNone},
    {Match::kKey, ui::kKeyShiftTab, When::kNumber3, Do::kStepClose, kStepShiftTab, kNone},
    {Match::kAnyButF5, 0, When::kNumber3, Do::kPost, 0, WindowMessage::kLineUp},
    {Match::kKey, ui::kKeyEnter, When::kEnterAccepts, Do::kClose, 0, kNone},
    {Match::kAnyKey, 0, When::kAlways, Do::kHandOn, 0, kNone},
}};

bool matches(Match m, int key, const Event& e) {
  bool is_key = e.kind == EventKind::kKey;
  bool plain = is_key && e.modifiers == 0;
  switch (m) {
    case Match::kRightMouse: return e.kind == EventKind::kMouseRight;
    case Match::kNotKey: return !is_key;
    case Match::kEsc: return is_key && e.key == ui::kKeyEsc;
    case Match::kAnyKey: return is_key;
    case Match::kKey: return plain && e.key == key;
    case Match::kEnterOrPlus: return plain && (e.key == ui::kKeyEnter || e.key == '+');
    case Match::kAnyButF5: return is_key && !(plain && e.key == ui::kKeyF5);
  }
  return false;
}

bool holds(When w, const ScreenState& s) {
  switch (w) {
    case When::kAlways: return true;
    case When::kKind6: return s.screen_kind == kKindForm;
    case When::kKindNot4: return s.screen_kind != kKindNameEntry;
    case When::kNumber3: return s.screen_number == kScreenTableDisplay;
    case When::kKind1: return s.screen_kind == kKindTable;
    case When::kKind3or5: return s.screen_kind == kKindEditorMain || s.screen_kind == kKindButtons;
    case When::kEnterAccepts: return s.enter_accepts == 1;
  }
  return false;
}

class WindowActions : public HookActions {
 public:
  WindowActions(ui::Window& w, const std::function<void()>& measure) : w_(w), measure_(measure) {}
  void post(WindowMessage m) override { w_.post(m); }
  void commit_list() override {
    for (const auto& c : w_.controls()) {
      if (auto* list = dynamic_cast<ui::ListBox*>(c.get())) {
        list->commit();
        return;
      }
    }
  }
  void measure_memory() override {
    if (measure_) measure_();
  }

 private:
  ui::Window& w_;
  const std::function<void()>& measure_;
};

}  // namespace

void close_screen(ScreenState& state, HookActions& actions) {
  state.screen_number = kScreenStartup;
  actions.measure_memory();
  if (state.screen_kind == kKindSelectionList || state.screen_kind == kKindEditorMain) {
    actions.commit_list();
  }
  if (state.screen_kind > kKindNone) actions.post(WindowMessage::kAccept);
  actions.post(WindowMessage::kEnd);
}

HookResult apply_key_hook(ScreenState& state, Event& event, HookActions& actions) {
  for (const Rule& rule : kRules) {
    if (!matches(rule.match, rule.key, event) || !holds(rule.when, state)) continue;
    switch (rule.action) {
      case Do::kClose:
        close_screen(state, actions);
        return HookResult::kConsumed;
      case Do::kEnterAcceptsCloses:
        if (event.is_key(ui::kKeyEnter) && state.enter_accepts == 1) {
          close_screen(state, actions);
          return HookResult::kConsumed;
        }
        return HookResult::kHandOn;
      case Do::kStepThenEnter:
        state.step_code = rule.arg;
        event.key = ui::kKeyEnter;
        continue;
      case Do::kClosingKeyClose:
        state.closing_key = rule.arg;
        close_screen(state, actions);
        return HookResult::kConsumed;
      case Do::kStepClose:
        state.step_code = rule.arg;
        close_screen(state, actions);
        return HookResult::kConsumed;
      case Do::kPost:
        actions.post(rule.message);
        return HookResult::kConsumed;
      case Do::kRewrite:
        event.key = rule.arg;
        continue;
      case Do::kHandOn:
        return HookResult::kHandOn;
    }
  }
  return HookResult::kHandOn;
}

ui::KeyHook make_key_hook(ScreenState& state, std::function<void()> measure_memory) {
  return [&state, measure = std::move(measure_memory)](Event& event, ui::Window& window) {
    WindowActions actions(window, measure);
    return apply_key_hook(state, event, actions);
  };
}

void run_screen(ui::Kit& kit, ui::Window& window, ScreenState& state, int screen_kind,
                std::function<void()> measure_memory) {
  state.screen_kind = screen_kind;
  if (!window.focused()) window.focus_first();
  kit.set_key_hook(make_key_hook(state, std::move(measure_memory)));
  kit.run(window);
  state.screen_kind = kKindNone;
}

}  // namespace zeb
