// The page program's JavaScript needs: SDL's Web Audio code calls emscripten's
// autoResumeAudioContext and dynCall (emscripten's own SDL port would pull them in; the SDL
// built from source does not).
mergeInto(LibraryManager.library, {
  outpost_page_library__deps: ['$autoResumeAudioContext', '$dynCall'],
  outpost_page_library: function () {},
});
