// A --pre-js of the node build of greenhold-play. Emscripten's NODERAWFS
// takes standard input, output and error for terminals whatever they are;
// this tells the program the truth before main runs, so that isatty() is
// false for a pipe or a file, as it is for the native build.
Module['onRuntimeInitialized'] = function () {
  var tty = require('tty');
  for (var fd = 0; fd < 3; fd++) {
    FS.streams[fd].tty = tty.isatty(fd);
  }
};
