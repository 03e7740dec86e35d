#include <cstdio>

int main() {
  std::puts("updater: not built yet");
  return 0;
}
