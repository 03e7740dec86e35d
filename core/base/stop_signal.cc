#include "core/base/stop_signal.h"

#include <signal.h>

#include <initializer_list>

namespace zeb {
namespace {

volatile sig_atomic_t g_stop_signal = 0;

void note_signal(int signal) {
  if (g_stop_signal == 0) g_stop_signal = signal;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read waiting for a key returns, and the kit looks.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGHUP, SIGTERM}) sigaction(signal, &action, nullptr);
}

int stop_signal() { return g_stop_signal; }

const char* stop_signal_name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGTERM: return "SIGTERM";
  }
  return "a signal";
}

}  // namespace zeb
