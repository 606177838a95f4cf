// outpost: the game's one program. Plays headless (fixed frame time) or in a window, checks
// scene files, and reads or writes the stored settings.
#include "app/Runner.h"

int main(int argc, char** argv) { return outpost::app::main(argc, argv); }
