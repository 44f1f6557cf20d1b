// The page under ?automation=1 answers the protocol as the desktop game does: the same
// commands played on both, reply for reply, through a round of the game; plus what only the
// page does (a screenshot handed back as base64, no frame loop of its own, the end of the game).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { GamePage, startBrowser } from './support/browser.mjs';
import { DesktopGame, desktopBinary } from './support/desktop.mjs';
import { decodePng } from './support/png.mjs';
import { Round } from './support/round.mjs';

// Fixed clock and draws, and no ad fill (an interstitial would take the taps over the book).
const OPTIONS = { now: '2024-03-05T17:08:09', seed: 3, 'ads-fill': 'none' };
const QUERY = '?automation=1&' + new URLSearchParams(OPTIONS);

// Numbers may differ in their last bits between the two builds' maths libraries.
function same(a, b, where = 'reply') {
  if (typeof a === 'number' && typeof b === 'number') {
    assert.ok(Math.abs(a - b) <= 1e-5 * Math.max(1, Math.abs(a)), `${where}: ${a} (desktop) vs ${b} (page)`);
  } else if (a && b && typeof a === 'object' && typeof b === 'object') {
    assert.equal(Array.isArray(a), Array.isArray(b), where);
    assert.deepEqual(Object.keys(a).sort(), Object.keys(b).sort(), where);
    for (const k of Object.keys(a)) same(a[k], b[k], `${where}.${k}`);
  } else {
    assert.deepEqual(b, a, where);
  }
}

// Every command goes to the desktop game and to the page; the replies must agree, with the
// desktop's folders read as the page's.
class Twin {
  constructor(desktop, page) {
    this.desktop = desktop;
    this.page = page;
    this.commands = 0;
  }

  async sendLine(line) {
    const a = await this.desktop.sendLine(line);
    const b = await this.page.page.evaluate((l) => JSON.parse(window.muffora.command(l)), line);
    const folders = JSON.stringify(a).replaceAll(this.desktop.file('data'), '/muffora/data')
        .replaceAll(this.desktop.file('pictures'), '/muffora/pictures').replaceAll(this.desktop.assets, '/muffora/assets');
    same(JSON.parse(folders), b, line);
    ++this.commands;
    return b;
  }

  send(cmd) {
    return this.sendLine(JSON.stringify(cmd));
  }
}

// A test that hangs fails after this long rather than holding CI up (the game runs in real
// time in the touch tests; the slowest takes about half a minute here).
const PATIENCE = 240_000;

let env;
const binary = desktopBinary();
before(async () => {
  env = await startBrowser();
});
after(async () => {
  await env.close();
});

