// How a window's event loop ended: the command of the button or list that
// ended it, or the key (or the right mouse button) with which the key hook
// closed it, and the step the key hook gave the event that ended it. Kit::run
// returns it; it is the one way a screen learns how it was left.
//
// Commands are each screen's own enum; a control carries its command as a
// `Command`, which takes any enum value (or a plain number):
//
//   enum class DateCommand { kIncrease = 1, kDecrease = 2, kContinue = 3 };
//   w->add_button({.label = " CONTINUE ", .command = DateCommand::kContinue, .ends = true});
//   ui::Ending how = kit.run(*w);
//   if (how.is(DateCommand::kContinue)) ...
#pragma once

#include <type_traits>

#include "core/ui/event.h"

namespace zeb::ui {

// A command number carried by a control; 0 is none.
class Command {
 public:
  constexpr Command() = default;
  constexpr Command(int value) : value_(value) {}  // NOLINT: plain numbers convert
  template <class E>
  requires std::is_enum_v<E>
  constexpr Command(E value) : value_(static_cast<int>(value)) {}  // NOLINT: so do enums

  constexpr int value() const { return value_; }
  template <class E>
  constexpr E as() const {
    return static_cast<E>(value_);
  }
  friend constexpr bool operator==(Command, Command) = default;

 private:
  int value_ = 0;
};

class Ending {
 public:
  enum class By {
    kCommand,  // a control ended the window with its command
    kKey,      // a key closed it (Esc, or another closing key of the key hook)
    kMouse,    // a mouse button closed it
  };

  constexpr Ending() = default;
  static constexpr Ending with_command(Command command) { return {By::kCommand, command, 0}; }
  static constexpr Ending with_key(int key) { return {By::kKey, Command(), key}; }
  static constexpr Ending with_mouse() { return {By::kMouse, Command(), 0}; }
  // The ending an end event posted while `event` is handled stands for.
  static constexpr Ending of(const Event& event) {
    return event.kind == EventKind::kKey ? with_key(event.key) : with_mouse();
  }

  constexpr By by() const { return by_; }
  // True when a key or the mouse closed the window rather than a command:
  // Esc, the right mouse button, or another closing key of the key hook
  // (F1, Tab and Shift-Tab in the table display, Enter where the
  // Enter-accepts flag lets it end a form).
  constexpr bool closed() const { return by_ != By::kCommand; }
  // Closed by Esc or the mouse: the user turned the window down.
  constexpr bool cancelled() const { return by_ == By::kMouse || (by_ == By::kKey && key_ == kKeyEsc); }
  // The command (none unless a control ended the window).
  constexpr Command command() const { return command_; }
  // The closing key (0 unless a key closed the window).
  constexpr int key() const { return key_; }
  // The step the key hook gave the event that ended the window ("+" and
  // Enter next, "-" previous, Tab and Shift-Tab in the table display; the
  // program's step codes), 0 when it gave none.
  constexpr int step() const { return step_; }
  constexpr Ending with_step(int step) const {
    Ending e = *this;
    e.step_ = step;
    return e;
  }
  constexpr bool is(Command command) const { return by_ == By::kCommand && command_ == command; }
  friend constexpr bool operator==(const Ending&, const Ending&) = default;

 private:
  constexpr Ending(By by, Command command, int key) : by_(by), command_(command), key_(key) {}

  By by_ = By::kKey;
  Command command_;
  int key_ = 0;
  int step_ = 0;
};

}  // namespace zeb::ui
