// The browser has no fontconfig: the build packs the font that fontconfig found for the game's
// Chinese texts on the building machine at a fixed place of the page's file system.
#include "app/desktop/FontLookup.h"

#include <filesystem>

#ifndef OUTPOST_WEB_FONT_INDEX
#define OUTPOST_WEB_FONT_INDEX 0
#endif

namespace outpost::desktop {

FontFile findFontFor(const std::string&) {
  constexpr const char* kPacked = "/fonts/chinese";
  std::error_code ec;
  if (!std::filesystem::exists(kPacked, ec)) return {};
  return {kPacked, OUTPOST_WEB_FONT_INDEX};
}

}  // namespace outpost::desktop