describe('the page under automation', { skip: binary ? false : 'no desktop build (build/muffora) to compare with' }, () => {
  test('plays a whole round with the desktop\'s replies, the photo a download of the page', { timeout: PATIENCE }, async (t) => {
    const desktop = new DesktopGame(binary, OPTIONS);
    t.after(() => desktop.kill());
    const context = await env.browser.newContext({ acceptDownloads: true });
    const page = await GamePage.open(context, env.server, QUERY);
    const twin = new Twin(desktop, page);
    const r = new Round(twin);

    // Bad lines are answered alike and run no frame.
    for (const line of ['not json', '{"cmd":"fly"}', '{"cmd":"advance","frames":-1}', '{"cmd":"get","sel":"NoSuchClass"}']) {
      assert.equal((await twin.sendLine(line)).ok, false, line);
    }
    for (const [stage, done] of [['the privacy question', () => r.answerPrivacy()], ['the book', () => r.toRecipeBook()],
      ['a recipe', () => r.chooseRecipe()], ['the mixing table', () => r.mix()], ['the pouring table', () => r.pour()],
      ['the oven', () => r.bake()], ['the cup tray', () => r.chooseCup(1)], ['the cream', () => r.cream('2')],
      ['on to the sprinkles', () => r.toSprinkles()]]) {
      assert.ok(await done(), `${stage}: the round stopped on ${await r.top()}`);
    }
    for (const b of ['0', '3', '5', 'Bin', 'Bin', '1']) {
      await r.tap(`handler:OnSprinkleButtonClick@${b}`);
      await r.advance(0.2);
    }
    await r.tap('handler:OnNextButtonnClick');
    await r.advance(0.5);

    // The photo goes into the album, and from there to the player as a download.
    const [download] = await Promise.all([page.page.waitForEvent('download'), r.tap('handler:CameraBtnClick').then(() => r.advance(0.5))]);
    assert.match(download.suggestedFilename(), /^Muffora 2024-03-05_17-\d\d-\d\d_1_05-03-24\.png$/);
    const photo = decodePng(readFileSync(await download.path()));
    assert.deepEqual([photo.width, photo.height], [1280, 720]);

    await r.tap('handler:OnclickSharebtn');
    await r.advance(0.3);
    await r.tap('handler:Screenshot');
    await r.advance(0.3);
    assert.equal((await r.send({ cmd: 'shares' })).shares.length, 2);
    await r.tap('handler:OnPlayAgainButtonClick');
    await r.advance(0.3);
    assert.ok(await r.chooseRecipe(), 'a second round');
    for (const reading of ['settings', 'sounds', 'ads', 'urls', 'log']) await r.send({ cmd: reading });

    assert.deepEqual(page.errors, []);
    await context.close();
    assert.equal(await desktop.close(), 0, desktop.stderr);
  });

  test('the house ads come and go as on the desktop: banner, the book\'s interstitial, a rewarded video', { timeout: PATIENCE }, async (t) => {
    const options = { now: OPTIONS.now, seed: 3 };  // the ads filled, as a player gets them
    const desktop = new DesktopGame(binary, options);
    t.after(() => desktop.kill());
    const context = await env.browser.newContext();
    const twin = new Twin(desktop, await GamePage.open(context, env.server, '?automation=1&' + new URLSearchParams(options)));
    const r = new Round(twin);
    assert.ok(await r.answerPrivacy());
    await r.advance(2);
    assert.equal((await r.tap('handler:OnClickPlayButton')).hit, 'PlayButton');
    await r.advance(0.5);
    const shows = async (kind) => (await r.send({ cmd: 'ads' })).events.filter((e) => e.event === 'show' && e.kind === kind).length;
    assert.equal(await shows('interstitial'), 1, 'the book asks for one as it opens');
    assert.equal((await r.tap('handler:OnClickPageRight')).hit, null, 'the ad is in front');
    assert.equal((await r.send({ cmd: 'ad', action: 'close' })).ok, true);
    await r.advance(0.5);
    await r.tap('handler:OnClickPageRight');
    await r.advance(1.5);
    // The locked recipe's video, watched to its reward.
    assert.equal((await r.tap('name:Recipe3')).hit, 'Lock');
    await r.advance(2);
    await r.send({ cmd: 'ad', action: 'reward' });
    await r.advance(1);
    for (const reading of ['state', 'log']) await r.send({ cmd: reading });
    const events = (await r.send({ cmd: 'ads' })).events.map((e) => `${e.event}:${e.kind}`);
    for (const e of ['loaded:banner', 'show:interstitial', 'closed:interstitial', 'show:rewarded', 'reward:rewarded']) {
      assert.ok(events.includes(e), `${e} in ${events.join(' ')}`);
    }
    assert.equal((await r.send({ cmd: 'settings' })).settings.Recipe3LeafRight2, 1, 'the video unlocked the recipe');
    await context.close();
    assert.equal(await desktop.close(), 0, desktop.stderr);
  });

  test('a screenshot without a path comes back as a PNG of the frame the desktop draws', { timeout: PATIENCE }, async (t) => {
    const desktop = new DesktopGame(binary, OPTIONS);
    t.after(() => desktop.kill());
    const context = await env.browser.newContext();
    const g = await GamePage.open(context, env.server, QUERY);
    const twin = new Twin(desktop, g);
    await twin.send({ cmd: 'advance', seconds: 1 });

    const reply = await g.send({ cmd: 'screenshot' });
    assert.equal(reply.ok, true, JSON.stringify(reply));
    const page = decodePng(Buffer.from(reply.png, 'base64'));
    assert.equal((await desktop.sendLine(JSON.stringify({ cmd: 'screenshot', path: desktop.file('shot.png') }))).ok, true);
    const shot = decodePng(readFileSync(desktop.file('shot.png')));
    assert.deepEqual([page.width, page.height], [1280, 720]);
    assert.deepEqual([page.width, page.height], [shot.width, shot.height]);
    // The same scene drawn: the two rasterisers differ only at the edges of shapes.
    let diff = 0;
    for (let i = 0; i < page.rgba.length; ++i) diff += Math.abs(page.rgba[i] - shot.rgba[i]);
    const mean = diff / page.rgba.length;
    assert.ok(mean < 4, `mean difference per channel ${mean.toFixed(2)}`);
    assert.equal((await g.send({ cmd: 'advance', frames: 0 })).frame, 60, 'the screenshot ran no frame');

    await context.close();
    assert.equal(await desktop.close(), 0);
  });
});

