// The web build's figures for docs/performance.md: the download (as served, and gzip and
// brotli compressed), the time from the page's start to the first frame in headless Chromium,
// and the frame times on the mixing table at a phone's size.
// Usage (after scripts/web.sh and scripts/web-test.sh installed playwright-core):
//   node bench/web_perf.mjs [RUNS]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { GamePage, SITE, startBrowser } from '../tests/web/support/browser.mjs';

const runs = Number(process.argv[2] || 5);
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

// What a page load fetches: the files at the top of the folder (the privacy page beside them
// is fetched only when opened).
function downloadSizes() {
  const rows = [];
  for (const name of readdirSync(SITE).sort()) {
    if (!statSync(path.join(SITE, name)).isFile()) continue;
    const bytes = readFileSync(path.join(SITE, name));
    rows.push({
      name, raw: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    });
  }
  return rows;
}

function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { mean: v.reduce((s, x) => s + x, 0) / v.length, median: at(0.5), p95: at(0.95), max: v[v.length - 1] };
}

async function startTimes(env) {
  const marks = [];
  for (let i = 0; i < runs; ++i) {
    const context = await env.browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const g = await GamePage.open(context, env.server, '?ads-fill=none');
    await g.page.waitForFunction(() => performance.getEntriesByName('muffora-first-frame').length > 0);
    marks.push(await g.page.evaluate(() => Object.fromEntries(
      ['muffora-runtime-ready', 'muffora-art-ready', 'muffora-first-frame'].map((n) => [n, performance.getEntriesByName(n)[0].startTime]))));
    await context.close();
  }
  return marks;
}

// At the mixing table with the first tool out: the game's own time per frame (its update and
// drawing calls) and the browser's time between frames (which adds the drawing itself).
async function mixingTable(env, scale) {
  const context = await env.browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const g = await GamePage.open(context, env.server, '?ads-fill=none');
  await g.until(async () => (await g.object('handler:agreetoPrivacy'))?.colliderEnabled === true, 'the question');
  await g.touchTap('handler:agreetoPrivacy');
  await g.until(async () => (await g.object('handler:agreetoPrivacy')) === null, 'the menu');
  await g.touchTap('handler:OnClickPlayButton');
  await g.until(async () => (await g.object('handler:OnPageClick'))?.colliderEnabled === true, 'the book');
  await g.touchTap('handler:OnPageClick');
  await g.until(async () => (await g.state()).play.OnMixingItemNumber === 1, 'the first tool');
  const intervals = await g.page.evaluate(() => new Promise((resolve) => {
    const t = [];
    const tick = (now) => {
      t.push(now);
      if (t.length < 301) requestAnimationFrame(tick);
      else resolve(t.slice(1).map((x, i) => x - t[i]));
    };
    requestAnimationFrame(tick);
  }));
  const inGame = (await g.page.evaluate(() => window.muffora.frameTimes())).slice(-300);
  await context.close();
  return { scale, game: stats(inGame), interval: stats(intervals) };
}

const env = await startBrowser();
try {
  const sizes = downloadSizes();
  const total = sizes.reduce((s, r) => ({ raw: s.raw + r.raw, gzip: s.gzip + r.gzip, brotli: s.brotli + r.brotli }), { raw: 0, gzip: 0, brotli: 0 });
  console.log('download:');
  for (const r of [...sizes, { name: 'total', ...total }]) console.log(`  ${r.name.padEnd(14)} ${kb(r.raw).padStart(9)} raw ${kb(r.gzip).padStart(9)} gzip ${kb(r.brotli).padStart(9)} brotli`);
  const marks = await startTimes(env);
  console.log(`start (ms from navigation, ${runs} loads at 844x390, 2x):`);
  for (const name of Object.keys(marks[0])) {
    const s = stats(marks.map((m) => m[name]));
    console.log(`  ${name.padEnd(22)} median ${s.median.toFixed(0)}  max ${s.max.toFixed(0)}`);
  }
  for (const scale of [1, 2]) {
    const m = await mixingTable(env, scale);
    const f = (s) => `mean ${s.mean.toFixed(2)}  median ${s.median.toFixed(2)}  p95 ${s.p95.toFixed(2)}  max ${s.max.toFixed(2)}`;
    console.log(`mixing table, 844x390 at ${scale}x (ms over 300 frames):`);
    console.log(`  in the game        ${f(m.game)}`);
    console.log(`  between frames     ${f(m.interval)}`);
  }
} finally {
  await env.close();
}
