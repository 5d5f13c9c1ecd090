// The WebAssembly build is the same engine: greenhold-play compiled by
// emscripten and run under node prints what the native greenhold-play
// prints (standard output, standard error and exit status), on the
// walkthrough, on a story of other tables, and on thousands of random
// command sequences drawn from the story's vocabulary with a fixed seed,
// played fifty to a run with greenhold-play's /restart between them.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { eachConcurrently, generator, randomCommand, vocabulary } from './random_play.mjs';
import { sourceDir } from './support.mjs';

const native = process.env.GREENHOLD_PLAY ?? join(sourceDir, 'build/release/tools/greenhold-play');
const wasm = process.env.GREENHOLD_PLAY_WASM ?? join(sourceDir, 'build/web-build/greenhold-play.js');
const SEQUENCES = Number(process.env.GREENHOLD_SEQUENCES ?? 3000);
const SEED = 14;

for (const [what, path] of [['the native greenhold-play', native], ['the WebAssembly greenhold-play', wasm]]) {
  if (!existsSync(path)) {
    throw new Error(`${what} is missing (${path}): run make build and make web first`);
  }
}

function run(command, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.once('error', reject);
    child.once('close', (status, signal) =>
      resolve({ status, signal, stdout: Buffer.concat(out).toString('latin1'), stderr: Buffer.concat(err).toString('latin1') }));
    child.stdin.on('error', () => {}); // a player that quit early stops reading
    child.stdin.end(input);
  });
}

const playNative = (args, input) => run(native, args, input);
const playWasm = (args, input) => run(process.execPath, [wasm, ...args], input);

async function assertSame(args, input, label) {
  const [expected, actual] = await Promise.all([playNative(args, input), playWasm(args, input)]);
  assert.deepEqual(actual, expected, label);
  return expected;
}

// Batches of random sequences, each a game from the start: within a batch
// "/restart" begins the next one. A sequence never quits, so the batch goes
// on; the last one of a batch ends by quitting now and then.
function randomBatches(count, perBatch) {
  const random = generator(SEED);
  const words = vocabulary();
  const batches = [];
  for (let first = 0; first < count; first += perBatch) {
    const sequences = [];
    for (let i = first; i < Math.min(first + perBatch, count); i += 1) {
      const length = 1 + random.below(40);
      sequences.push(Array.from({ length }, () => randomCommand(random, words.playing)).join('\n'));
    }
    const ending = random.chance(0.5) ? `\n${random.pick(words.quitting)}` : '';
    batches.push({ first, count: sequences.length, input: `${sequences.join('\n/restart\n')}${ending}\n` });
  }
  return batches;
}

describe('greenhold-play in WebAssembly under node', () => {
  test('prints the walkthrough as the native build does, progress lines included', async () => {
    const walkthrough = readFileSync(join(sourceDir, 'tests/play/walkthrough.commands'));
    const result = await assertSame([], walkthrough, 'the walkthrough');
    assert.equal(result.stdout, readFileSync(join(sourceDir, 'tests/play/walkthrough.golden'), 'latin1'));
    await assertSame(['--tables', join(sourceDir, 'data')], walkthrough, 'the walkthrough from table files');
  });

  test('answers --help, --version and a wrong argument as the native build does', async () => {
    for (const args of [['--help'], ['--version'], ['--bogus']]) {
      await assertSame(args, '', args.join(' '));
    }
  });

  test('plays other tables, diagnostics and all, as the native build does', async () => {
    const tables = join(sourceDir, 'tests/web/fixtures/markup');
    const result = await assertSame(['--tables', tables], 'LOOK\nWAVE\nUNDO\nlamp\nQUIT\nLOOK\n', 'the markup story');
    assert.match(result.stderr, /Unknown effect <SCRIPT>/);
    await assertSame(['--tables', join(tables, 'missing')], 'LOOK\n', 'a folder without tables');
  });

  test(`prints what the native build prints on ${SEQUENCES} random command sequences`, async () => {
    const batches = randomBatches(SEQUENCES, 50);
    assert.equal(batches.reduce((sum, batch) => sum + batch.count, 0), SEQUENCES);
    const failure = await eachConcurrently(batches, (batch) =>
      assertSame(['--quiet'], batch.input,
        `random sequences ${batch.first} to ${batch.first + batch.count - 1} (seed ${SEED}):\n${batch.input}`));
    if (failure) {
      throw failure;
    }
  });
});
