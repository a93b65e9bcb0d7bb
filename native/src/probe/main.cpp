// varn-probe: headless developer tool over the platform-free layers (never shipped).
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: varn-probe COMMAND ...\n");
    return 2;
  }
  std::fprintf(stderr, "varn-probe: unknown command %s\n", argv[1]);
  return 2;
}
