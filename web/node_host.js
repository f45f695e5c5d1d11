// Under Node (the headless demo and replays run there), the host's files are reachable
// inside the game's file system at /host: `node zorvo.js --headless --replay /host/$PWD/run.zrrun`.
// A page never runs this (it has a window).
if (typeof process === 'object' && typeof window === 'undefined') {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
  });
}
