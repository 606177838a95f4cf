// emscripten's libc++ (clang 14) reads and writes integers with std::from_chars/to_chars but not
// floating-point numbers; this gives it the float and double forms. Reading keeps the standard's
// rules (no leading space or '+', decimal or exponent notation, "inf" and "nan", ERANGE out of
// range) through strtod on a copy; writing gives the shortest text that reads back as the same
// value, through snprintf. Included before everything in the browser build only.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result __outpost_from_chars_fp(const char* first, const char* last, double& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // strtod would also take space, '+' and hexadecimal; the general format takes none of them.
  if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' ||
      (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
    return {first, errc::invalid_argument};
  std::string copy(first, last);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  if (errno == ERANGE && (v == HUGE_VAL || v == -HUGE_VAL)) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return __outpost_from_chars_fp(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  double d = 0;
  auto r = __outpost_from_chars_fp(first, last, d);
  if (r.ec != errc{}) return r;
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return {r.ptr, errc::result_out_of_range};
  value = static_cast<float>(d);
  return r;
}

template <class T>
inline to_chars_result __outpost_to_chars_fp(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  for (int precision = 1; precision <= 17; ++precision) {
    n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buf, nullptr)) == value || value != value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) { return __outpost_to_chars_fp(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return __outpost_to_chars_fp(first, last, value); }

}  // namespace std
