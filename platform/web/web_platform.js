// The page's side of the browser's platform (web_platform.cpp): what the game asks of the page.
// The page's own script (app/web/page.js) supplies Module.tbPage, which shows the High Score
// canvas, the messages and the pointer; these functions only pass the game's requests on.
mergeInto(LibraryManager.library, {
  // Sleeps until `ms` have passed (ms < 0: no limit) or the player gives input, whichever comes
  // first; the page calls Module.tbWake on every key, button, move and visibility change.
  // SDL2 built outside emscripten's ports needs $autoResumeAudioContext and $dynCall from
  // emscripten's library, which a port would have pulled in.
  tb_web_sleep__deps: ['$Asyncify', '$autoResumeAudioContext', '$dynCall'],
  tb_web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var timer = null;
      var go = function () {
        if (done) return;
        done = true;
        Module.tbWake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      // Woken from inside an event handler, the game goes on once the handlers of that event
      // (SDL's among them) have all run.
      Module.tbWake = function () { setTimeout(go, 0); };
      if (ms >= 0) timer = setTimeout(go, ms);
    });
  },

  tb_web_present_high: function (rgbx, width, height) {
    Module.tbPage.presentHigh(HEAPU8.subarray(rgbx, rgbx + width * height * 4), width, height);
  },

  tb_web_show_high: function (shown) { Module.tbPage.showHigh(shown !== 0); },

  tb_web_pointer: function (custom) { Module.tbPage.pointer(custom !== 0); },

  tb_web_fullscreen: function () { Module.tbPage.toggleFullscreen(); },

  tb_web_open: function (url) { return Module.tbPage.open(UTF8ToString(url)) ? 1 : 0; },

  // The browser's locale's short date, as the desktop's %x gives the system's.
  tb_web_date: function (out, size) {
    var text = new Intl.DateTimeFormat(undefined, { dateStyle: 'short' }).format(new Date());
    return stringToUTF8(text, out, size);
  },

  tb_web_only_instance: function () { return Module.tbPage.onlyInstance ? 1 : 0; },

  tb_web_persist: function () { Module.tbPage.persist(); },

  tb_web_say: function (kind, text) { Module.tbPage.say(UTF8ToString(kind), UTF8ToString(text)); },

});
