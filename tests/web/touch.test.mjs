// The page played as on a phone, by touch, in portrait and landscape: the privacy question,
// the menu, the recipe book and a tool dragged onto the bowl, a second finger ignored, the
// answer kept over a reload; the letterbox, the back key and the browser's back, the sound
// resting while the page is hidden, and links in a tab of their own.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { GamePage, phone, startBrowser } from './support/browser.mjs';
import { decodePng, pixelAt } from './support/png.mjs';

const BAR = [18, 12, 10, 255];  // the letterbox's dark, around the 1280x720 layout
// No ad fill: an interstitial over the book would take the touches meant for the game.
const QUIET_ADS = '?ads-fill=none';

// A test that hangs fails after this long rather than holding CI up (the game runs in real
// time in the touch tests; the slowest takes about half a minute here).
const PATIENCE = 240_000;

let env;
before(async () => {
  env = await startBrowser();
});
after(async () => {
  await env.close();
});

// Past the privacy question with a touch on its Yes; the menu is on screen after.
async function shown(g, sel) {
  const o = await g.object(sel);
  return o !== null && o.colliderEnabled !== false;
}

async function agree(g) {
  await g.until(() => shown(g, 'handler:agreetoPrivacy'), 'the privacy question');
  await g.touchTap('handler:agreetoPrivacy');
  await g.until(async () => (await g.object('handler:agreetoPrivacy')) === null, 'the question to go');
}

async function toTheBook(g) {
  await g.touchTap('handler:OnClickPlayButton');
  await g.until(async () => (await g.top()) === 'SelectionScene', 'the recipe book');
}

