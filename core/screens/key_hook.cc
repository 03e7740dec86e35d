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

// The conditions on the screen state, by the screens they pick out.
enum class When {
  kAlways,
  kForm,          // option lists, data forms, selection windows (kind 6)
  kNotNameEntry,  // anything but the save dialog and the editor's name entries (kind 4)
  kTableDisplay,  // the table display (screen number 3)
  kScrolling,     // the table display and the editor's value windows (kind 1)
  kFocusGroups,   // button screens and the editor's main window (kinds 3 and 5)
  kEnterAccepts,  // the Enter-accepts flag is 1
};

enum class Do {
  kClose,               // close the screen
  kEnterAcceptsCloses,  // Enter with the Enter-accepts flag closes, else hand on
  kStepThenEnter,       // step code = arg, the key becomes Enter, go on
  kStepClose,           // step code = arg, close
  kPost,                // post message `message`
  kRewrite,             // the key becomes arg, go on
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
constexpr std::array<Rule, 28> kRules = {{
    {Match::kRightMouse, 0, When::kAlways, Do::kClose, 0, kNone},
    {Match::kNotKey, 0, When::kAlways, Do::kEnterAcceptsCloses, 0, kNone},
    {Match::kEsc, 0, When::kAlways, Do::kStepClose, kStepClosed, kNone},
    {Match::kAnyKey, 0, When::kForm, Do::kEnterAcceptsCloses, 0, kNone},
    {Match::kEnterOrPlus, 0, When::kNotNameEntry, Do::kStepThenEnter, kStepNext, kNone},
    {Match::kKey, '-', When::kNotNameEntry, Do::kStepThenEnter, kStepPrevious, kNone},
    // The ending carries F1 as its closing key.
    {Match::kKey, ui::kKeyF1, When::kTableDisplay, Do::kClose, 0, kNone},
    {Match::kKey, ui::kKeyPgUp, When::kTableDisplay, Do::kPost, 0, WindowMessage::kPageUp},
    {Match::kKey, ui::kKeyPgUp, When::kScrolling, Do::kPost, 0, WindowMessage::kPageDown},
    {Match::kKey, ui::kKeyPgDn, When::kTableDisplay, Do::kPost, 0, WindowMessage::kPageDown},
    {Match::kKey, ui::kKeyPgDn, When::kScrolling, Do::kPost, 0, WindowMessage::kPageUp},
    {Match::kKey, ui::kKeyUp, When::kTableDisplay, Do::kPost, 0, WindowMessage::kLineUp},
    {Match::kKey, ui::kKeyUp, When::kScrolling, Do::kPost, 0, WindowMessage::kLineDown},
    {Match::kKey, ui::kKeyDown, When::kTableDisplay, Do::kPost, 0, WindowMessage::kLineDown},
    {Match::kKey, ui::kKeyDown, When::kScrolling, Do::kPost, 0, WindowMessage::kLineUp},
    {Match::kKey, ui::kKeyLeft, When::kScrolling, Do::kPost, 0, WindowMessage::kColumnLeft},
    {Match::kKey, ui::kKeyLeft, When::kFocusGroups, Do::kRewrite, ui::kKeyShiftTab, kNone},
    {Match::kKey, ui::kKeyLeft, When::kAlways, Do::kRewrite, ui::kKeyUp, kNone},
    {Match::kKey, ui::kKeyRight, When::kScrolling, Do::kPost, 0, WindowMessage::kColumnRight},
    {Match::kKey, ui::kKeyRight, When::kFocusGroups, Do::kRewrite, ui::kKeyTab, kNone},
    {Match::kKey, ui::kKeyRight, When::kAlways, Do::kRewrite, ui::kKeyDown, kNone},
    {Match::kKey, ui::kKeyTab, When::kTableDisplay, Do::kStepClose, kStepTab, kNone},
    {Match::kKey, ui::kKeyShiftTab, When::kTableDisplay, Do::kStepClose, kStepShiftTab, kNone},
    {Match::kKey, ui::kKeyHome, When::kTableDisplay, Do::kPost, 0, WindowMessage::kTop},
    {Match::kKey, ui::kKeyEnd, When::kTableDisplay, Do::kPost, 0, WindowMessage::kBottom},
    {Match::kAnyButF5, 0, When::kTableDisplay, Do::kPost, 0, WindowMessage::kLineUp},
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
    case When::kForm: return s.screen_kind == ScreenKind::kForm;
    case When::kNotNameEntry: return s.screen_kind != ScreenKind::kNameEntry;
    // This tests the screen number, while kScrolling tests the screen kind. Where both hold, the
    // table display's rule wins by standing first: PgUp posts kPageUp there, but kPageDown on
    // other screens of kind kTable.
    case When::kTableDisplay: return s.screen_number == ScreenNumber::kTableDisplay;
    case When::kScrolling: return s.screen_kind == ScreenKind::kTable;
    case When::kFocusGroups:
      return s.screen_kind == ScreenKind::kEditorMain || s.screen_kind == ScreenKind::kButtons;
    case When::kEnterAccepts: return s.enter_accepts == 1;
  }
  return false;
}

class WindowActions : public HookActions {
 public:
  WindowActions(ui::Window& w, const std::function<void()>& measure) : w_(w), measure_(measure) {}
  void post(WindowMessage m) override { w_.post(m); }
  void set_step(int step) override { w_.set_event_step(step); }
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
  bool on_blank_list_line() const override {
    const auto* list = dynamic_cast<const ui::ListBox*>(w_.focused());
    return list && !list->selected_holds_text();
  }

