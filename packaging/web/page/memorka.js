'use strict';
// The web edition's pages: starts a program in the page (Memorka.start), keeps the pages and
// the programs for use without a network (service-worker.js), asks the browser to keep the
// dictionaries, and says when a new version is ready.
var Memorka = (function () {
  function say(id, text) {
    var element = document.getElementById(id);
    if (element) {
      element.textContent = text;
      element.hidden = !text;
    }
  }

  // Storage that the browser may clear when space runs short, unless the page asks to keep it.
  function keepStorage() {
    if (navigator.storage && navigator.storage.persist)
      return navigator.storage.persist().catch(function () { return false; });
    return Promise.resolve(false);
  }

  // A new version is installed beside the one in use and takes its place whole once no page
  // of the old one is open (or at once, when the learner asks for it).
  function watchForUpdates() {
    if (!('serviceWorker' in navigator)) return;
    // The first version to be kept takes the page over without a reload; a new one reloads it.
    var hadVersion = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('service-worker.js').then(function (registration) {
      function offer(worker) {
        if (!worker || !navigator.serviceWorker.controller) return;
        var update = document.getElementById('update');
        if (!update) return;
        update.textContent = 'Je připravena nová verze Memorky. Použije se celá, až zavřete ' +
          'všechny stránky Memorky, nebo hned: ';
        var button = document.createElement('button');
        button.textContent = 'Přejít na novou verzi';
        button.onclick = function () { worker.postMessage('activate'); };
        update.appendChild(button);
        update.hidden = false;
      }
      if (registration.waiting) offer(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') offer(worker);
        });
      });
      var reloaded = false;
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        if (reloaded || !hadVersion) return;
        reloaded = true;
        location.reload();
      });
    }).catch(function (error) { console.warn('memorka: no offline copy: ' + error); });
  }

  // The drawing fitted to the viewport. Qt draws the windows at their designed sizes in CSS
  // pixels; the screen they lie in is scaled as a whole (a CSS transform of #screen), down
  // until the largest window shown so far fits the viewport with a margin, and up where
  // there is room, in quarter steps up to twice. Below half size the screen keeps its size and
  // the page scrolls. Qt reads every place on the screen with getBoundingClientRect; within
  // the scaled screen that answers in the screen's own, unscaled pixels, so that Qt's
  // pointer, touch and window geometry stay as without the scale.
  var SCALE_MIN = 0.5, SCALE_MAX = 2, SCALE_STEP = 0.25, MARGIN = 8;
  var scale = 1;

  function fitScreen(screen, module) {
    var rectOf = Element.prototype.getBoundingClientRect;
    function inScreen(node) {
      for (var root = node.getRootNode(); root instanceof ShadowRoot; root = node.getRootNode())
        node = root.host;
      return screen.contains(node);
    }
    Element.prototype.getBoundingClientRect = function () {
      var rect = rectOf.call(this);
      if (scale === 1 || !inScreen(this)) return rect;
      var origin = rectOf.call(screen);
      return new DOMRect(origin.x + (rect.x - origin.x) / scale,
                         origin.y + (rect.y - origin.y) / scale,
                         rect.width / scale, rect.height / scale);
    };

    var largest = { width: 0, height: 0 };
    var pending = false;
    function windowsShown() {
      var container = screen.firstElementChild;
      var root = container && container.shadowRoot;
      return root ? Array.prototype.slice.call(root.querySelectorAll('.qt-window'))
        .filter(function (w) { return w.offsetWidth > 0; }) : [];
    }
    function fit() {
      pending = false;
      windowsShown().forEach(function (w) {
        largest.width = Math.max(largest.width, w.offsetWidth);
        largest.height = Math.max(largest.height, w.offsetHeight);
      });
      var width = document.documentElement.clientWidth;
      var height = document.documentElement.clientHeight;
      var next = 1;
      if (largest.width > 0) {
        var room = Math.min((width - 2 * MARGIN) / largest.width,
                            (height - 2 * MARGIN) / largest.height);
        next = room >= 1 ? Math.min(SCALE_MAX, Math.floor(room / SCALE_STEP) * SCALE_STEP)
                         : Math.max(SCALE_MIN, Math.floor(room * 100) / 100);
      }
      var screenWidth = Math.max(Math.floor(width / next), largest.width + 2 * MARGIN);
      var screenHeight = Math.max(Math.floor(height / next), largest.height + 2 * MARGIN);
      if (next === scale && screen.style.width === screenWidth + 'px' &&
          screen.style.height === screenHeight + 'px') return;
      scale = next;
      screen.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      screen.style.width = screenWidth + 'px';
      screen.style.height = screenHeight + 'px';
      screen.dataset.scale = String(scale);
      if (module.qtResizeAllScreens) module.qtResizeAllScreens();
    }
    function later() {
      if (pending) return;
      pending = true;
      requestAnimationFrame(fit);
    }
    window.addEventListener('resize', later);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', later);
    var container = screen.firstElementChild;
    if (container && container.shadowRoot)
      new MutationObserver(later).observe(container.shadowRoot,
                                          { childList: true, subtree: true, attributes: true,
                                            attributeFilter: ['style', 'class'] });
    fit();
  }

  // Leaving the page loses what a program holds beyond its first window (a drill going on,
  // a dictionary being edited): the browser asks first. Once the last window is closed, the
  // page says so and offers to start again.
  function watchLeaving(module) {
    window.addEventListener('beforeunload', function (event) {
      if (module.memorkaHasWork && module.memorkaHasWork()) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
  }

  function ended() {
    if (document.getElementById('ended')) return;
    var status = document.getElementById('status');
    status.textContent = 'Program byl ukončen. ';
    var again = document.createElement('button');
    again.id = 'ended';
    again.textContent = 'Spustit znovu';
    again.onclick = function () { location.reload(); };
    var home = document.createElement('a');
    home.href = 'index.html';
    home.textContent = 'Úvodní stránka Memorky';
    status.appendChild(again);
    status.appendChild(document.createTextNode(' '));
    status.appendChild(home);
    status.hidden = false;
    document.getElementById('screen').hidden = true;
    again.focus();
  }

  // What makes the module of the program `name` once its script is loaded: Qt 6.4 names it
  // createQtAppInstance, later Qts after the program (trainer_entry).
  function factory(name) {
    return window.createQtAppInstance || window[name.replace(/[^a-zA-Z0-9_]/g, '_') + '_entry'];
  }

  // Starts the program `name` (its script is loaded) in the page's screen, in the data
  // folder kept in the browser. `ready` resolves once its first window is drawn.
  var ready = null;
  function start(name) {
    keepStorage();
    watchForUpdates();
    var screen = document.getElementById('screen');
    if (typeof WebAssembly !== 'object' || !factory(name)) {
      say('status', 'Tento prohlížeč Memorku spustit neumí (chybí mu WebAssembly). ' +
          'Otevřete ji v novějším prohlížeči, například Firefoxu nebo Chromiu.');
      ready = Promise.reject(new Error('no WebAssembly'));
      ready.catch(function () {});
      return ready;
    }
    ready = new Promise(function (resolve, reject) {
      factory(name)({
        qtContainerElements: [screen],
        arguments: ['--user-data'],
        print: function (text) { console.log(text); },
        printErr: function (text) { console.warn(text); },
        onAbort: function (text) {
          say('status', 'Program skončil s chybou: ' + text);
          reject(new Error(String(text)));
        },
        quit: function (code) {
          if (code !== 0) say('status', 'Program skončil (' + code + ').');
          else ended();
        }
      }).then(function (module) {
        Memorka.module = module;
        say('status', '');
        fitScreen(screen, module);
        watchLeaving(module);
        module.memorkaEnded = ended;
        requestAnimationFrame(function () {
          requestAnimationFrame(function () {
            performance.mark('memorka-first-paint');
            resolve(module);
          });
        });
      }, reject);
    });
    return ready;
  }

  return {
    start: start,
    factory: factory,
    keepStorage: keepStorage,
    watchForUpdates: watchForUpdates,
    ready: function () { return ready; },
    scale: function () { return scale; },
    module: null
  };
})();
