// A whole round through the protocol, stage by stage, as a player plays it (taps, drags,
// waits), for any driver with send(cmd): each stage says whether it reached the next screen.
// The same stages as the desktop's end-to-end round (tests/e2e/support/Round.cpp).
export class Round {
  constructor(driver) {
    this.d = driver;
  }

  send(cmd) {
    return this.d.send(cmd);
  }

  advance(seconds) {
    return this.send({ cmd: 'advance', seconds });
  }

  tap(sel) {
    return this.send({ cmd: 'tap', sel });
  }

  drag(from, to, release = true) {
    return this.send({ cmd: 'drag', from, to, frames: 24, release });
  }

  async object(sel) {
    const r = await this.send({ cmd: 'get', sel });
    return r.ok && r.object ? r.object : {};
  }

  // Something live matches `sel` (selectors see only what is active).
  async shown(sel) {
    return (await this.send({ cmd: 'get', sel })).ok === true;
  }

  async top() {
    return (await this.send({ cmd: 'state' })).stack.at(-1);
  }

  async play(field) {
    return (await this.send({ cmd: 'state' })).play[field];
  }

  // Advances in steps until `done()` holds, at most `limit` seconds.
  async waitFor(done, limit, step = 0.1) {
    for (let t = 0; t < limit; t += step) {
      if (await done()) return true;
      await this.advance(step);
    }
    return done();
  }

  // Waits until the object stands still (a tool that glides onto the table).
  async settle(sel) {
    let before = JSON.stringify((await this.object(sel)).position);
    for (let i = 0; i < 100; ++i) {
      await this.advance(0.1);
      const now = JSON.stringify((await this.object(sel)).position);
      if (now === before) return true;
      before = now;
    }
    return false;
  }

  async answerPrivacy() {
    await this.advance(0.5);
    if (!(await this.shown('handler:agreetoPrivacy'))) return false;
    await this.tap('handler:agreetoPrivacy');
    await this.advance(1.0);
    return true;
  }

  async toRecipeBook() {
    if (!(await this.waitFor(() => this.shown('handler:OnClickPlayButton'), 5))) return false;
    await this.tap('handler:OnClickPlayButton');
    return this.waitFor(async () => (await this.top()) === 'SelectionScene', 3);
  }

  async chooseRecipe() {
    await this.advance(0.5);
    if (!(await this.shown('handler:OnPageClick'))) return false;
    await this.tap('handler:OnPageClick');
    return this.waitFor(async () => (await this.top()) === 'MixingScene', 3);
  }

  async mix() {
    for (let i = 0; i < 6; ++i) {
      const tool = `MixingScene.onScreenItems[${i}]`;
      if (!(await this.waitFor(async () => (await this.object(tool)).colliderEnabled === true, 5))) return false;
      await this.drag(tool, 'tag:bowl');
      if (!(await this.waitFor(async () => (await this.play('OnMixingItemNumber')) >= i + 2, 20, 0.25))) return false;
    }
    if (!(await this.waitFor(() => this.shown('MixingScene.PuringButton'), 3))) return false;
    await this.tap('MixingScene.PuringButton');
    return this.waitFor(async () => (await this.top()) === 'PouringScreen', 3);
  }

  async pour() {
    await this.advance(1.0);
    for (let bowls = 0; !(await this.shown('handler:OnBakingButtonClick')); ++bowls) {
      if (bowls > 6 || !(await this.shown('PouringBowl'))) return false;
      const name = (await this.object('PouringBowl')).name;
      if (!(await this.settle('PouringBowl'))) return false;
      await this.drag('PouringBowl', 'tag:CakeShaper');
      const next = async () => (await this.object('PouringBowl')).name !== name || this.shown('handler:OnBakingButtonClick');
      if (!(await this.waitFor(next, 20))) return false;
    }
    await this.tap('handler:OnBakingButtonClick');
    return this.waitFor(async () => (await this.top()) === 'BakingScreen', 3);
  }

  async bake() {
    if (!(await this.waitFor(() => this.shown('handler:DoorClosed'), 3))) return false;
    await this.tap('handler:DoorClosed');
    if (!(await this.waitFor(async () => (await this.object('BakingScene.cakeShaper')).colliderEnabled === true, 3))) return false;
    await this.settle('BakingScene.cakeShaper');
    await this.drag('BakingScene.cakeShaper', 'tag:Oven');
    for (const knob of ['BakingScene.button1', 'BakingScene.button2']) {
      if (!(await this.waitFor(async () => (await this.object(knob)).colliderEnabled === true, 5))) return false;
      await this.tap(knob);
    }
    if (!(await this.waitFor(async () => (await this.object('BakingScene.cakeShaper2')).active === true, 25, 0.5))) return false;
    await this.settle('BakingScene.cakeShaper2');
    await this.drag('BakingScene.cakeShaper2', 'tag:CakeShaperPlacement2');
    if (!(await this.waitFor(() => this.shown('handler:OnNextButtonClick'), 5))) return false;
    await this.tap('handler:OnNextButtonClick');
    return this.waitFor(async () => (await this.top()) === 'DecorationScene', 3);
  }

  async chooseCup(index) {
    await this.advance(1.0);
    const cup = `CupOnShelf#${index}`;
    if (!(await this.shown(cup))) return false;
    await this.settle(cup);
    await this.drag(cup, 'tag:Cup');
    await this.advance(1.5);
    await this.tap('handler:Next1ButtonClick');
    return this.waitFor(async () => (await this.top()) === 'ToppingScreen', 3);
  }

  // Picks cream `name` and holds the brush on the cupcake until the next button shows.
  async cream(name) {
    await this.advance(0.5);
    await this.tap(`handler:OnToppingButtonClick@${name}`);
    await this.advance(0.5);
    await this.drag('ToppingBrush', 'tag:Topping', false);
    const whole = await this.waitFor(async () => (await this.object('ToppingScreen.nextButton')).active === true, 5);
    await this.send({ cmd: 'pointer', action: 'up', x: 640, y: 700 });
    return whole;
  }

  async toSprinkles() {
    await this.tap('ToppingScreen.nextButton');
    return this.waitFor(async () => (await this.top()) === 'SprinklesScene', 3);
  }
}
