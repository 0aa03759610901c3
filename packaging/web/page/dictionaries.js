'use strict';
// The dictionaries kept in the browser's storage for the pages, where the programs keep their
// data folder (packaging/web/storage.js: emscripten's IDBFS, one record a file, keyed by its
// path). The project page imports files from the computer into it and the dictionaries that
// the site offers beside the pages (slovniky/, listed in slovniky/seznam.txt), and exports
// one as it is kept, byte for byte; a link with ?slovnik=NAME imports the site's dictionary
// NAME (also on the trainer's page, before the trainer starts: Memorka.start). Whether a
// file is a dictionary, and whether its name is one, the programs' own rules say
// (memorka-check.js); what they take but a learner would not expect is taken only when he
// confirms it.
var MemorkaDictionaries = (function () {
  var FOLDER = '/memorka';
  var DICTIONARIES = FOLDER + '/slovnik';
  var STORE = 'FILE_DATA';
  var VERSION = 21; // IDBFS's
  var FILE_MODE = 33206; // a regular file, rw-rw-rw-, as the programs' files are
  var FOLDER_MODE = 16895; // a folder, rwxrwxrwx

  var SITE = 'slovniky/';

  // Where the outcome of an import is told: the project page's list of messages, the
  // trainer page's status line.
  function message(text, error) {
    var messages = document.getElementById('messages');
    if (!messages) {
      var status = document.getElementById('status');
      if (status) {
        status.textContent = text;
        status.dataset.kept = 'yes';
      }
      return;
    }
    var p = document.createElement('p');
    p.textContent = text;
    if (error) p.className = 'error';
    messages.appendChild(p);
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

  // A line of a list of dictionaries: the name and a button that does `action` ("Stáhnout")
  // with it, named for a screen reader with the dictionary's name.
  function entry(name, action, act) {
    var li = document.createElement('li');
    li.appendChild(document.createTextNode(name + ' '));
    var button = document.createElement('button');
    button.textContent = action;
    button.setAttribute('aria-label', action + ' slovník ' + name);
    button.onclick = act;
    li.appendChild(button);
    return li;
  }

  function show(db) {
    return names(db).then(function (list) {
      var ul = document.getElementById('dictionaries');
      ul.textContent = '';
      document.getElementById('none').hidden = list.length > 0;
      list.forEach(function (name) {
        ul.appendChild(entry(name, 'Stáhnout', function () {
          read(db, name).then(function (kept) {
            if (kept && kept.contents) download(name, kept.contents);
          });
        }));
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

  // The dictionary's name in a file's name: the extension a dictionary has, also where a
  // system added ".txt" to it, or a word list's ".txt".
  function nameOf(fileName) {
    return fileName.replace(/(\.vcb)?(\.txt)?$/i, '');
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Takes `bytes` as the dictionary `name` (from `source`, as the learner knows it): refused
  // as the trainer would refuse it, kept once the learner confirms what he would not
  // expect and, where he has a dictionary of that name that differs, that it is replaced.
  // Resolves to true when the dictionary is kept as `bytes` say.
  function take(db, source, name, bytes) {
    return check().then(function (checker) {
      var verdict = JSON.parse(checker.memorkaCheck(name, bytes));
      if (verdict.refusal) {
        message(source + ': ' + verdict.refusal, true);
        return false;
      }
      if (verdict.bytes) bytes = new Uint8Array(verdict.bytes);
      if (verdict.warnings.length &&
          !confirm(source + ': ' + verdict.warnings.join(' ') + ' Přesto ho nahrát?')) {
        message(source + ': nenahrán. ' + verdict.warnings.join(' '), true);
        return false;
      }
      return read(db, name).then(function (old) {
        if (old && sameBytes(old.contents, bytes)) {
          message(source + ': slovník „' + name + '“ už je uložen, jak je.');
          return true;
        }
        if (old && !confirm('Slovník „' + name + '“ už je uložen. Nahradit ho?')) {
          message(source + ': nenahrán, slovník „' + name + '“ zůstal, jak byl.');
          return false;
        }
        return names(db).then(function (list) {
          return list.length ? read(db, list[0]) : null;
        }).then(function (like) {
          return write(db, name, bytes, like);
        }).then(function () {
          message(source + ': nahrán jako slovník „' + name + '“' +
                  (verdict.bytes ? ' (převeden z UTF-8 do Windows-1250).' : '.'));
          return true;
        });
      });
    }).catch(function (error) {
      message(source + ': nelze nahrát (' + error + ').', true);
      return false;
    });
  }

  function importFiles(db, files) {
    var chain = Promise.resolve();
    Array.prototype.forEach.call(files, function (file) {
      chain = chain.then(function () {
        return file.arrayBuffer().then(function (buffer) {
          return take(db, file.name, nameOf(file.name), new Uint8Array(buffer));
        });
      });
    });
    return chain.then(function () { return show(db); });
  }

  // The names of the dictionaries the site offers: the lines of slovniky/seznam.txt (a
  // name a line; empty lines and lines from "#" on left out); none where it has none.
  function siteNames() {
    return fetch(SITE + 'seznam.txt').then(function (response) {
      return response.ok ? response.text() : '';
    }).then(function (text) {
      return text.split(/\r?\n/).map(function (line) {
        return line.replace(/#.*/, '').trim();
      }).filter(function (line) { return line; });
    }).catch(function () { return []; });
  }

  // Imports the site's dictionary `name`; resolves to true when it is kept.
  function takeFromSite(db, name) {
    var source = 'Slovník „' + name + '“ této stránky';
    if (/[\/\\]/.test(name) || name === '.' || name === '..') {
      message(source + ': Název slovníku nesmí obsahovat znak „/“.', true);
      return Promise.resolve(false);
    }
    return fetch(SITE + encodeURIComponent(name) + '.vcb').then(function (response) {
      if (!response.ok) {
        message(source + ': na stránce není (' + response.status + ').', true);
        return false;
      }
      return response.arrayBuffer().then(function (buffer) {
        return take(db, source, name, new Uint8Array(buffer));
      });
    }, function (error) {
      message(source + ': nelze stáhnout (' + error + ').', true);
      return false;
    });
  }

  // The dictionary that the page's address asks for (?slovnik=NAME), or null.
  function asked() {
    var name = new URLSearchParams(location.search).get('slovnik');
    return name === null || name === '' ? null : name;
  }

  function showSite(db) {
    var list = document.getElementById('site');
    siteNames().then(function (names) {
      list.textContent = '';
      document.getElementById('site-section').hidden = names.length === 0;
      names.forEach(function (name) {
        var li = entry(name, 'Nahrát', function () {
          takeFromSite(db, name).then(function () { return show(db); });
        });
        li.appendChild(document.createTextNode(' '));
        var link = document.createElement('a');
        link.href = 'trainer.html?slovnik=' + encodeURIComponent(name);
        link.textContent = 'Procvičovat';
        link.setAttribute('aria-label', 'Procvičovat slovník ' + name);
        li.appendChild(link);
        list.appendChild(li);
      });
    });
  }

  // The project page.
  function startPage() {
    openStorage().then(function (db) {
      show(db);
      showSite(db);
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
      // A link to a dictionary of the site takes it, then opens the trainer on it.
      var name = asked();
      if (name !== null) {
        takeFromSite(db, name).then(function (kept) {
          show(db);
          if (kept) location.href = 'trainer.html?slovnik=' + encodeURIComponent(name);
        });
      }
    }).catch(function (error) {
      message('Tento prohlížeč stránce nedovoluje ukládat slovníky (' + error + ').', true);
    });

    Memorka.keepStorage().then(function (kept) {
      document.getElementById('persistence').textContent = kept
        ? 'Prohlížeč slíbil slovníky uchovat, i když bude mít málo místa.'
        : 'Prohlížeč může slovníky smazat, bude-li mít málo místa: stáhněte si je pro jistotu.';
    });
    Memorka.watchForUpdates();
  }

  // The trainer's page, before the trainer starts: the dictionary its address asks for is
  // taken; resolves to its name once it is kept, else to null.
  function takeAsked() {
    var name = asked();
    if (name === null) return Promise.resolve(null);
    return openStorage().then(function (db) {
      return takeFromSite(db, name).then(function (kept) { return kept ? name : null; });
    }).catch(function (error) {
      message('Tento prohlížeč stránce nedovoluje ukládat slovníky (' + error + ').', true);
      return null;
    });
  }

  if (document.getElementById('dictionaries')) startPage();
  return { takeAsked: takeAsked, nameOf: nameOf };
})();
