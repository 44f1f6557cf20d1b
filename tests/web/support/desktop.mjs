// The desktop game under automation, for comparing the page's replies with the desktop's:
// one JSON line out, one reply line back, with a fresh data folder of its own and the source
// tree's assets.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The desktop binary: MUFFORA_DESKTOP_BINARY, else build/muffora; null when neither is there.
export function desktopBinary() {
  const named = process.env.MUFFORA_DESKTOP_BINARY;
  if (named) {
    if (!existsSync(named)) throw new Error(`MUFFORA_DESKTOP_BINARY names no file: ${named}`);
    return named;
  }
  const built = path.join(ROOT, 'build', 'muffora');
  return existsSync(built) ? built : null;
}

export class DesktopGame {
  // `options`: {name: value} given as --name value.
  constructor(binary, options) {
    this.dir = mkdtempSync(path.join(os.tmpdir(), 'muffora-web-test-'));
    this.assets = path.join(ROOT, 'assets');
    const args = ['--automation', '--assets', this.assets, '--data-dir', path.join(this.dir, 'data'),
      '--pictures-dir', path.join(this.dir, 'pictures')];
    for (const [name, value] of Object.entries(options)) args.push('--' + name, String(value));
    this.stderr = '';
    this.proc = spawn(binary, args, {
      stdio: ['pipe', 'pipe', 'pipe'],
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
    });
    this.proc.stderr.on('data', (d) => (this.stderr += d));
    this.exited = new Promise((resolve) => this.proc.on('exit', (code) => resolve(code)));
    this.lines = createInterface({ input: this.proc.stdout })[Symbol.asyncIterator]();
  }

  async sendLine(line) {
    this.proc.stdin.write(line + '\n');
    const next = await this.lines.next();
    if (next.done) throw new Error('the desktop game gave no reply to ' + line + '\n' + this.stderr);
    return JSON.parse(next.value);
  }

  file(name) {
    return path.join(this.dir, name);
  }

  // Ends the input (the game quits as after `quit`); the exit status once it has gone.
  async close() {
    this.proc.stdin.end();
    const code = await this.exited;
    rmSync(this.dir, { recursive: true, force: true });
    return code;
  }

  // For a test that failed half-way: the game goes, whatever it was doing.
  kill() {
    if (this.proc.exitCode === null && this.proc.signalCode === null) this.proc.kill('SIGKILL');
    rmSync(this.dir, { recursive: true, force: true });
  }
}
