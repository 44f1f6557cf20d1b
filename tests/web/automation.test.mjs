// The page under ?automation=1 answers the protocol as the desktop game does: the same
// commands played on both, reply for reply, through a round of the game; plus what only the
// page does (a screenshot handed back as base64, no frame loop of its own, the end of the game).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { GamePage, startBrowser } from './support/browser.mjs';
import { DesktopGame, desktopBinary } from './support/desktop.mjs';
import { decodePng } from './support/png.mjs';

// Fixed clock and draws, and no ad fill (an interstitial would take the taps over the book).
const OPTIONS = { now: '2026-05-01T10:00:00', seed: 3, 'ads-fill': 'none' };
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

// Every command goes to the desktop game and to the page; the replies must agree.
class Twin {
  constructor(desktop, page) {
    this.desktop = desktop;
    this.page = page;
    this.commands = 0;
  }

  async sendLine(line) {
    const a = await this.desktop.sendLine(line);
    const b = await this.page.page.evaluate((l) => JSON.parse(window.muffora.command(l)), line);
    same(a, b, line);
    ++this.commands;
    return a;
  }

  send(cmd) {
    return this.sendLine(JSON.stringify(cmd));
  }

  async top() {
    return (await this.send({ cmd: 'state' })).stack.at(-1);
  }

  async shown(sel) {
    const r = await this.send({ cmd: 'get', sel });
    return r.ok && r.object.colliderEnabled !== false;
  }

  // Advances both in steps until `done` holds on the replies (at most `limit` seconds).
  async waitFor(done, limit, step = 0.1) {
    for (let t = 0; t < limit; t += step) {
      if (await done()) return true;
      await this.send({ cmd: 'advance', seconds: step });
    }
    return done();
  }
}

let env;
const binary = desktopBinary();
before(async () => {
  env = await startBrowser();
});
after(async () => {
  await env.close();
});

describe('the page under automation', { skip: binary ? false : 'no desktop build (build/muffora) to compare with' }, () => {
  test('plays a round with the desktop\'s replies', async () => {
    const desktop = new DesktopGame(binary, OPTIONS);
    const context = await env.browser.newContext();
    const twin = new Twin(desktop, await GamePage.open(context, env.server, QUERY));

    // Bad lines are answered alike and run no frame.
    for (const line of ['not json', '{"cmd":"fly"}', '{"cmd":"advance","frames":-1}', '{"cmd":"get","sel":"NoSuchClass"}']) {
      assert.equal((await twin.sendLine(line)).ok, false, line);
    }
    await twin.send({ cmd: 'advance', seconds: 0.5 });
    assert.ok(await twin.shown('handler:agreetoPrivacy'));
    assert.equal((await twin.send({ cmd: 'tap', sel: 'handler:agreetoPrivacy' })).hit, 'AgreeButton');
    await twin.send({ cmd: 'advance', seconds: 1 });
    assert.equal((await twin.send({ cmd: 'tap', sel: 'handler:OnClickPlayButton' })).hit, 'PlayButton');
    await twin.send({ cmd: 'advance', seconds: 1 });
    assert.equal(await twin.top(), 'SelectionScene');
    assert.ok(await twin.waitFor(() => twin.shown('handler:OnPageClick'), 3));
    await twin.send({ cmd: 'tap', sel: 'handler:OnPageClick' });
    assert.ok(await twin.waitFor(async () => (await twin.top()) === 'MixingScene', 3));

    // The six tools onto the bowl in turn, then on to the pouring table.
    const mixed = async () => (await twin.send({ cmd: 'state' })).play.OnMixingItemNumber;
    for (let i = 0; i < 6; ++i) {
      const tool = `MixingScene.onScreenItems[${i}]`;
      assert.ok(await twin.waitFor(async () => (await twin.send({ cmd: 'get', sel: tool })).object?.colliderEnabled === true, 4),
        `tool ${i} armed`);
      await twin.send({ cmd: 'drag', from: tool, to: 'tag:bowl', frames: 20 });
      assert.ok(await twin.waitFor(async () => (await mixed()) === i + 2, 15, 0.25), `tool ${i} handed over`);
    }
    await twin.send({ cmd: 'tap', sel: 'MixingScene.PuringButton' });
    await twin.send({ cmd: 'advance', seconds: 0.2 });
    assert.equal(await twin.top(), 'PouringScreen');

    for (const reading of ['settings', 'sounds', 'ads', 'urls', 'shares', 'log']) await twin.send({ cmd: reading });
    await twin.send({ cmd: 'key', key: 'back' });
    await twin.send({ cmd: 'advance', seconds: 1 });
    await twin.send({ cmd: 'state' });

    assert.deepEqual(twin.page.errors, []);
    await context.close();
    assert.equal(await desktop.close(), 0, desktop.stderr);
  });

  test('a screenshot without a path comes back as a PNG of the frame the desktop draws', async () => {
    const desktop = new DesktopGame(binary, OPTIONS);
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
  test('runs no frame of its own, advances at once, and ends with quit', async () => {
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

  test('outside automation the page answers readings only', async () => {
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
