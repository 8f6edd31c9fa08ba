// The page's figures in Debian's headless Chromium (scripts/measure-web runs it):
//   the download: every file the page loads, and gzip -9 of each, as a static host would send them;
//   load to splash: from the page's navigation to the first canvas showing the splash's white band
//     (the median of three loads, each in a fresh browser profile);
//   frame pacing: the times between the canvas's presents over SECONDS of play (median, the 10th to
//     90th percentile spread, and the standard deviation);
//   CPU: every process of a browser playing the game against a browser showing bare_canvas.html
//     (a 400 x 360 canvas given its image every 29 ms) over the same SECONDS, side by side, as
//     utime + stime from /proc, in % of one core.
//   node measure_page.cjs WEB_DIR [SECONDS]
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const webDir = path.resolve(process.argv[2] || 'build-web');
const seconds = Number(process.argv[3] || 10);
const args = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const tick = 100;  // clock ticks per second in /proc on Linux

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}
function percentile(v, p) {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
}

async function serve(dir) {
  const server = spawn('python3', [path.join(__dirname, '..', '..', 'scripts', 'serve-web'), dir, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BROWSER: 'true' } });
  const url = await new Promise((resolve) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
  });
  return { server, url };
}

// All processes whose command line names `profile` (one browser's every process), utime + stime.
function cpuTicks(profile) {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes(profile)) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += Number(f[11]) + Number(f[12]);
    } catch (e) { /* gone */ }
  }
  return total;
}

async function browserWith(profile) {
  return chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', headless: true, args,
    viewport: { width: 1000, height: 800 } });
}

(async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tb-web-bench-'));
  const { server, url } = await serve(webDir);
  const bare = await serve(__dirname);
  try {
    // The download.
    let raw = 0, packed = 0;
    const files = ['index.html', 'page.js', 'page.css', 'icon.png', 'tidebreaker.js', 'tidebreaker.wasm', 'tidebreaker.data'];
    console.log('download (gzip -9 as a static host sends it):');
    for (const f of files) {
      const bytes = fs.readFileSync(path.join(webDir, f));
      const gz = zlib.gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length;
      packed += gz;
      console.log(`  ${f.padEnd(18)} ${(bytes.length / 1024).toFixed(0).padStart(6)} KB  gzip ${(gz / 1024).toFixed(0).padStart(6)} KB`);
    }
    console.log(`  all                ${(raw / 1048576).toFixed(2)} MB, gzip ${(packed / 1048576).toFixed(2)} MB (goal: at most 4 MB)`);

    // Load to splash.
    const loads = [];
    for (let i = 0; i < 3; i++) {
      const ctx = await browserWith(path.join(tmp, 'load' + i));
      const page = ctx.pages()[0] || await ctx.newPage();
      await page.addInitScript(() => {
        const look = () => {
          const c = document.getElementById('canvas');
          if (c && c.width === 400) {
            const d = c.getContext('2d').getImageData(30, 170, 1, 1).data;
            if (d[0] === 255 && d[1] === 255 && d[2] === 255) { window.tbSplashAt = performance.now(); return; }
          }
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      await page.goto(url);
      await page.waitForFunction(() => window.tbSplashAt !== undefined, null, { timeout: 30000 });
      loads.push(await page.evaluate(() => window.tbSplashAt));
      await ctx.close();
    }
    console.log(`load to splash: median ${median(loads).toFixed(0)} ms (${loads.map((v) => v.toFixed(0)).join(', ')}; goal: under 1500 ms)`);

    // Frame pacing and CPU, the game and the bare canvas side by side.
    const gameProfile = path.join(tmp, 'game'), bareProfile = path.join(tmp, 'bare');
    const game = await browserWith(gameProfile);
    const floor = await browserWith(bareProfile);
    const page = game.pages()[0] || await game.newPage();
    await page.addInitScript(() => {
      window.tbPresents = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...a) {
        if (this.canvas.id === 'canvas') window.tbPresents.push(performance.now());
        return put.apply(this, a);
      };
    });
    await page.goto(url);
    const barePage = floor.pages()[0] || await floor.newPage();
    await barePage.goto(bare.url + 'bare_canvas.html');
    const pixel = () => page.evaluate(() => Array.from(document.getElementById('canvas').getContext('2d').getImageData(30, 170, 1, 1).data.slice(0, 3)).join());
    const waitFor = async (ok) => { for (let i = 0; i < 300 && !ok(await pixel()); i++) await page.waitForTimeout(50); };
    await waitFor((p) => p === '255,255,255');
    await waitFor((p) => p !== '255,255,255');
    await page.waitForTimeout(300);
    const box = await page.locator('#canvas').boundingBox();
    const s = box.width / 400;
    await page.mouse.click(box.x + 105 * s, box.y + 122 * s);
    await waitFor((p) => p === '0,0,0');
    await waitFor((p) => p !== '0,0,0');
    await page.evaluate(() => { window.tbPresents = []; });
    const g0 = cpuTicks(gameProfile), b0 = cpuTicks(bareProfile), t0 = Date.now();
    // Steering and charges all along, as a player plays.
    for (let t = 0; t < seconds * 1000; t += 1000) {
      const key = (t / 1000) % 2 ? 'ArrowRight' : 'ArrowLeft';
      await page.keyboard.down(key);
      await page.keyboard.press('Space');
      await page.waitForTimeout(1000);
      await page.keyboard.up(key);
    }
    const g1 = cpuTicks(gameProfile), b1 = cpuTicks(bareProfile), wall = (Date.now() - t0) / 1000;
    const at = await page.evaluate(() => window.tbPresents);
    const gaps = at.slice(1).map((v, i) => v - at[i]);
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    const sd = Math.sqrt(gaps.reduce((a, b) => a + (b - mean) * (b - mean), 0) / gaps.length);
    console.log(`frame pacing over ${seconds} s of play: ${gaps.length} frames, median ${median(gaps).toFixed(2)} ms, ` +
      `10th..90th percentile ${percentile(gaps, 10).toFixed(1)}..${percentile(gaps, 90).toFixed(1)} ms, ` +
      `standard deviation ${sd.toFixed(2)} ms (goal: median within 0.5 ms of 29 ms)`);
    const gameCpu = ((g1 - g0) / tick / wall) * 100, bareCpu = ((b1 - b0) / tick / wall) * 100;
    console.log(`CPU of the browser's processes, side by side: game ${gameCpu.toFixed(1)} %, bare canvas ` +
      `${bareCpu.toFixed(1)} %, ratio ${(gameCpu / bareCpu).toFixed(2)}x`);
    await game.close();
    await floor.close();
  } finally {
    server.kill();
    bare.server.kill();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
