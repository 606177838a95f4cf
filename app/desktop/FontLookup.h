// Finds a font on this machine that shows the game's Chinese texts, through fontconfig, so that
// any installed CJK font serves (WenQuanYi, Noto CJK, ...), wherever the distribution keeps it.
#pragma once

#include <string>

namespace outpost::desktop {

struct FontFile {
  std::string path;  // "" when no installed font covers the text
  int index = 0;     // the face within a font collection (.ttc)
};

// The font fontconfig prefers for Simplified Chinese among those that have every character of
// `utf8` and that the GUI's TrueType reader can open.
[[nodiscard]] FontFile findFontFor(const std::string& utf8);

}  // namespace outpost::desktop