describe('the page under automation, alone', () => {
  test('a file handed over goes to the Web Share API with files where there is one, else downloads', { timeout: PATIENCE }, async () => {
    const context = await env.browser.newContext({ acceptDownloads: true });
    // Chromium on Linux has no share sheet: a stand-in one notes what it is given.
    await context.addInitScript(() => {
      window.shared = [];
      if (new URLSearchParams(location.search).has('sheet')) {
        navigator.canShare = (data) => Boolean(data && data.files && data.files.length);
        navigator.share = async (data) => {
          window.shared.push({ title: data.title, text: data.text,
            files: data.files.map((f) => ({ name: f.name, type: f.type, size: f.size })) });
        };
      }
    });
    const g = await GamePage.open(context, env.server, QUERY + '&sheet');
    const r = new Round(g);
    assert.ok(await r.answerPrivacy());
    // The game's own file: the settings store it has just written.
    const file = { path: '/muffora/data/settings.db', name: 'settings.db', mime: 'application/x-sqlite3', title: 'T', text: 'Hello\nhttps://muffora.example/' };
    await g.page.evaluate((f) => window.muffora.offerFile(f), file);
    const shared = await g.page.evaluate(() => window.shared);
    assert.equal(shared.length, 1);
    assert.deepEqual([shared[0].title, shared[0].text, shared[0].files[0].name, shared[0].files[0].type],
      ['T', 'Hello\nhttps://muffora.example/', 'settings.db', 'application/x-sqlite3']);
    assert.ok(shared[0].files[0].size > 0);

    const plain = await GamePage.open(context, env.server, QUERY);
    await new Round(plain).answerPrivacy();
    const [download] = await Promise.all([plain.page.waitForEvent('download'),
      plain.page.evaluate((f) => window.muffora.offerFile(f), file)]);
    assert.equal(download.suggestedFilename(), 'settings.db');
    assert.equal(await plain.page.evaluate(() => window.shared.length), 0);
    await context.close();
  });

  test('runs no frame of its own, advances at once, and ends with quit', { timeout: PATIENCE }, async () => {
    const context = await env.browser.newContext();
    const g = await GamePage.open(context, env.server, QUERY);
    await g.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    assert.equal((await g.state()).frame, 0, 'no frame before a command');
    const r = await g.send({ cmd: 'advance', frames: 600 });
    assert.deepEqual([r.ok, r.frame], [true, 600]);
    assert.ok(Math.abs(r.time - 10) < 1e-5, `${r.time} s of game time`);
    assert.deepEqual(await g.send({ cmd: 'quit' }), { ok: true });
    assert.equal(await g.page.evaluate(() => window.muffora.ended), true);
    const late = await g.send({ cmd: 'state' });
    assert.equal(late.ok, false);
    assert.match(late.error, /ended/);
    await context.close();
  });

  test('outside automation the page answers readings only', { timeout: PATIENCE }, async () => {
    const context = await env.browser.newContext();
    const g = await GamePage.open(context, env.server, '?ads-fill=none');
    for (const cmd of ['advance', 'tap', 'drag', 'pointer', 'key', 'ad', 'quit']) {
      const r = await g.send({ cmd, frames: 1, sel: 'tag:bowl' });
      assert.equal(r.ok, false, cmd);
      assert.match(r.error, /automation=1/, cmd);
    }
    for (const cmd of ['state', 'settings', 'log', 'sounds', 'ads', 'urls', 'shares']) {
      assert.equal((await g.send({ cmd })).ok, true, cmd);
    }
    await context.close();
  });
});
