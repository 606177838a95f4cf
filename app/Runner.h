#pragma once

namespace outpost::app {

// Parses the command line and runs what it asks; returns the process exit status.
int main(int argc, char** argv);

}  // namespace outpost::app
