/*
 * Asks fontconfig for installed fonts in order of preference for a text and returns the first that
 * passes a stricter check. The text becomes a character set, which goes both into the search
 * pattern and into the test each candidate has to pass. The fontconfig objects made here sit in
 * owning pointers, so that each early return frees them. An empty path means that nothing suited.
 */
#include "app/desktop/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

namespace outpost::desktop {
namespace {

// The matching fontconfig destroy function is part of the type, so each alias below frees its
// object the right way.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, Deleter<FcCharSet, FcCharSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;

// Decodes one character at a time, n being the bytes it took: a three-byte Chinese character moves
// p on by 3. Malformed or cut-off UTF-8 ends the loop, and the characters before it stay in the
// set.
CharSet charsOf(const std::string& utf8) {
  CharSet set(FcCharSetCreate());
  const auto* p = reinterpret_cast<const FcChar8*>(utf8.data());
  int left = static_cast<int>(utf8.size());
  while (left > 0) {
    FcChar32 c = 0;
    const int n = FcUtf8ToUcs4(p, &c, left);
    if (n <= 0) break;
    FcCharSetAddChar(set.get(), c);
    p += n;
    left -= n;
  }
  return set;
}

// The GUI reads TrueType outlines and OpenType collections; bitmap and Type 1 fonts it cannot.
bool readable(std::string_view file) {
  for (std::string_view ext : {".ttf", ".ttc", ".otf", ".otc", ".TTF", ".TTC", ".OTF"})
    if (file.size() > ext.size() && file.substr(file.size() - ext.size()) == ext) return true;
  return false;
}

}  // namespace

FontFile findFontFor(const std::string& utf8) {
  if (!FcInit()) return {};
  const CharSet wanted = charsOf(utf8);
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must run before the sort: the first applies the user's configuration, the
  // second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // Best first; fontconfig also lists fonts that miss characters, so each is checked.
  const FontSet fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!fonts) return {};
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has) continue;
    if (!readable(reinterpret_cast<const char*>(file)) || !FcCharSetIsSubset(wanted.get(), has)) continue;
    // Stays 0, the first face, when the pattern names no index.
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
  }
  return {};
}

}  // namespace outpost::desktop
