// What the page's tests share: the page served on 127.0.0.1, Debian's Chromium driven by
// playwright-core (no browser of its own), the canvas read as pixels, and the simulator.
//   node TEST.cjs WEB_DIR SIM OUT_DIR SOURCE_DIR
'use strict';
const { chromium } = require('playwright-core');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [webDir, sim, outDir, sourceDir] = process.argv.slice(2);
const W = 400, H = 360;
// Title screen click areas, in game pixels.
const AT = { play: [105, 122], highScore: [290, 124], website: [120, 166], quit: [259, 170] };

let failed = 0;
function fail(message) {
  failed++;
  console.log('FAIL: ' + message);
}
function check(ok, message) { if (!ok) fail(message); return ok; }

const cleanups = [];
function onExit(f) { cleanups.push(f); }
const pages = [];  // every page opened, for the pictures kept when the test fails
const started = Date.now();
const since = () => ((Date.now() - started) / 1000).toFixed(1);

// Each page's picture as the test ends, when it failed.
async function keepPictures() {
  for (let i = 0; i < pages.length; i++) {
    try { await pages[i].screenshot({ path: path.join(outDir, `at-the-end-${i + 1}.png`), timeout: 10000 }); } catch (e) { /* closed */ }
  }
}

// Runs `body`, then ends everything it started, whatever happened; the test's status is its fails.
// CTest kills a test outright at its timeout, so the test gives up a little before on its own
// (WEB_BUDGET seconds, below CTest's 300) and keeps what it saw.
async function run(body) {
  if (!fs.existsSync(path.join(webDir || '', 'index.html'))) {
    console.log('FAIL: no page in ' + webDir + ': make web builds it');
    process.exit(1);
  }
  fs.mkdirSync(outDir, { recursive: true });
  let status = 0;
  const budget = Number(process.env.WEB_BUDGET || 280);
  let timer;
  const outOfTime = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`ran out of its ${budget} s`)), budget * 1000);
  });
  try {
    await Promise.race([body(), outOfTime]);
  } catch (e) {
    console.log('FAIL: ' + (e && e.stack ? e.stack : e));
    status = 1;
  }
  clearTimeout(timer);
  if (status || failed) {
    await keepPictures();
    console.log(`failed at ${since()} s; the console logs and the pictures are kept in ${outDir}`);
  }
  for (const f of cleanups.reverse()) {
    try { await f(); } catch (e) { /* ended already */ }
  }
  process.exit(status || (failed ? 1 : 0));
}

// Polls `ready` until it is true or `seconds` have passed. On giving up it says which wait it was,
// after how long, and keeps the page's picture (gave-up-N.png); the caller says what that means.
let gaveUp = 0;
async function waitFor(page, what, seconds, ready) {
  const start = Date.now();
  for (;;) {
    if (await ready()) return true;
    if (Date.now() - start >= seconds * 1000) break;
    await page.waitForTimeout(50);
  }
  gaveUp++;
  console.log(`gave up waiting for ${what} after ${seconds} s (at ${since()} s of the test); picture in gave-up-${gaveUp}.png`);
  try { await page.screenshot({ path: path.join(outDir, `gave-up-${gaveUp}.png`), timeout: 10000 }); } catch (e) { /* closed */ }
  return false;
}

// The page's folder served by Python's web server on a free port of 127.0.0.1.
async function serve() {
  const server = spawn('python3', [path.join(sourceDir, '..', 'scripts', 'serve-web'), webDir, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BROWSER: 'true' } });
  onExit(() => server.kill());
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    server.on('exit', () => reject(new Error('the web server ended: ' + out)));
    setTimeout(() => reject(new Error('the web server did not start')), 10000);
  });
  return url;
}

// Debian's Chromium, headless. As root it runs only without its sandbox; the closed network here
// refuses its background connections, so those stay off.
async function browser(extraArgs = []) {
  const b = await chromium.launch({
    executablePath: process.env.TB_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...extraArgs],
  });
  onExit(() => b.close());
  return b;
}

// A page of the game, its console kept in OUT_DIR/NAME.console.txt.
async function open(context, url, name) {
  const page = await context.newPage();
  pages.push(page);
  const log = fs.createWriteStream(path.join(outDir, name + '.console.txt'));
  page.on('console', (m) => log.write(m.type() + ': ' + m.text() + '\n'));
  page.on('pageerror', (e) => log.write('pageerror: ' + e.message + '\n'));
  await page.setViewportSize({ width: 1280, height: 900 });
  if (url) await page.goto(url);
  return page;
}

async function state(page) { return page.evaluate(() => document.body.dataset.state); }
async function waitState(page, want, seconds = 30) {
  try {
    await page.waitForFunction((w) => document.body.dataset.state === w, want, { timeout: seconds * 1000 });
  } catch (e) {
    const now = await state(page).catch(() => '?');
    throw new Error(`gave up waiting for the page's state "${want}" after ${seconds} s (at ${since()} s; it is "${now}")`);
  }
}

// The canvas as its 400 x 360 pixels, '#RRGGBB' at (x, y).
async function pixel(page, x, y) {
  return page.evaluate(([x, y]) => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(x, y, 1, 1).data;
    return '#' + [d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0').toUpperCase()).join('');
  }, [x, y]);
}
async function waitPixel(page, x, y, want, seconds) {
  const not = want.startsWith('!');
  const colour = not ? want.slice(1) : want;
  let p = '';
  const ok = await waitFor(page, `pixel (${x}, ${y}) to be ${not ? 'other than ' : ''}${colour}`, seconds,
    async () => ((p = await pixel(page, x, y)) === colour) !== not);
  if (!ok) console.log(`  pixel (${x}, ${y}) was last ${p}`);
  return ok;
}

// The canvas as a PNG file in OUT_DIR, as the page holds it (not as the screen scales it).
async function shot(page, name, id = 'canvas') {
  const data = await page.evaluate((id) => document.getElementById(id).toDataURL('image/png'), id);
  const file = path.join(outDir, name + '.png');
  fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
  return file;
}
// Pixels that differ between two PNG files (ImageMagick's compare), -1 when they cannot be compared.
function differing(a, b) {
  const r = spawnSync('compare', ['-metric', 'AE', a, b, 'null:'], { encoding: 'utf8' });
  const n = parseInt((r.stderr || '').trim().split(' ')[0], 10);
  return Number.isNaN(n) ? -1 : n;
}

// Where a game pixel lies on the screen, at whatever scale the page shows it.
async function screenPoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  const s = box.width / W;
  return [box.x + (x + 0.5) * s, box.y + (y + 0.5) * s];
}
async function click(page, x, y) {
  const [sx, sy] = await screenPoint(page, x, y);
  await page.mouse.move(sx, sy);
  await page.mouse.down();
  await page.mouse.up();
}

// tidebreaker-sim with its arguments; its output, and a failure when it fails.
function simulate(args, name) {
  const r = spawnSync(sim, args, { encoding: 'utf8', timeout: 120000 });
  const out = (r.stdout || '') + (r.stderr || '');
  fs.writeFileSync(path.join(outDir, name + '.txt'), out);
  check(r.status === 0, 'tidebreaker-sim ' + args.join(' ') + ' ended with ' + r.status + ': ' + out.slice(-800));
  return out;
}

module.exports = {
  W, H, AT, webDir, sim, outDir, sourceDir, fail, check, run, serve, browser, open, state, waitState, pixel,
  waitFor, waitPixel, shot, differing, screenPoint, click, simulate, onExit,
};
