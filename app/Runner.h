#pragma once

namespace outpost::app {

// Parses the command line and runs what it asks; returns the process exit status.
int run(int argc, char** argv);

}  // namespace outpost::app
