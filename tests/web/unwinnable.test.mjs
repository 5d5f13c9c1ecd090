// The page module's word that a move left the story unwinnable (a turn's
// unwinnable, after a command or a restore), in headless chromium:
// right after the drop that loses the shipped story and nowhere else in it,
// again after an undo by restore, never while turned off, and on random
// plays exactly where the native greenhold-play warns (which
// tests/check/unwinnable_play_test.cpp holds to the exact dead set).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { openPage, sourceDir, startSession, walkthrough } from './support.mjs';
import { join } from 'node:path';

const native = process.env.GREENHOLD_PLAY ?? join(sourceDir, 'build/release/tools/greenhold-play');
const WARNING = 'The story can no longer be won from here.';

let session;
let page;
before(async () => {
  session = await startSession();
  page = await openPage(session);
  // A module of its own beside the page's, so that its game is untouched.
  await page.evaluate(async () => {
    const { Engine } = await import('/engine.js');
    window.probe = await Engine.load();
    window.probe.create();
  });
});
after(async () => {
  await session?.close();
});

// Each step is a command, 'restart', 'save' (keeps the state's text),
// 'back' (restores what 'save' kept) or 'off'/'on'; the result is, for each
// step, whether the module said it left the story unwinnable.
function play(steps) {
  return page.evaluate((list) => {
    const engine = window.probe;
    let kept = null;
    return list.map((step) => {
      if (step === 'restart') {
        engine.create();
        return false;
      }
      if (step === 'save') {
        kept = engine.save();
        return false;
      }
      if (step === 'off' || step === 'on') {
        engine.warnUnwinnable(step === 'on');
        return false;
      }
      const turn = step === 'back' ? engine.restore(kept) : engine.play(step);
      return turn.unwinnable;
    });
  }, steps);
}

const warnedAt = (flags) => flags.flatMap((flag, index) => (flag ? [index] : []));

test('the drop that loses the story is told at once, once, and again after an undo', async () => {
  const steps = ['restart', 'WEST', 'TAKE BARREL', 'EAST', 'save', 'DROP BARREL', 'NORTH', 'LOOK',
    'back', 'DROP BARREL', 'back', 'off', 'DROP BARREL', 'back', 'on', 'DROP BARREL'];
  assert.deepEqual(warnedAt(await play(steps)), [5, 9, 15]);
});

test('the walkthrough is never warned of', async () => {
  assert.deepEqual(warnedAt(await play(['restart', ...walkthrough()])), []);
});

test('1,000 random plays are warned of where greenhold-play warns', async () => {
  // Around the hut and the yards, where the barrel is lost or poured.
  const moves = ['WEST', 'EAST', 'NORTH', 'TAKE BARREL', 'DROP BARREL', 'POUR BARREL', 'LOOK'];
  let seed = 27;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const lines = [];
  for (let p = 0; p < 1000; p += 1) {
    lines.push('restart');
    for (let n = 0; n < 12; n += 1) {
      lines.push(moves[random(moves.length)]);
    }
  }
  const typed = lines.map((line) => (line === 'restart' ? '/restart' : line));
  const run = spawnSync(native, ['--quiet'], {
    input: `${typed.slice(1).join('\n')}\n`,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  assert.equal(run.status, 0, run.stderr);
  const shown = [false];
  for (const line of run.stdout.split('\n')) {
    if (line.startsWith('>')) {
      shown.push(false);
    } else if (line.startsWith(WARNING)) {
      shown[shown.length - 1] = true;
    }
  }
  const inPage = await play(lines);
  assert.ok(warnedAt(shown).length >= 10, `random play lost the story ${warnedAt(shown).length} times`);
  assert.deepEqual(warnedAt(inPage), warnedAt(shown));
});
