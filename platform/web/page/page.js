// The page around the game: starts it with the options in the page's address, keeps its
// stored data in the browser, decodes the art, turns the page's events into the game's (touch
// comes through SDL itself; the browser's back and a hidden tab come from here), and offers
// window.muffora to a driver or a test.
'use strict';

(() => {
  const ASSETS = '/muffora/assets';
  const DATA = '/muffora/data';
  const PICTURES = '/muffora/pictures';
  // The labels' font cut down to the letters the pictures use (platform/web/art_font.py).
  const FONT = '/muffora/art-font.ttf';
  // Options a page address may carry, as ?name=value, handed to the game as --name value.
  const PASSED_OPTIONS = ['size', 'fps', 'now', 'seed', 'ads-latency', 'ads-fill'];

  const params = new URLSearchParams(location.search);
  const automation = params.get('automation') === '1';
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const again = document.getElementById('again');

  let game = null;  // the module, once the game runs
  let running = false;
  let markReady;

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  // Stored data: the data folder lives in the browser's IndexedDB. The game writes its files
  // as on the desktop; each change is copied to the browser right after the frame that made it.
  const storage = {fs: null, busy: false, again: false, queued: false, waiters: []};

  function persist() {
    if (!storage.fs) return;
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    storage.fs.syncfs(false, (err) => {
      if (err) console.error('muffora: cannot store the game data in the browser: ' + err);
      storage.busy = false;
      if (storage.again) {
        storage.again = false;
        persist();
        return;
      }
      storage.waiters.splice(0).forEach((resolve) => resolve());
    });
  }

  function dataChanged() {
    if (storage.queued) return;
    storage.queued = true;
    setTimeout(() => {
      storage.queued = false;
      persist();
    }, 0);
  }

  function underData(path) {
    return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/'));
  }

  // Every way a file of the data folder changes passes through one of these.
  function watchData(FS) {
    for (const name of ['write', 'rename', 'unlink', 'mkdir', 'rmdir']) {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        const first = args[0] && typeof args[0] === 'object' ? args[0].path : args[0];
        if (underData(first) || (name === 'rename' && underData(args[1]))) dataChanged();
        return result;
      };
    }
  }

  function mountStorage(M) {
    M.FS.mkdirTree(DATA);
    M.FS.mkdirTree(PICTURES);
    // Each automation run starts with nothing stored, as on a fresh data folder.
    if (automation) return;
    M.FS.mount(M.IDBFS, {}, DATA);
    M.addRunDependency('muffora-storage');
    M.FS.syncfs(true, (err) => {
      if (err) console.error('muffora: cannot read the game data stored in the browser: ' + err);
      watchData(M.FS);
      storage.fs = M.FS;
      M.removeRunDependency('muffora-storage');
    });
  }

  // Art: every SVG of the art folder decoded once, so the game can draw any of them at any
  // size at once (platform/web/BrowserSvg.cpp). A picture that names a font gets the labels'
  // font inside it: a picture drawn as an image sees no fonts but its own.
  function fontStyle(M) {
    let bytes;
    try {
      bytes = M.FS.readFile(FONT);
    } catch (e) {
      console.warn('muffora: no font at ' + FONT + ': pictures with words use the browser\'s');
      return '';
    }
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return '<style>@font-face{font-family:"DejaVu Sans";font-weight:100 900;font-style:normal;' +
        'src:url(data:font/ttf;base64,' + btoa(binary) + ')}</style>';
  }

  function pixels(value) {
    const m = /^\s*([0-9]*\.?[0-9]+)\s*(px)?\s*$/.exec(value || '');
    return m ? parseFloat(m[1]) : 0;
  }

  // The picture's own size: its width and height, else its view box, else what the browser says.
  function ownSize(text, image) {
    const root = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    let width = pixels(root.getAttribute('width'));
    let height = pixels(root.getAttribute('height'));
    if (!(width > 0 && height > 0) && !root.hasAttribute('width') && !root.hasAttribute('height')) {
      const box = (root.getAttribute('viewBox') || '').trim().split(/[\s,]+/).map(Number);
      if (box.length === 4) [width, height] = [box[2], box[3]];
    }
    if (!(width > 0 && height > 0)) [width, height] = [image.naturalWidth, image.naturalHeight];
    return {width, height};
  }

  async function prepareArt(M) {
    const folder = ASSETS + '/art';
    const art = new Map();
    let style = null;
    const names = M.FS.readdir(folder).filter((n) => n.endsWith('.svg'));
    await Promise.all(names.map(async (name) => {
      const path = folder + '/' + name;
      let text = new TextDecoder().decode(M.FS.readFile(path));
      if (text.includes('font-family')) {
        if (style === null) style = fontStyle(M);
        text = text.replace(/<svg\b[^>]*>/, (open) => open + style);
      }
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
      try {
        await image.decode();
        art.set(path, {image, ...ownSize(text, image)});
      } catch (e) {
        console.error('muffora: cannot read the picture ' + path);
      }
    }));
    M.mufforaArt = art;
  }

  // Sound: the browser starts it on a touch only, and it rests while the page is hidden.
  function soundContext() {
    return game && game.SDL2 && game.SDL2.audioContext;
  }

  function resumeSound() {
    const ctx = soundContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume().catch(() => {});
  }

  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    document.addEventListener(type, resumeSound, {capture: true, passive: true});
  }

  function pageHidden() {
    const ctx = soundContext();
    if (ctx && ctx.state === 'running') ctx.suspend();
    if (!running) return;
    game.ccall('muffora_page_hidden', null, [], []);
    persist();  // now: a page being left may run no more timers
  }

  document.addEventListener('visibilitychange', () => (document.hidden ? pageHidden() : resumeSound()));
  window.addEventListener('pagehide', pageHidden);

  // No scrolling, zooming, selecting or long-press menu under a finger.
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, {passive: false});
  for (const type of ['gesturestart', 'contextmenu', 'selectstart', 'dblclick']) document.addEventListener(type, stop);

  // The browser's back gesture is the device back key; the page stays where it is.
  function watchBack() {
    history.pushState({muffora: true}, '');
    window.addEventListener('popstate', () => {
      if (!running) return;
      game.ccall('muffora_back_key', null, [], []);
      history.pushState({muffora: true}, '');
    });
  }

  // A file the game hands over (the gallery's photo, a share): to the phone's share sheet
  // where the browser takes files, else downloaded under its own name.
  function offerFile({path, name, mime, title, text}) {
    const file = new File([game.FS.readFile(path)], name, {type: mime});
    const data = {files: [file]};
    if (title) data.title = title;
    if (text) data.text = text;
    const download = () => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(file);
      a.download = name;
      a.rel = 'noopener';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 60000);
    };
    if (navigator.canShare && navigator.canShare(data)) {
      // The player may close the sheet (AbortError); a sheet refused outright falls back.
      navigator.share(data).catch((e) => {
        if (e.name !== 'AbortError') download();
      });
    } else {
      download();
    }
  }

  function gameEnded() {
    running = false;
    muffora.ended = true;
    again.hidden = false;
  }

  again.addEventListener('click', () => location.reload());

  function call(name, argument) {
    if (!game) return JSON.stringify({ok: false, error: 'the game is still loading'});
    return game.ccall('muffora_call', 'string', ['string', 'string'], [name, argument]);
  }

  const muffora = {
    automation,
    ended: false,
    // Resolves once the game has booted (or failed to: see `error`).
    ready: new Promise((resolve) => (markReady = resolve)),
    error: '',
    // One automation protocol line in, its reply line out. Outside automation only the
    // readings (state, get, log, settings, screenshot, ...) are answered.
    command(line) {
      return call('command', String(line));
    },
    // Where a tap on the object `sel` (a protocol selector) lands, in the page's CSS pixels.
    pointOf(sel) {
      const reply = JSON.parse(call('point', String(sel)));
      if (!reply.ok) return reply;
      const r = canvas.getBoundingClientRect();
      return {ok: true, x: r.left + reply.x * r.width / canvas.width, y: r.top + reply.y * r.height / canvas.height};
    },
    // The sound output's state: "running", "suspended" (before a touch, or hidden) or "none".
    soundState() {
      const ctx = soundContext();
      return ctx ? ctx.state : 'none';
    },
    // Hands a file of the game's to the player as the gallery and the share sheet do:
    // {path, name, mime, title, text}.
    offerFile(file) {
      if (!game) throw new Error('the game is still loading');
      offerFile(file);
    },
    // How long each of the last frames took inside the game, in ms (oldest first).
    frameTimes() {
      return JSON.parse(call('frame-times', ''));
    },
    // Resolves once every change to the stored data has reached the browser's storage.
    storageSettled() {
      if (!storage.busy && !storage.queued) return Promise.resolve();
      return new Promise((resolve) => storage.waiters.push(resolve));
    },
  };
  window.muffora = muffora;

  const args = ['--assets', ASSETS, '--data-dir', DATA, '--pictures-dir', PICTURES];
  if (automation) args.push('--automation');
  for (const name of PASSED_OPTIONS) {
    const value = params.get(name);
    if (value !== null) args.push('--' + name, value);
  }

  createMuffora({
    canvas,
    preRun: [mountStorage],
    mufforaEnded: gameEnded,
    mufforaOfferFile: offerFile,
    mufforaBootFailed(text) {
      muffora.error = text;
      say('The game cannot start:\n' + text);
    },
    // A fault inside the game stops it: say so, and let whoever waits on `ready` know.
    onAbort(what) {
      running = false;
      muffora.error = muffora.error || 'the game stopped: ' + what;
      say('The game stopped.');
      markReady();
    },
  }).then(async (M) => {
    performance.mark('muffora-runtime-ready');
    await prepareArt(M);
    performance.mark('muffora-art-ready');
    game = M;
    say('');
    running = true;
    M.callMain(args);
    if (muffora.error) running = false;
    else if (!automation) watchBack();
    markReady();
  }, (e) => {
    muffora.error = String(e);
    say('The game cannot start: ' + e);
    markReady();
  });
})();
