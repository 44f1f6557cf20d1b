// The browser tests' way of playing the page: the built page (build-web/) served on the
// loopback address, Debian's Chromium driven by Playwright, a phone's screen with touch, and
// the readings of window.muffora.command.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../../scripts/web/serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const SITE = process.env.MUFFORA_WEB_SITE || path.join(ROOT, 'build-web');

// The Chromium on PATH, unless MUFFORA_CHROMIUM names another.
export function chromiumPath() {
  if (process.env.MUFFORA_CHROMIUM) return process.env.MUFFORA_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// A machine with no way out: Chromium must not reach for its own services.
const QUIET = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', '--no-first-run', '--autoplay-policy=user-gesture-required'];

export async function startBrowser() {
  const server = await serve(SITE, 0);
  const browser = await chromium.launch({ executablePath: chromiumPath(), args: QUIET });
  return {
    server, browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A phone: CSS pixels, twice as many device pixels, touch as the pointer.
export async function phone(env, width, height) {
  return env.browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
}

export class GamePage {
  constructor(page, server) {
    this.page = page;
    this.server = server;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }

  static async open(context, server, query = '') {
    const g = new GamePage(await context.newPage(), server);
    await g.load(query);
    return g;
  }

  async load(query = '') {
    await this.page.goto(this.server.url + query);
    await this.ready();
  }

  async reload() {
    await this.page.reload();
    await this.ready();
  }

  async ready() {
    const error = await this.page.evaluate(async () => {
      await window.muffora.ready;
      return window.muffora.error;
    });
    if (error) throw new Error('the game did not start: ' + error);
  }

  // One protocol command, its reply as an object.
  async send(cmd) {
    return this.page.evaluate((line) => JSON.parse(window.muffora.command(line)), JSON.stringify(cmd));
  }

  async state() {
    return this.send({ cmd: 'state' });
  }

  async top() {
    const stack = (await this.state()).stack;
    return stack[stack.length - 1];
  }

  async object(sel) {
    const r = await this.send({ cmd: 'get', sel });
    return r.ok ? r.object : null;
  }

  // Lets the page run display frames until `done()` holds (the game runs in real time here).
  async until(done, what, frames = 1200) {
    for (let i = 0; i < frames; ++i) {
      if (await done()) return;
      await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
    throw new Error(`gave up waiting for ${what} after ${frames} frames`);
  }

  async frames(n) {
    for (let i = 0; i < n; ++i) await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }

  // The page point (CSS pixels) a tap on the object lands on.
  async pointOf(sel) {
    const p = await this.page.evaluate((s) => window.muffora.pointOf(s), sel);
    if (!p.ok) throw new Error(`no point for ${sel}: ${p.error}`);
    return { x: p.x, y: p.y };
  }

  // A finger down and up on the object, as the phone's screen reports it.
  async touchTap(sel) {
    const p = await this.pointOf(sel);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Raw touch points through the browser's input (the touch drag Playwright has no call for):
  // touchStart and touchMove list every finger on the screen, touchEnd the fingers lifted.
  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id: p.id ?? id })),
    });
  }
}
