// The page around the game: the canvas scaled by whole factors, the High Score canvas, the
// player's files in IndexedDB, one game per browser, the messages, downloads and watching a
// recording. The game itself is tidebreaker.js; what it asks of the page arrives in Module.tbPage.
'use strict';

(function () {
  const W = 400, H = 360, HIGH_W = 188, HIGH_H = 299;
  const HOME = '/home/player';                        // the player's folders, kept in IndexedDB
  const DATA = HOME + '/.local/share/tidebreaker';    // data.dat and replays/
  const WATCH = '/tmp/watch.tbr';
  const canvas = document.getElementById('canvas');
  const high = document.getElementById('high');
  const highWindow = document.getElementById('high-window');
  const windows = document.getElementById('windows');
  const notes = document.getElementById('notes');
  const watching = location.hash === '#watch';

  let scale = 1;
  let storage = 'none';       // 'idb' once the player's files are read back, 'refused' when not
  let syncing = false, syncAgain = false;
  let pointerCustom = false;
  const pointerUrls = {};

  function setState(s) { document.body.dataset.state = s; }

  function note(text, kind) {
    const p = document.createElement('p');
    p.textContent = text;
    if (kind) p.className = kind;
    notes.appendChild(p);
  }

  // The largest whole scale at which the picture fits the window (the High Score canvas beside
  // it where there is room, else below it).
  function layout() {
    const bar = document.getElementById('bar');
    const full = !!document.fullscreenElement;
    const availW = window.innerWidth - 16;
    const availH = window.innerHeight - (full ? 0 : bar.offsetHeight + 16);
    scale = Math.max(1, Math.floor(Math.min(availW / W, availH / H)));
    canvas.style.width = W * scale + 'px';
    canvas.style.height = H * scale + 'px';
    high.style.width = HIGH_W * scale + 'px';
    high.style.height = HIGH_H * scale + 'px';
    windows.classList.toggle('below', availW < (W + HIGH_W) * scale + 8);
    showPointer();
  }

  // The custom pointer, blown up to the picture's scale as on the desktop (browsers take
  // pointers up to 128 pixels).
  function showPointer() {
    if (!pointerCustom) {
      canvas.style.cursor = 'default';
      return;
    }
    const f = Math.min(scale, 4);
    if (!pointerUrls[f] && Module.tbPointer) {
      const c = document.createElement('canvas');
      c.width = Module.tbPointer.width * f;
      c.height = Module.tbPointer.height * f;
      const g = c.getContext('2d');
      g.imageSmoothingEnabled = false;
      g.drawImage(Module.tbPointer, 0, 0, c.width, c.height);
      pointerUrls[f] = c.toDataURL();
    }
    canvas.style.cursor = pointerUrls[f] ? 'url(' + pointerUrls[f] + ') 0 0, pointer' : 'pointer';
  }

  let pointerAsked = false;
  function loadPointer() {
    if (pointerAsked) return;
    pointerAsked = true;
    try {
      const bytes = FS.readFile('/game/assets/pictures/cursor.png');
      const img = new Image();
      img.onload = function () { Module.tbPointer = img; showPointer(); };
      img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    } catch (e) { /* the arrow stays */ }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else document.documentElement.requestFullscreen().catch(function () {});
  }

  // The player's files: read back from IndexedDB before the game starts, written there after
  // every save. A browser that refuses (a private window, say) still gets a game.
  function mountStorage(done) {
    FS.mkdirTree(HOME);
    let settled = false;
    const refuse = function () {
      if (settled) return;
      settled = true;
      storage = 'refused';
      note('This browser does not let the page keep anything: your scores, settings and ' +
        'recordings will be lost when the page closes.', 'error');
      done();
    };
    try {
      FS.mount(IDBFS, {}, HOME);
      FS.syncfs(true, function (err) {
        if (err) { refuse(); return; }
        if (settled) return;
        settled = true;
        storage = 'idb';
        done();
      });
    } catch (e) { refuse(); }
  }

  function persist() {
    if (storage !== 'idb') return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && storage === 'idb') {
        storage = 'refused';
        note('This browser stopped keeping the page\'s files: your latest scores may be lost.', 'error');
      }
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  // One game per browser, as one per user on a desktop: a second tab says so and stays still.
  function takeInstance() {
    if (navigator.locks) {
      return new Promise(function (resolve) {
        navigator.locks.request('tidebreaker-game', { ifAvailable: true }, function (lock) {
          resolve(!!lock);
          if (lock) return new Promise(function () {});  // held while the page lives
        }).catch(function () { resolve(true); });
      });
    }
    if (!window.BroadcastChannel) return Promise.resolve(true);
    // Without Web Locks (a page not served securely): ask the other tabs, and answer later ones.
    const channel = new BroadcastChannel('tidebreaker-game');
    return new Promise(function (resolve) {
      let taken = false;
      channel.onmessage = function (e) { if (e.data === 'here') taken = true; };
      channel.postMessage('anyone');
      setTimeout(function () {
        if (!taken) channel.onmessage = function (e) { if (e.data === 'anyone') channel.postMessage('here'); };
        resolve(!taken);
      }, 300);
    });
  }

  // A recording the player chose to watch waits in IndexedDB for the page to load again.
  function openWatchStore() {
    return new Promise(function (resolve, reject) {
      const req = indexedDB.open('tidebreaker-watch', 1);
      req.onupgradeneeded = function () { req.result.createObjectStore('files'); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
    });
  }
  function watchFile(bytes) {
    return openWatchStore().then(function (db) {
      return new Promise(function (resolve, reject) {
        const t = db.transaction('files', 'readwrite');
        t.objectStore('files').put(bytes, 'watch');
        t.oncomplete = resolve;
        t.onerror = function () { reject(t.error); };
      });
    });
  }
  function watchedFile() {
    return openWatchStore().then(function (db) {
      return new Promise(function (resolve, reject) {
        const req = db.transaction('files').objectStore('files').get('watch');
        req.onsuccess = function () { resolve(req.result); };
        req.onerror = function () { reject(req.error); };
      });
    });
  }

  function listFiles() {
    const list = document.getElementById('file-list');
    list.textContent = '';
    const files = [];
    const add = function (path, name) {
      try {
        if (FS.isFile(FS.stat(path).mode)) files.push({ path: path, name: name });
      } catch (e) { /* not there */ }
    };
    add(DATA + '/data.dat', 'data.dat');
    try {
      FS.readdir(DATA + '/replays').filter(function (n) { return /\.tbr$/.test(n); }).sort()
        .forEach(function (n) { add(DATA + '/replays/' + n, n); });
    } catch (e) { /* none yet */ }
    if (files.length === 0) {
      const li = document.createElement('li');
      li.textContent = 'Nothing yet: the table and the recordings appear once you have played.';
      list.appendChild(li);
    }
    files.forEach(function (f) {
      const a = document.createElement('a');
      a.download = f.name;
      a.textContent = f.name;
      a.href = URL.createObjectURL(new Blob([FS.readFile(f.path)], { type: 'application/octet-stream' }));
      const li = document.createElement('li');
      li.appendChild(a);
      list.appendChild(li);
    });
  }

  const page = {
    onlyInstance: true,
    presentHigh: function (pixels, w, h) {
      const g = high.getContext('2d');
      const img = g.createImageData(w, h);
      img.data.set(pixels);
      for (let i = 3; i < img.data.length; i += 4) img.data[i] = 255;  // 0x00BBGGRR: opaque
      g.putImageData(img, 0, 0);
    },
    showHigh: function (shown) { highWindow.hidden = !shown; layout(); },
    pointer: function (custom) {
      if (custom && !Module.tbPointer) loadPointer();
      if (custom === pointerCustom) return;
      pointerCustom = custom;
      showPointer();
    },
    toggleFullscreen: toggleFullscreen,
    // A new tab for the game's own page; a blocked pop-up is the opener that found no browser.
    open: function (url) {
      const w = window.open(url, '_blank');
      if (w) w.opener = null;
      return !!w;
    },
    persist: persist,
    say: function (kind, text) {
      if (kind === 'error') {
        setState('error');
        note(text, 'error');
      } else if (kind === 'busy') {
        setState('busy');
        note('Tidebreaker I is already open in another tab of this browser: play it there.');
      } else if (kind === 'watched') {
        setState('watched');
        note('The recording has ended. Esc closes it.');
      } else if (kind === 'ended') {
        setState('ended');
        canvas.hidden = true;
        highWindow.hidden = true;
        document.getElementById('ended-text').textContent = watching
          ? 'The recording is closed.' : 'Tidebreaker I has ended.';
        document.getElementById('ended').hidden = false;
      }
    },
  };

  // Every input wakes the game from its wait at once; the wait sleeps otherwise.
  const wake = function () { if (Module.tbWake) Module.tbWake(); };
  ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'visibilitychange', 'focus',
    'blur', 'gamepadconnected', 'gamepaddisconnected'].forEach(function (t) {
    window.addEventListener(t, wake, true);
  });
  document.addEventListener('visibilitychange', wake, true);
  high.addEventListener('mousedown', function (e) {
    if (e.button === 0 && Module._tb_web_high_event) Module._tb_web_high_event(0);
  });
  document.getElementById('high-close').addEventListener('click', function () {
    if (Module._tb_web_high_event) Module._tb_web_high_event(1);
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('again').addEventListener('click', function () {
    location.replace(location.pathname + location.search);
  });
  document.getElementById('files-button').addEventListener('click', function (e) {
    const files = document.getElementById('files');
    files.hidden = !files.hidden;
    e.currentTarget.setAttribute('aria-expanded', String(!files.hidden));
    if (!files.hidden) listFiles();
  });
  document.getElementById('watch').addEventListener('change', function (e) {
    const file = e.target.files[0];
    if (!file) return;
    file.arrayBuffer().then(function (buf) { return watchFile(new Uint8Array(buf)); }).then(function () {
      persist();
      location.hash = 'watch';
      location.reload();
    }).catch(function () { note('The recording could not be opened.', 'error'); });
  });
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  window.addEventListener('pagehide', persist);

  // Prepared before the game starts: the player's files, or the recording to watch.
  function prepare() {
    if (watching) {
      return watchedFile().then(function (bytes) {
        if (!bytes) throw new Error('no recording');
        FS.writeFile(WATCH, bytes);
        args = ['--replay', WATCH];
        setState('watching');
        note('Watching a recording: Esc stops it.');
      }).catch(function () {
        note('There is no recording to watch: choose one with "Watch a recording".', 'error');
        return prepareGame();
      });
    }
    return prepareGame();
  }
  function prepareGame() {
    return takeInstance().then(function (only) {
      page.onlyInstance = only;
      if (!only) return;
      return new Promise(function (resolve) { mountStorage(resolve); }).then(function () {
        setState('playing');
      });
    });
  }

  let args = [];
  window.Module = {
    canvas: canvas,
    tbPage: page,
    // The game starts once the page has its files ready.
    noInitialRun: true,
    print: function (text) { console.log(text); },
    // The game's lines for a terminal appear on the page too.
    printErr: function (text) {
      console.error(text);
      if (/^tidebreaker: /.test(text)) note(text.replace(/^tidebreaker: /, ''), 'error');
    },
    preRun: [function () {
      ENV.HOME = HOME;
      ENV.XDG_RUNTIME_DIR = '/run/player';
    }],
    onRuntimeInitialized: function () {
      prepare().then(function () { Module.callMain(args); });
    },
  };
  layout();
})();
