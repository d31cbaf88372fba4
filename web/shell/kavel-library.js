// JavaScript the program links (emcc --js-library): SDL's audio calls emscripten's
// autoResumeAudioContext and dynCall, which emscripten 3.1.6 does not link in by itself; the
// front end calls kavel_link_audio_helpers once so that they come along.
mergeInto(LibraryManager.library, {
  kavel_link_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  kavel_link_audio_helpers: function () {},
});
