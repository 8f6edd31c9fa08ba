// A recording made by the desktop game (tests/replays/, recorded in the real window) watched in the
// page, loaded as a player loads it: it plays at its pace and ends on the very picture the desktop's
// replay ends on, pixel for pixel; Esc then closes it. Watching takes no lock: a game plays in another tab meanwhile.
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
  const end = await t.shot(page, 'page-end');
  const n = t.differing(expected, end);
  t.check(n === 0, `the page ended the desktop's recording on another picture (${n} pixels differ)`);
  await page.keyboard.press('Escape');
  await t.waitState(page, 'ended', 10);
});
