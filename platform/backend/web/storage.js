// The player's data folder (BrowserStorage.h's kDataDir) lives in IndexedDB: mounted and read back
// before main runs, so the game starts from the progress it saved last time.
Module.hfStorage = {running: false, again: false, copies: 0, error: null, waiting: []};
// Resolves once every copy asked for so far has finished.
Module.hfStorageIdle = () => Module.hfStorage.running ? new Promise(resolve => Module.hfStorage.waiting.push(resolve)) : Promise.resolve();
Module.preRun = [].concat(Module.preRun || [], () => {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('hf-storage');
  FS.syncfs(true, error => {
    if (error) err('storage: the saved game could not be read from the browser storage (' + error + '); starting without it');
    removeRunDependency('hf-storage');
  });
});
