// Random play shared by the differential tests: a generator whose sequence
// is fixed by its seed, the story's vocabulary, commands as a player might
// type them, and running work a few items at a time.
import { readFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join } from 'node:path';
import { sourceDir } from './support.mjs';

// mulberry32: a small generator whose sequence is fixed by its seed.
export function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (n) => Math.floor(next() * n),
    pick(items) {
      return items[this.below(items.length)];
    },
    chance: (p) => next() < p,
  };
}

// The story's vocabulary: the synonyms of each word of the word table, and
// apart from them those of the words of the rules that end the game.
export function vocabulary() {
  const read = (name) => readFileSync(join(sourceDir, 'data', name), 'latin1').split('\n').filter(Boolean);
  const words = read('words.txt').map((line) => (line.split('|')[1] ?? '').split(',').filter(Boolean));
  const quitting = new Set(
    read('actions.txt')
      .map((line) => line.split('|'))
      .filter((columns) => (columns[4] ?? '').includes('QUIT_GAME'))
      .flatMap((columns) => columns[0].split(' ')),
  );
  const quitWords = words.filter((synonyms) => synonyms.some((text) => quitting.has(text)));
  return {
    playing: words.filter((synonyms) => !quitWords.includes(synonyms)).flat(),
    quitting: quitWords.flat(),
  };
}

// A command as a player might type it: mostly the story's words, now and
// then a word it does not know, lower case, punctuation, runs of spaces, or
// more than fit the command line; and now and then a player command that
// takes moves back.
export function randomCommand(random, words) {
  if (random.chance(0.02)) {
    return random.chance(0.5) ? '' : random.pick(words).repeat(20);
  }
  if (random.chance(0.03)) {
    return random.pick(['/undo', `/undo ${1 + random.below(5)}`]);
  }
  const count = 1 + random.below(random.chance(0.1) ? 6 : 3);
  const pieces = [];
  for (let i = 0; i < count; i += 1) {
    let word = random.chance(0.05) ? random.pick(['XYZZY', 'PLUGH', 'FOO', '42']) : random.pick(words);
    if (random.chance(0.05)) {
      word = word.toLowerCase();
    }
    if (random.chance(0.03)) {
      word += random.pick(['!', ',', '.', '?', "'", '-']);
    }
    pieces.push(word);
  }
  return pieces.join(random.chance(0.05) ? '   ' : ' ');
}

// Runs `work` on every item, a few at a time; resolves to the first failure.
export async function eachConcurrently(items, work) {
  const workers = Math.max(1, Math.min(8, availableParallelism() - 1));
  let next = 0;
  let failure = null;
  const worker = async () => {
    while (next < items.length && failure === null) {
      const index = next;
      next += 1;
      try {
        await work(items[index], index);
      } catch (error) {
        failure = failure ?? error;
      }
    }
  };
  await Promise.all(Array.from({ length: workers }, worker));
  return failure;
}

