// A recording made by the desktop game (tests/replays/, recorded in the real window) watched in the
// page, loaded as a player loads it: it plays at its pace and ends on the very picture the desktop's
// replay ends on, pixel for pixel around the notice that the recording is over; Esc then closes it. Watching takes no lock: a game plays in another tab meanwhile.
'use strict';
const t = require('./lib.cjs');
const fs = require('fs');
const path = require('path');

t.run(async () => {
  const recording = path.join(t.sourceDir, 'replays', 'a_lost_game_then_a_paused_one.tbr');
  const expected = path.join(t.outDir, 'desktop-end.png');
  const scn = path.join(t.outDir, 'desktop-end.scn');
  fs.writeFileSync(scn, 'screenshot ' + expected + '\n');
  t.simulate(['--replay', recording, scn], 'desktop-end');

  const url = await t.serve();
  const browser = await t.browser();
  const context = await browser.newContext();
  // A game plays in one tab; the recording is watched in the other.
  const game = await t.open(context, url, 'game');
  await t.waitState(game, 'playing');
  const page = await t.open(context, url, 'watch');
  await t.waitState(page, 'busy');
  await page.setInputFiles('#watch', recording);
  await t.waitState(page, 'watching', 30);
  t.check(await t.waitPixel(page, 30, 170, '#FFFFFF', 30), 'the recording did not show the splash');
  await t.waitState(page, 'watched', 120);
  t.check(await t.waitPixel(page, 5, 180, '#000000', 10), 'the page does not say across the last picture that the recording is over');
  const end = await t.shot(page, 'page-end');
  // The end's notice is drawn across the middle (rows 132 to 228); above and below it the picture
  // is the game's, as the simulated replay ends on it.
  const { spawnSync } = require('child_process');
  let n = 0;
  for (const [name, crop] of [['top', '400x132+0+0'], ['bottom', '400x132+0+228']]) {
    const a = path.join(t.outDir, `desktop-${name}.png`), b = path.join(t.outDir, `page-${name}.png`);
    spawnSync('convert', [expected, '-crop', crop, '+repage', a]);
    spawnSync('convert', [end, '-crop', crop, '+repage', b]);
    const d = t.differing(a, b);
    n = d < 0 || n < 0 ? -1 : n + d;
  }
  t.check(n === 0, `the page ended the desktop's recording on another picture (${n} pixels differ around the notice)`);
  await page.keyboard.press('Escape');
  await t.waitState(page, 'ended', 10);
});
