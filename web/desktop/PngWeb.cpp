// The browser build writes no PNG files of its own: the browser takes the page's screenshots
// (the tests use chromium's), and the page's file system would keep them nowhere a person sees.
#include "app/desktop/Png.h"

namespace outpost::desktop {

std::vector<std::uint8_t> encodePng(int, int, int, std::span<const std::uint8_t>) { return {}; }

std::string writePng(const std::string& path, int, int, int, std::span<const std::uint8_t>) {
  return "the browser build writes no screenshot files (" + path + "); take the browser's own";
}

}  // namespace outpost::desktop
