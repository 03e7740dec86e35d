#include "core/ui/backend.h"

namespace zeb::ui {

void MemoryBackend::present(const CellGrid& screen, const CursorState& cursor) {
  screen_ = screen;
  cursor_ = cursor;
}

std::optional<Event> MemoryBackend::next_event(int timeout_ms) {
  if (!script_.empty()) {
    if (before_event_) before_event_(*this);
    Event e = script_.front();
    script_.pop_front();
    return e;
  }
  // Nothing will ever come: a waiting read learns so at once, a read with a
  // timeout simply times out (without waiting for it).
  if (timeout_ms < 0) return Event{EventKind::kNoInput};
  return std::nullopt;
}

void MemoryBackend::pause(int) {}

void MemoryBackend::push_text(std::string_view text) {
  for (char c : text) push_key(static_cast<unsigned char>(c));
}

}  // namespace zeb::ui
