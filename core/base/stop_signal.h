// Ctrl-C (SIGINT), a terminal that closes (SIGHUP) and SIGTERM: caught, so
// that a run ends at the next point that can end it cleanly (the text-window
// kit checks between events and after pauses) instead of wherever the
// signal struck. The handler only notes the signal.
#pragma once

namespace zeb {

// Installs the handlers (before the terminal is set up, so that the
// terminal library leaves these signals to the program).
void catch_stop_signals();

// The stop signal caught, 0 while none was.
int stop_signal();

// "SIGINT", "SIGHUP", "SIGTERM".
const char* stop_signal_name(int signal);

// The exit status shells expect after a signal: 128 + its number.
inline int stop_exit_code(int signal) { return 128 + signal; }

}  // namespace zeb