 private:
  ui::Window& w_;
  const std::function<void()>& measure_;
};

}  // namespace

void close_screen(ScreenState& state, HookActions& actions) {
  state.screen_number = ScreenNumber::kStartup;
  actions.measure_memory();
  if (state.screen_kind == ScreenKind::kSelectionList || state.screen_kind == ScreenKind::kEditorMain) {
    actions.commit_list();
  }
  if (state.screen_kind != ScreenKind::kNone) actions.post(WindowMessage::kAccept);
  actions.post(WindowMessage::kEnd);
}

HookResult apply_key_hook(ScreenState& state, Event& event, HookActions& actions) {
  for (const Rule& rule : kRules) {
    if (!matches(rule.match, rule.key, event) || !holds(rule.when, state)) continue;
    switch (rule.action) {
      case Do::kClose:
        // Enter on a list's blank line chooses nothing, so it closes nothing.
        if (event.is_key(ui::kKeyEnter) && actions.on_blank_list_line()) return HookResult::kConsumed;
        close_screen(state, actions);
        return HookResult::kConsumed;
      case Do::kEnterAcceptsCloses:
        if (event.is_key(ui::kKeyEnter) && state.enter_accepts == 1) {
          if (actions.on_blank_list_line()) return HookResult::kConsumed;
          close_screen(state, actions);
          return HookResult::kConsumed;
        }
        return HookResult::kHandOn;
      case Do::kStepThenEnter:
        actions.set_step(rule.arg);
        event.key = ui::kKeyEnter;
        continue;
      case Do::kStepClose:
        actions.set_step(rule.arg);
        close_screen(state, actions);
        return HookResult::kConsumed;
      case Do::kPost: actions.post(rule.message); return HookResult::kConsumed;
      case Do::kRewrite: event.key = rule.arg; continue;
      case Do::kHandOn: return HookResult::kHandOn;
    }
  }
  return HookResult::kHandOn;
}

// The hook keeps a reference to `state`, which must live as long as the hook is in use; the
// measuring function is moved into the hook.
ui::KeyHook make_key_hook(ScreenState& state, std::function<void()> measure_memory) {
  return [&state, measure = std::move(measure_memory)](Event& event, ui::Window& window) {
    WindowActions actions(window, measure);
    return apply_key_hook(state, event, actions);
  };
}

ui::Ending run_screen(ui::Kit& kit, ui::Window& window, ScreenState& state, ScreenKind kind,
                      std::function<void()> measure_memory) {
  const ScreenState before = state;
  state.screen_kind = kind;
  if (!window.focused()) window.focus_first();
  kit.set_key_hook(make_key_hook(state, std::move(measure_memory)));
  const ui::Ending ending = kit.run(window);
  state = before;
  return ending;
}

}  // namespace zeb
