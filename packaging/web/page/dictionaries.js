'use strict';
// The project page's dictionaries: those kept in the browser's storage for this page, where
// the programs keep their data folder (packaging/web/storage.js: emscripten's IDBFS, one
// record a file, keyed by its path). Import writes .vcb files from the computer into it,
// export downloads one as it is kept, byte for byte. Whether a file is a dictionary, and
// whether its name is one, the programs' own rules say (memorka-check.js).
(function () {
  var FOLDER = '/memorka';
  var DICTIONARIES = FOLDER + '/slovnik';
  var STORE = 'FILE_DATA';
  var VERSION = 21; // IDBFS's
  var FILE_MODE = 33206; // a regular file, rw-rw-rw-, as the programs' files are
  var FOLDER_MODE = 16895; // a folder, rwxrwxrwx

  function message(text, error) {
    var p = document.createElement('p');
    p.textContent = text;
    if (error) p.className = 'error';
    document.getElementById('messages').appendChild(p);
  }

  function openStorage() {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(FOLDER, VERSION);
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE) : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp'))
          store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  function done(transaction) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(); };
      transaction.onabort = transaction.onerror = function () { reject(transaction.error); };
    });
  }

  // The names of the kept dictionaries, in order.
  function names(db) {
    var transaction = db.transaction([STORE], 'readonly');
    var request = transaction.objectStore(STORE).getAllKeys();
    return done(transaction).then(function () {
      return request.result.filter(function (key) {
        return key.indexOf(DICTIONARIES + '/') === 0 && /\.vcb$/.test(key) &&
          key.indexOf('/', DICTIONARIES.length + 1) < 0;
      }).map(function (key) {
        return key.substring(DICTIONARIES.length + 1, key.length - 4);
      }).sort(function (a, b) { return a.localeCompare(b, 'cs'); });
    });
  }

  function read(db, name) {
    var transaction = db.transaction([STORE], 'readonly');
    var request = transaction.objectStore(STORE).get(DICTIONARIES + '/' + name + '.vcb');
    return done(transaction).then(function () { return request.result; });
  }

  // Writes the dictionary and the folders above it in one transaction: all or nothing. The
  // records are as the programs write them; the time stamp takes the form of those kept.
  function write(db, name, bytes, like) {
    var now = new Date();
    var stamp = like && typeof like.timestamp === 'number' ? now.getTime() : now;
    var transaction = db.transaction([STORE], 'readwrite');
    var store = transaction.objectStore(STORE);
    store.put({ timestamp: stamp, mode: FOLDER_MODE }, DICTIONARIES);
    store.put({ timestamp: stamp, mode: FILE_MODE, contents: bytes },
              DICTIONARIES + '/' + name + '.vcb');
    return done(transaction);
  }

  function download(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name + '.vcb';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  function show(db) {
    return names(db).then(function (list) {
      var ul = document.getElementById('dictionaries');
      ul.textContent = '';
      document.getElementById('none').hidden = list.length > 0;
      list.forEach(function (name) {
        var li = document.createElement('li');
        li.appendChild(document.createTextNode(name + ' '));
        var button = document.createElement('button');
        button.textContent = 'Stáhnout';
        button.setAttribute('aria-label', 'Stáhnout slovník ' + name);
        button.onclick = function () {
          read(db, name).then(function (entry) {
            if (entry && entry.contents) download(name, entry.contents);
          });
        };
        li.appendChild(button);
        ul.appendChild(li);
      });
    });
  }

  // The programs' checker, loaded when a file is first imported.
  var checker = null;
  function check() {
    if (!checker) {
      checker = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'memorka-check.js';
        script.onload = function () {
          Memorka.factory('memorka-check')({ noInitialRun: true }).then(function (module) {
            resolve(module);
          }, reject);
        };
        script.onerror = reject;
        document.head.appendChild(script);
      });
    }
    return checker;
  }

  function importFiles(db, files) {
    var chain = Promise.resolve();
    Array.prototype.forEach.call(files, function (file) {
      chain = chain.then(function () {
        var name = file.name.replace(/\.vcb$/i, '');
        return Promise.all([file.arrayBuffer(), check()]).then(function (got) {
          var bytes = new Uint8Array(got[0]);
          var refusal = got[1].memorkaCheck(name, bytes);
          if (refusal) {
            message(file.name + ': ' + refusal, true);
            return;
          }
          return read(db, name).then(function (old) {
            if (old && !confirm('Slovník „' + name + '“ už je uložen. Nahradit ho?')) {
              message(file.name + ': nenahrán, slovník „' + name + '“ zůstal, jak byl.');
              return;
            }
            return names(db).then(function (list) {
              var like = null;
              return (list.length ? read(db, list[0]) : Promise.resolve(null)).then(function (entry) {
                like = entry;
                return write(db, name, bytes, like);
              });
            }).then(function () {
              message(file.name + ': nahrán jako slovník „' + name + '“.');
            });
          });
        }).catch(function (error) {
          message(file.name + ': nelze nahrát (' + error + ').', true);
        });
      });
    });
    return chain.then(function () { return show(db); });
  }

  openStorage().then(function (db) {
    show(db);
    var input = document.getElementById('import');
    input.addEventListener('change', function () {
      importFiles(db, input.files).then(function () { input.value = ''; });
    });
    var drop = document.getElementById('drop');
    drop.addEventListener('dragover', function (event) {
      event.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', function () { drop.classList.remove('over'); });
    drop.addEventListener('drop', function (event) {
      event.preventDefault();
      drop.classList.remove('over');
      importFiles(db, event.dataTransfer.files);
    });
    // Another tab may have saved meanwhile.
    document.addEventListener('visibilitychange', function () {
      if (!document.hidden) show(db);
    });
  }).catch(function (error) {
    message('Tento prohlížeč stránce nedovoluje ukládat slovníky (' + error + ').', true);
  });

  Memorka.keepStorage().then(function (kept) {
    document.getElementById('persistence').textContent = kept
      ? 'Prohlížeč slíbil slovníky uchovat, i když bude mít málo místa.'
      : 'Prohlížeč může slovníky smazat, bude-li mít málo místa: stáhněte si je pro jistotu.';
  });
  Memorka.watchForUpdates();
})();
