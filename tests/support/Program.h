// Runs the outpost program from a test and collects what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct Result {
  int status;          // exit status, -1 if it did not exit normally
  std::string output;  // standard output and standard error
};

// `env` (variable settings such as "A=1 B=2") goes before the program. `streams` says which of
// its outputs are collected (by default both; " 2>&1 >/dev/null" takes standard error alone).
inline Result run(const std::string& args, const std::string& env = "", const char* streams = " 2>&1") {
  const std::string cmd = env + (env.empty() ? "" : " ") + OUTPOST_BINARY + " " + args + streams;
  Result r{-1, ""};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace testing_support
