// Linked into each program (--pre-js): the data folder /memorka lives in the browser's
// IndexedDB (emscripten's IDBFS). It is read in before main() runs, and each file that a
// program saves is written back on its own (Module.memorkaKeep), whole, in one transaction:
// of two tabs that save one dictionary the last save is kept, never a mixture, and a tab
// never removes what another one saved (as a full sync of its own folder would).
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  var folder = '/memorka';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('memorka-storage');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (some private windows) the folder is kept in memory only.
    if (error) err('memorka: the browser keeps no files: ' + error);
    removeRunDependency('memorka-storage');
  });
});

// Writes the files at `paths`, with the folders above them up to the data folder, into the
// browser's storage; done(error) follows, error null once they are kept.
Module['memorkaKeep'] = function (paths, done) {
  var folder = '/memorka';
  var all = [];
  paths.forEach(function (path) {
    for (var at = path; at.length > folder.length && at.indexOf(folder + '/') === 0;
         at = at.substring(0, at.lastIndexOf('/'))) {
      if (all.indexOf(at) < 0) all.unshift(at);
    }
  });
  var entries = [];
  for (var i = 0; i < all.length; ++i) {
    var failure = null;
    IDBFS.loadLocalEntry(all[i], function (error, entry) {
      failure = error;
      entries.push(entry);
    });
    if (failure) return done(failure.name || String(failure));
  }
  IDBFS.getDB(folder, function (error, db) {
    if (error) return done(error.name || String(error));
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return done(e.name || String(e));
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    // A put that fails aborts the whole transaction: nothing of it is kept.
    transaction.oncomplete = function () { done(null); };
    transaction.onabort = function () {
      done((transaction.error && transaction.error.name) || 'AbortError');
    };
    try {
      all.forEach(function (path, index) { store.put(entries[index], path); });
    } catch (e) {
      transaction.abort();
    }
  });
};
