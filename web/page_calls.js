// The engine's calls into the page (a --js-library of the WebAssembly
// build): each hands the page a copy of the bytes it was given. The page
// sets Module.onSay and Module.onReport before it makes a game.
mergeInto(LibraryManager.library, {
  greenhold_page_say: function (text, length) {
    Module['onSay'](HEAPU8.slice(text, text + length));
  },
  greenhold_page_report: function (line, length, duringLoad, progress) {
    Module['onReport'](HEAPU8.slice(line, line + length), duringLoad !== 0, progress !== 0);
  },
});
