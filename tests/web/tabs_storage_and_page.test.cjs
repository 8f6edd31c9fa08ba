// The page around the game: a browser that refuses storage still gets a game and is told once
// that nothing is kept; a second tab says the game is open in another and plays once that one
// closes; clicks land where the picture is drawn at scale 1 as at larger scales, with the custom
// pointer over the click areas; Website opens the game's page in a new tab; the fullscreen button
// and F11 switch the page's fullscreen.
'use strict';
const t = require('./lib.cjs');

async function toTitle(page) {
  t.check(await t.waitPixel(page, 30, 170, '#FFFFFF', 30), 'no splash');
  t.check(await t.waitPixel(page, 30, 170, '!#FFFFFF', 15), 'the title did not replace the splash');
  await page.waitForTimeout(300);
}
async function notes(page) { return page.locator('#notes').innerText(); }

t.run(async () => {
  const url = await t.serve();
  const browser = await t.browser();

  // Storage refused (as a private window may): the game plays, and the page says so once.
  const refusing = await browser.newContext();
  await refusing.addInitScript(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
  });
  const alone = await t.open(refusing, url, 'refused');
  await alone.setViewportSize({ width: 440, height: 460 });
  await t.waitState(alone, 'playing');
  await toTitle(alone);
  const said = await notes(alone);
  t.check((said.match(/will be lost/g) || []).length === 1, 'the page did not say once that nothing is kept: ' + said);
  t.check(await alone.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width) === 400,
    'a 440-pixel window does not show the picture at scale 1');
  await t.click(alone, ...t.AT.play);
  t.check(await t.waitPixel(alone, 30, 170, '#000000', 10), 'Play at scale 1 did not start a mission');
  await refusing.close();

  // One game per browser.
  const context = await browser.newContext();
  const first = await t.open(context, url, 'first');
  await t.waitState(first, 'playing');
  const second = await t.open(context, url, 'second');
  await t.waitState(second, 'busy');
  t.check(/open in another tab/.test(await notes(second)), 'the second tab does not say the game is open elsewhere');
  await first.close();
  await second.reload();
  await t.waitState(second, 'playing');
  const page = second;
  await toTitle(page);
  const scale = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width / 400);
  t.check(scale >= 2 && Number.isInteger(scale), 'a 1280 x 900 window does not show a whole scale of 2 or more: ' + scale);

  // The custom pointer over a click area, the arrow elsewhere.
  const cursor = () => page.evaluate(() => document.getElementById('canvas').style.cursor);
  const [px, py] = await t.screenPoint(page, ...t.AT.play);
  await page.mouse.move(px, py);
  t.check(await t.waitFor(page, 'the custom pointer over Play', 10, async () => /^url\(/.test(await cursor())),
    'no custom pointer over Play: ' + await cursor());
  const [ex, ey] = await t.screenPoint(page, 20, 300);
  await page.mouse.move(ex, ey);
  t.check(await t.waitFor(page, 'the arrow off the click areas', 10, async () => !/^url\(/.test(await cursor())),
    'the custom pointer stayed off the click areas');

  // Website: the game's own page in a new tab.
  const [site] = await Promise.all([context.waitForEvent('page', { timeout: 10000 }), t.click(page, ...t.AT.website)]);
  await site.waitForLoadState();
  t.check(/\/page\/index\.html$/.test(site.url()), 'Website opened ' + site.url());
  t.check((await site.title()).length > 0, 'the game\'s page did not load');
  await site.close();

  // The fullscreen button, and F11 from the game, switch the page's fullscreen.
  const full = () => page.evaluate(() => document.fullscreenElement !== null);
  await page.click('#fullscreen');
  t.check(await t.waitFor(page, 'fullscreen after the button', 10, full), 'the fullscreen button did not make the page fullscreen');
  await page.keyboard.press('F11');
  t.check(await t.waitFor(page, 'the window after F11', 10, async () => !await full()), 'F11 did not leave fullscreen');
});
