// outpost: the game's one program. Plays headless (fixed frame time) or in a window, checks
// scene files, and reads or writes the stored settings.
#include "app/Runner.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  // What nothing below caught (memory exhausted, a library's own error) is one line and a failed
  // run, not an abort with a core dump.
  try {
    return outpost::app::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "outpost: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "outpost: unknown error\n");
  }
  return 1;
}