describe('by touch on a phone', () => {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    test(`${width}x${height}: from the privacy question to a tool in the bowl, the answer kept`, { timeout: PATIENCE }, async () => {
      const context = await phone(env, width, height);
      const g = await GamePage.open(context, env.server, QUIET_ADS);

      // The canvas fills the page; the layout is letterboxed in the game's own dark.
      const rect = await g.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      assert.deepEqual([rect.left, rect.top, rect.width, rect.height], [0, 0, width, height]);
      const shot = await g.send({ cmd: 'screenshot' });
      assert.equal(shot.ok, true, JSON.stringify(shot));
      const frame = decodePng(Buffer.from(shot.png, 'base64'));
      assert.deepEqual([frame.width, frame.height], [width * 2, height * 2], 'drawn at the phone\'s pixels');
      const edge = width < height ? pixelAt(frame, frame.width >> 1, 4) : pixelAt(frame, 4, frame.height >> 1);
      assert.deepEqual(edge, BAR, 'the letterbox');
      assert.notDeepEqual(pixelAt(frame, frame.width >> 1, frame.height >> 1), BAR, 'the game in the middle');

      assert.equal((await g.state()).stack.at(-1), 'MainMenu');
      await agree(g);
      assert.equal((await g.send({ cmd: 'settings' })).settings.agreedprivacy, 1);

      // The answer is in the browser's storage: a reload asks no more.
      await g.page.evaluate(() => window.muffora.storageSettled());
      await g.reload();
      await g.until(async () => (await g.state()).frame >= 30, 'half a second of play');
      assert.equal(await g.object('handler:agreetoPrivacy'), null, 'asked again after a reload');
      assert.equal((await g.send({ cmd: 'settings' })).settings.agreedprivacy, 1);

      await toTheBook(g);
      await g.until(async () => (await g.object('handler:OnPageClick'))?.colliderEnabled === true, 'a recipe to tap');
      await g.touchTap('handler:OnPageClick');
      await g.until(async () => (await g.top()) === 'MixingScene', 'the mixing table');

      // The flour bag dragged onto the bowl by one finger, while a second finger taps the
      // main-menu button: the second finger does nothing.
      const tool = 'MixingScene.onScreenItems[0]';
      await g.until(async () => (await g.object(tool))?.colliderEnabled === true, 'the first tool to arm');
      const from = await g.pointOf(tool), to = await g.pointOf('tag:bowl');
      const other = await g.pointOf('handler:OnMainMenuButtonClick');
      const at = (t) => ({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 0 });
      await g.touch('touchStart', [at(0)]);
      await g.frames(1);
      for (let k = 1; k <= 20; ++k) {
        if (k === 5) await g.touch('touchStart', [at(0.25), { ...other, id: 1 }]);
        else if (k === 7) await g.touch('touchEnd', [{ ...other, id: 1 }]);  // the points lifted
        else await g.touch('touchMove', k === 6 ? [at(0.3), { ...other, id: 1 }] : [at(k / 20)]);
        await g.frames(1);
      }
      await g.touch('touchEnd', [at(1)]);
      await g.until(async () => (await g.state()).play.OnMixingItemNumber === 2, 'the bag to dock and the milk to come');
      assert.equal(await g.top(), 'MixingScene', 'the second finger pressed the main-menu button');

      // Nothing scrolled, zoomed or selected under the fingers.
      assert.deepEqual(await g.page.evaluate(() => [scrollX, scrollY, visualViewport.scale, String(getSelection())]), [0, 0, 1, '']);
      assert.deepEqual(g.errors, []);
      await context.close();
    });
  }

  test('Escape and the browser\'s back are the back key; back on the menu ends the game and the page offers a new one', { timeout: PATIENCE }, async () => {
    const context = await phone(env, 390, 844);
    const g = await GamePage.open(context, env.server, QUIET_ADS);
    await agree(g);
    await toTheBook(g);
    await g.page.keyboard.press('Escape');
    await g.until(async () => (await g.top()) === 'MainMenu', 'Escape to leave the book');

    await toTheBook(g);
    const address = g.page.url();
    await g.page.goBack();
    await g.until(async () => (await g.top()) === 'MainMenu', 'the browser\'s back to leave the book');
    assert.equal(g.page.url(), address);
    await toTheBook(g);
    await g.page.goBack();
    await g.until(async () => (await g.top()) === 'MainMenu', 'a second back as well');

    // The back key on the menu ends the game, as on a phone; the page offers a new one.
    await g.page.keyboard.press('Escape');
    await g.page.waitForFunction(() => window.muffora.ended);
    await g.page.locator('#again').tap();
    await g.page.waitForFunction(() => !window.muffora.ended);
    await g.ready();
    assert.equal((await g.state()).stack.at(-1), 'MainMenu');
    assert.deepEqual(g.errors, []);
    await context.close();
  });

  test('the sound rests while the page is hidden, whatever is touched, and comes back with it', { timeout: PATIENCE }, async () => {
    const context = await phone(env, 844, 390);
    const g = await GamePage.open(context, env.server, QUIET_ADS);
    const sound = () => g.page.evaluate(() => window.muffora.soundState());
    await agree(g);
    await g.until(async () => (await sound()) === 'running', 'the sound to start with a touch');

    const showPage = (hidden) => g.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await showPage(true);
    await g.until(async () => (await sound()) === 'suspended', 'the sound to rest');
    await g.page.evaluate(() => document.dispatchEvent(new Event('touchend')));
    await g.frames(10);
    assert.equal(await sound(), 'suspended', 'a touch on a hidden page woke the sound');
    await showPage(false);
    await g.until(async () => (await sound()) === 'running', 'the sound to come back');
    await context.close();
  });

  test('the privacy policy, a page of the game\'s own, opens in a tab without a handle on the game', { timeout: PATIENCE }, async () => {
    const context = await phone(env, 390, 844);
    const g = await GamePage.open(context, env.server, QUIET_ADS);
    await g.until(() => shown(g, 'name:PrivacyPolicyButton'), 'the privacy question');
    const [tab] = await Promise.all([context.waitForEvent('page'), g.touchTap('name:PrivacyPolicyButton')]);
    await tab.waitForLoadState();
    assert.equal(tab.url(), env.server.url + 'privacy/policy.html');
    assert.equal(await tab.title(), 'Muffora: privacy policy');
    assert.equal(await tab.evaluate(() => window.opener), null);
    assert.deepEqual((await g.send({ cmd: 'urls' })).urls, ['file:///muffora/assets/privacy/policy.html']);
    await context.close();
  });
});
