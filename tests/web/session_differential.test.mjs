// One meaning of every player command in both front ends: random sequences
// of typed lines, undos (of one move or many), restarts and restores of
// saves made earlier in the sequence, played through greenhold-play (its
// player commands on standard input) and through the page's module (the
// same session sources, built for node), leave the same state and the same
// transcript. The terminal's transcript is its standard output without the
// echoes of its own player commands and its "Saved in" notes, which the
// page shows in its own way (buttons, a status line).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';
import { eachConcurrently, generator, randomCommand, vocabulary } from './random_play.mjs';
import { sourceDir } from './support.mjs';

const native = process.env.GREENHOLD_PLAY ?? join(sourceDir, 'build/release/tools/greenhold-play');
const pageModule = process.env.GREENHOLD_PAGE_NODE ?? join(sourceDir, 'build/web-build/greenhold-page.js');
const engineScript = join(process.env.GREENHOLD_WEB_DIR ?? join(sourceDir, 'build/web'), 'engine.js');
const SEQUENCES = Number(process.env.GREENHOLD_SEQUENCES ?? 400);
const SEED = 21;

for (const [what, path] of [
  ['the native greenhold-play', native],
  ["the page's module for node", pageModule],
  ["the page's engine.js", engineScript],
]) {
  if (!existsSync(path)) {
    throw new Error(`${what} is missing (${path}): run make build and make web first`);
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'greenhold-session-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const { Engine } = await import(engineScript);
const createPageModule = createRequire(import.meta.url)(pageModule);

async function pageEngine() {
  return new Engine(await createPageModule());
}

function runPlay(input) {
  return new Promise((resolve, reject) => {
    const child = spawn(native, ['--quiet'], { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', () => {});
    child.once('error', reject);
    child.once('close', (status) => resolve({ status, stdout: Buffer.concat(out).toString('latin1') }));
    child.stdin.on('error', () => {});
    child.stdin.end(input);
  });
}

// One step of a sequence: a typed line, or a player command.
function randomStep(random, words, saves) {
  const roll = random.below(100);
  if (roll < 8) {
    return { undo: random.chance(0.7) ? 1 : 1 + random.below(random.chance(0.2) ? 60 : 6) };
  }
  if (roll < 11) {
    return { restart: true };
  }
  if (roll < 15) {
    return { save: saves[random.below(saves.length)] };
  }
  if (roll < 19) {
    return { restore: saves[random.below(saves.length)] };
  }
  return { line: randomCommand(random, random.chance(0.01) ? words.quitting : words.playing) };
}

function terminalLine(step) {
  if (step.undo !== undefined) {
    return step.undo === 1 ? '/undo' : `/undo ${step.undo}`;
  }
  if (step.restart) {
    return '/restart';
  }
  if (step.save) {
    return `/save ${step.save}`;
  }
  if (step.restore) {
    return `/restore ${step.restore}`;
  }
  return step.line.replace(/^\//, '');
}

// Plays the steps through the page's module as the page would; returns the
// transcript's lines and the state at the end (its save text), or null for
// the state when a typed line ended the story with a quit (greenhold-play
// ends there too).
function playInPage(engine, steps) {
  const saved = new Map();
  const opening = engine.create();
  const lines = [];
  const show = (result) =>
    result.said.forEach((said) => lines.push(...engine.transcriptLines(said)));
  show(opening.opening);
  for (const step of steps) {
    if (step.save) {
      saved.set(step.save, engine.save());
      continue;
    }
    let result;
    if (step.undo !== undefined) {
      result = engine.undo(step.undo);
    } else if (step.restart) {
      result = engine.restart();
    } else if (step.restore) {
      if (!saved.has(step.restore)) {
        continue; // greenhold-play cannot read it either: no line is shown
      }
      result = engine.restore(saved.get(step.restore), step.restore);
    } else {
      result = engine.play(terminalLine(step));
    }
    show(result);
    if (step.line !== undefined && result.moved && result.end === 'quit') {
      return { lines, state: null };
    }
  }
  return { lines, state: engine.save() };
}

// Plays the steps through greenhold-play, then saves the state at the end.
async function playInTerminal(steps, finalSave) {
  const input = [...steps.map(terminalLine), `/save ${finalSave}`, ''].join('\n');
  const { stdout } = await runPlay(input);
  const lines = stdout.split('\n').slice(0, -1)
    .filter((line) => !line.startsWith('>/') && !line.startsWith('Saved in '));
  return { lines, state: existsSync(finalSave) ? readFileSync(finalSave, 'latin1') : null };
}

function randomSequences(count) {
  const random = generator(SEED);
  const words = vocabulary();
  return Array.from({ length: count }, (_, index) => {
    const saves = [0, 1, 2].map((n) => join(scratch, `s${index}-${n}.save`));
    const length = 1 + random.below(60);
    return { index, saves, steps: Array.from({ length }, () => randomStep(random, words, saves)) };
  });
}

describe('greenhold-play and the page play the same session', () => {
  test('the walkthrough with undos, a restart and a restore between', async () => {
    const commands = readFileSync(join(sourceDir, 'tests/play/walkthrough.commands'), 'latin1').split('\n').filter(Boolean);
    const save = join(scratch, 'walk.save');
    const steps = [
      ...commands.slice(0, 10).map((line) => ({ line })),
      { save }, { undo: 3 }, { restart: true }, { undo: 1 }, { restore: save }, { undo: 99 }, { restore: save },
      ...commands.slice(10).map((line) => ({ line })),
    ];
    const page = playInPage(await pageEngine(), steps);
    const terminal = await playInTerminal(steps, join(scratch, 'walk-end.save'));
    assert.deepEqual(page.lines, terminal.lines);
    assert.ok(page.lines.some((line) => /^Took back all \d+ moves: this is the start\.$/.test(line)), 'undo reaches the start');
    assert.ok(page.lines.includes('Thank you for playing Greenhold! I sincerely hope you'), 'the story is won');
    assert.equal(page.state, null, 'the walkthrough ends with a quit');
  });

  test(`${SEQUENCES} random sequences leave the same transcript and state`, async () => {
    const engine = await pageEngine();
    let compared = 0;
    const failure = await eachConcurrently(randomSequences(SEQUENCES), async (sequence) => {
      const terminal = await playInTerminal(sequence.steps, join(scratch, `end-${sequence.index}.save`));
      const page = playInPage(engine, sequence.steps);
      const label = `sequence ${sequence.index} (seed ${SEED}): ${JSON.stringify(sequence.steps)}`;
      assert.deepEqual(page.lines, terminal.lines, label);
      assert.equal(page.state, terminal.state, label);
      compared += page.state === null ? 0 : 1;
    });
    if (failure) {
      throw failure;
    }
    assert.ok(compared > SEQUENCES / 2, `most sequences end in a state to compare (${compared})`);
  });
});
