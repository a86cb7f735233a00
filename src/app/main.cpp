#include <cstdio>

int main() {
  std::puts("Noxa is built. Its window arrives with the application shell; nothing to show yet.");
  return 0;
}
