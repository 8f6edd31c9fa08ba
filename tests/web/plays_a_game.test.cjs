// A player's session in the page: the splash and the title, sound only after the first click, Play
// where it is drawn, steering and a charge, Esc's pause, a hidden tab's pause, a game lost under
// the bombs and a name entered, Quit. The page's own recording then replays in tidebreaker-sim to
// the very picture the canvas showed and the same table, the page's downloads hold that table and
// recording, and after "Start again" the High Score window shows the name read back from IndexedDB.
'use strict';
const t = require('./lib.cjs');
const fs = require('fs');
const path = require('path');

// Captures of the canvas kept in the page by name, compared there: the pixels never travel.
async function snap(page, name) {
  await page.evaluate((name) => {
    window.tbSnaps = window.tbSnaps || {};
    window.tbSnaps[name] = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 400, 360).data;
  }, name);
}
// Pixels that differ between two captures in the rectangle [x0, x1) x [y0, y1) of game pixels.
async function changed(page, a, b, x0, y0, x1, y1) {
  return page.evaluate(([a, b, x0, y0, x1, y1]) => {
    const p = window.tbSnaps[a], q = window.tbSnaps[b];
    let n = 0;
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const i = (y * 400 + x) * 4;
        if (p[i] !== q[i] || p[i + 1] !== q[i + 1] || p[i + 2] !== q[i + 2]) n++;
      }
    }
    return n;
  }, [a, b, x0, y0, x1, y1]);
}
// "PAUSE" in black at the centre message's place: its share of near-black pixels there.
async function pauseShown(page) {
  const share = await page.evaluate(() => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(106, 152, 80, 24).data;
    let dark = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 48) dark++;
    return dark / (80 * 24);
  });
  return share > 0.08;
}
async function frozen(page, ms = 700) {
  await snap(page, 'a');
  await page.waitForTimeout(ms);
  await snap(page, 'b');
  return (await changed(page, 'a', 'b', 0, 0, 400, 360)) === 0;
}
async function audioState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
}
async function setHidden(page, hidden) {
  // Headless Chromium keeps every tab visible: the page is told as a browser tells it.
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
const nameEntry = async (page) => (await t.pixel(page, 30, 170)) === '#FFFFFF' && (await t.pixel(page, 370, 170)) === '#FFFFFF';

t.run(async () => {
  const url = await t.serve();
  const browser = await t.browser();
  const context = await browser.newContext({ acceptDownloads: true });
  // Headless Chromium lets every page play sound at once, whatever its autoplay policy: the page
  // gets a browser's usual rule, an audio context that runs only after the player's first gesture.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = function (options) {
      const ctx = new Real(options);
      const resume = ctx.resume.bind(ctx);
      ctx.suspend();
      ctx.resume = () => (navigator.userActivation.hasBeenActive ? resume() : Promise.resolve());
      return ctx;
    };
    window.webkitAudioContext = window.AudioContext;
  });
  const page = await t.open(context, url, 'session');
  await t.waitState(page, 'playing');
  t.check(await t.waitPixel(page, 30, 170, '#FFFFFF', 30), 'no splash');
  t.check(await t.waitPixel(page, 30, 170, '!#FFFFFF', 15), 'the title did not replace the splash');
  t.check(await audioState(page) === 'suspended', 'the sound started before any gesture: ' + await audioState(page));

  // Play, where the title draws it: the mission card, then the playfield; the click started the sound.
  await t.click(page, ...t.AT.play);
  t.check(await t.waitPixel(page, 30, 170, '#000000', 10), 'Play did not show the mission card');
  t.check(await t.waitPixel(page, 30, 170, '!#000000', 10), 'the playfield did not follow the mission card');
  t.check(await audioState(page) === 'running', 'the sound did not start with the first click: ' + await audioState(page));
  await page.waitForTimeout(300);

  // Left steers the ship along the surface; the space bar sends a charge below it. Each waits for
  // what it should bring about, as long as a busy machine takes, not for a fixed time.
  await snap(page, 'before');
  await page.keyboard.down('ArrowLeft');
  let moved = 0;
  await t.waitFor(page, 'the ship to move under Left', 15, async () => {
    await snap(page, 'steered');
    return (moved = await changed(page, 'before', 'steered', 0, 96, 400, 122)) > 200;
  });
  await page.keyboard.up('ArrowLeft');
  t.check(moved > 200, `the ship did not move under Left (${moved} pixels of its row changed)`);
  await snap(page, 'steered');
  await page.keyboard.press('Space');
  let sank = 0;
  await t.waitFor(page, 'a charge to go down after Space', 15, async () => {
    await snap(page, 'charged');
    return (sank = await changed(page, 'steered', 'charged', 0, 122, 400, 330)) > 20;
  });
  t.check(sank > 20, `no charge went down after Space (${sank} pixels changed under the surface)`);

  // Esc pauses and resumes; a hidden tab pauses as a minimized window does, and stays paused.
  const paused = async (what) => await t.waitFor(page, 'PAUSE after ' + what, 15, () => pauseShown(page)) && await frozen(page);
  const resumed = (what) => t.waitFor(page, 'the game to move after ' + what, 15, async () => !await frozen(page, 300));
  await page.keyboard.press('Escape');
  t.check(await paused('Esc'), 'Esc did not pause the game');
  await page.keyboard.press('Escape');
  t.check(await resumed('Esc'), 'Esc did not resume the game');
  await setHidden(page, true);
  await page.waitForTimeout(400);
  await setHidden(page, false);
  t.check(await paused('the tab was hidden'), 'a hidden tab did not pause the game');
  await page.keyboard.press('Escape');
  t.check(await resumed('Esc, the tab back'), 'Esc did not resume the game after the tab came back');

  // Standing still under the bombs, the space bar held, until the name entry (twice seen, 300 ms
  // apart: the entry stands, a flash does not).
  await page.keyboard.down('Space');
  const over = await t.waitFor(page, 'the name entry after a game under the bombs', 180, async () => {
    if (!await nameEntry(page)) return false;
    await page.waitForTimeout(300);
    return nameEntry(page);
  });
  await page.keyboard.up('Space');
  if (!t.check(over, 'the game did not end within three minutes')) return;
  await page.waitForTimeout(500);
  await page.keyboard.type('Web', { delay: 50 });
  await page.keyboard.press('Enter');
  t.check(await t.waitPixel(page, 30, 170, '!#FFFFFF', 10), 'the title did not follow the name entry');
  // The table went to IndexedDB with its save, not when the page is left: it is there while the
  // page stays open. A loaded machine may take seconds to get there.
  let saved = false;
  for (let i = 0; i < 150 && !saved; i++) {
    saved = await page.evaluate(() => new Promise((resolve) => {
      const req = indexedDB.open('/home/player');
      req.onerror = () => resolve(false);
      req.onsuccess = () => {
        const get = req.result.transaction('FILE_DATA').objectStore('FILE_DATA')
          .get('/home/player/.local/share/tidebreaker/data.dat');
        get.onerror = () => resolve(false);
        get.onsuccess = () => resolve(!!get.result && new TextDecoder('latin1').decode(get.result.contents).includes('Web'));
      };
    }));
    if (!saved) await page.waitForTimeout(100);
  }
  t.check(saved, 'the table with the new name was not in IndexedDB while the page stayed open (15 s after its save)');
  await page.waitForFunction(() => !document.getElementById('high-window').hidden, null, { timeout: 20000 })
    .catch(() => t.fail('the High Score window did not show after the name entry'));
  await page.waitForTimeout(500);
  const highBefore = await t.shot(page, 'high-after-entry', 'high');
  await page.click('#high-close');
  await page.waitForTimeout(300);
  t.check(await page.locator('#high-window').isHidden(), 'the High Score window did not close');

  // Quit: the page says the game has ended and offers to start again.
  const title = await t.shot(page, 'title-at-quit');
  await t.click(page, ...t.AT.quit);
  await t.waitState(page, 'ended', 10);
  t.check(await page.locator('#again').isVisible(), 'no button to start again');

  // The page's files: data.dat and the recordings, downloaded as a player would.
  await page.click('#files-button');
  const download = async (name) => {
    const [d] = await Promise.all([page.waitForEvent('download'), page.click(`#file-list a[download="${name}"]`)]);
    const file = path.join(t.outDir, name);
    await d.saveAs(file);
    return file;
  };
  const names = await page.$$eval('#file-list a', (as) => as.map((a) => a.download));
  t.check(names.includes('data.dat') && names.includes('last.tbr') && names.some((n) => /^high-.*\.tbr$/.test(n)),
    'the page does not offer the table and the recordings: ' + names.join(' '));
  const dataDat = await download('data.dat');
  const lastTbr = await download('last.tbr');

  // The page's recording, replayed on the simulated platform, ends on the canvas's picture, with
  // the game lost and the name in the table that data.dat holds.
  let table = '';
  for (let i = 1; i <= 10; i++) table += ` HighScores(${i}).Name HighScores(${i}).Score HighScores(${i}).Date`;
  const after = path.join(t.outDir, 'after.scn');
  const replayedPng = path.join(t.outDir, 'replayed.png');
  fs.writeFileSync(after, ['check on', 'expect Games 1', 'expect GamesLost 1', 'expect HighScores(1).Name Web',
    'print' + table, 'screenshot ' + replayedPng].join('\n') + '\n');
  const replayed = t.simulate(['--replay', lastTbr, after], 'replayed');
  const n = t.differing(title, replayedPng);
  t.check(n === 0, `the simulated replay ended on another picture than the page's (${n} pixels differ)`);
  const dir = path.join(t.outDir, 'reread');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir);
  fs.copyFileSync(dataDat, path.join(dir, 'data.dat'));
  const tableScn = path.join(t.outDir, 'table.scn');
  fs.writeFileSync(tableScn, 'print' + table + '\n');
  const fileTable = t.simulate(['--dir', dir, tableScn], 'file-table');
  const rows = (s) => s.split('\n').filter((l) => l.startsWith('HighScores')).join('\n');
  t.check(rows(replayed) !== '' && rows(replayed) === rows(fileTable),
    'the replay\'s table is not the downloaded data.dat\'s:\n' + rows(replayed) + '\n---\n' + rows(fileTable));

  // Start again: a new game from the page's IndexedDB, whose table shows the name.
  await page.click('#again');
  await t.waitState(page, 'playing');
  t.check(await t.waitPixel(page, 30, 170, '#FFFFFF', 30), 'no splash after starting again');
  t.check(await t.waitPixel(page, 30, 170, '!#FFFFFF', 15), 'no title after starting again');
  await page.waitForTimeout(300);
  await t.click(page, ...t.AT.highScore);
  await page.waitForFunction(() => !document.getElementById('high-window').hidden, null, { timeout: 5000 })
    .catch(() => t.fail('HighScore did not show the High Score window after starting again'));
  await page.waitForTimeout(300);
  const highAfter = await t.shot(page, 'high-after-reload', 'high');
  const m = t.differing(highBefore, highAfter);
  t.check(m === 0, `the High Score window after starting again is not the one after the entry (${m} pixels differ)`);
});
