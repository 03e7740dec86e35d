#include <cstdio>

int main() {
  std::puts("analyzer: not built yet");
  return 0;
}
