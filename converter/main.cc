#include <cstdio>

int main() {
  std::puts("converter: not built yet");
  return 0;
}
