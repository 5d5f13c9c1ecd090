// The autosave's figures, printed by make bench beside an earlier build of
// the page in the same run (figures, not tests): the page's work from Enter
// to the answer drawn (and to the answer in the log) in short games and in
// a game of 5,000 turns (LOOK and I alternated), sampled in interleaved
// rounds so that the machine's load falls alike on both; the time a reload
// of the long game takes to show the prompt; and what the autosave stores:
// in all, and written per turn.
// Usage: node tests/web/autosave_bench.mjs SITE_DIR [BASELINE_SITE_DIR]
import { instrument, readyAt } from './page_figures.mjs';
import { launch, serve } from './support.mjs';

const [site, baseline] = process.argv.slice(2);
const TURNS = 5000;
// Typed before any sample, in every game: the page's code is warm when the
// samples begin.
const WARM = 20;
// Each round types PER_ROUND commands in a short game, then as many in the
// long one. The short games take the rounds in turn, so that each stays
// within a few dozen turns.
const ROUNDS = 12;
const PER_ROUND = 5;
const SHORT_GAMES = 3;
const RELOADS = 5;

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) * q)];
}

const median = (values) => quantile(values, 0.5);

const ms = (value) => `${value.toFixed(1)} ms`;

function ready(page) {
  return readyAt(page, 120000);
}

// The figures of `count` commands typed as keys: for each, the page's work
// to the answer drawn and the time to the answer in the log; and the time
// the autosave took of each (where the page measures it).
async function typedAnswers(page, count) {
  await page.bringToFront();
  await page.evaluate(() => performance.clearMeasures('greenhold autosave'));
  const before = await page.evaluate(() => window.greenholdFigures.answers.length);
  for (let i = 0; i < count; i += 1) {
    await page.keyboard.type(i % 2 ? 'LOOK' : 'I');
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => window.greenholdFigures.answers.length >= n, {}, before + i + 1);
  }
  return page.evaluate((from) => ({
    drawn: window.greenholdFigures.answers.slice(from).map((answer) => answer.drawn),
    inLog: window.greenholdFigures.answers.slice(from).map((answer) => answer.inLog),
    autosave: performance.getEntriesByName('greenhold autosave').map((entry) => entry.duration),
  }), before);
}

// Plays `count` commands through the page's own form, a few at a time,
// letting the page's background work run between them as it would between
// a player's Enters.
async function playMore(page, count) {
  for (let done = 0; done < count; done += 100) {
    await page.evaluate(async (some) => {
      const input = document.getElementById('command');
      const form = document.getElementById('prompt');
      for (let i = 0; i < some; i += 1) {
        input.value = i % 2 ? 'LOOK' : 'I';
        form.requestSubmit();
        if (i % 10 === 9) {
          await new Promise((resolve) => setTimeout(resolve, 0));
        }
      }
    }, Math.min(100, count - done));
  }
}

// What the autosave holds, in characters of its stored form: in all, and
// what the last turn wrote. Waits until `turns` are stored (the commands
// played in a burst are stored after it, as a player's would be between
// Enters).
function storedSize(page, turns) {
  return page.evaluate(async (count) => {
    const kept = Object.keys(localStorage).find((key) => key.endsWith(':autosave'));
    if (kept) {
      const size = localStorage.getItem(kept).length;
      return { total: size, lastTurn: size, where: 'local storage, the whole game written at each turn' };
    }
    const db = await new Promise((resolve) => {
      const opening = indexedDB.open('greenhold');
      opening.onsuccess = () => resolve(opening.result);
    });
    const all = (name) =>
      new Promise((resolve) => {
        const reading = db.transaction(name).objectStore(name).getAll();
        reading.onsuccess = () => resolve(reading.result);
      });
    for (;;) {
      const games = await all('games');
      if (games.some((game) => game.count >= count)) {
        break;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const [games, turnRecords, stateRecords] = await Promise.all([all('games'), all('turns'), all('states')]);
    db.close();
    const size = (records) => records.reduce((sum, record) => sum + JSON.stringify(record).length, 0);
    const game = games.find((entry) => entry.count >= count);
    const states = stateRecords.filter((record) => record.story === game.story);
    return {
      total: size(games) + size(turnRecords) + size(stateRecords),
      lastTurn: size([game, turnRecords.at(-1)]),
      where: `IndexedDB, a record a turn; ${states.length} states of ${size(states)} characters, ` +
        'each written once, by the turn that first reached it',
    };
  }, turns);
}

// A tab of its own storage, the page loaded, WARM commands typed.
async function openGame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(instrument);
  await page.goto(url);
  await ready(page);
  await typedAnswers(page, WARM);
  return { context, page };
}

// The samples of both lengths, in rounds, each round's figures apart too.
async function sampleInRounds(shortGames, longGame) {
  const samples = { short: { drawn: [], inLog: [], autosave: [] }, long: { drawn: [], inLog: [], autosave: [] } };
  const roundRatios = [];
  const add = (into, measured) => Object.keys(into).forEach((key) => into[key].push(...measured[key]));
  for (let round = 0; round < ROUNDS; round += 1) {
    const short = await typedAnswers(shortGames[round % SHORT_GAMES].page, PER_ROUND);
    const long = await typedAnswers(longGame.page, PER_ROUND);
    add(samples.short, short);
    add(samples.long, long);
    roundRatios.push(median(long.drawn) / median(short.drawn));
  }
  return { ...samples, roundRatios };
}

async function measure(browser, url) {
  const shortGames = [];
  for (let i = 0; i < SHORT_GAMES; i += 1) {
    shortGames.push(await openGame(browser, url));
  }
  const longGame = await openGame(browser, url);
  await playMore(longGame.page, TURNS - 2 * WARM);
  await storedSize(longGame.page, TURNS - WARM);
  await typedAnswers(longGame.page, WARM);
  const samples = await sampleInRounds(shortGames, longGame);
  const longTurns = TURNS + ROUNDS * PER_ROUND;
  const stored = await storedSize(longGame.page, longTurns);
  const reloads = [];
  for (let i = 0; i < RELOADS; i += 1) {
    await longGame.page.reload();
    reloads.push(await ready(longGame.page));
  }
  await Promise.all([...shortGames, longGame].map((game) => game.context.close()));
  return { ...samples, longTurns, reload: median(reloads), stored };
}

// Median, and the middle half of the samples.
function spread(values) {
  return `${ms(median(values))} (middle half ${quantile(values, 0.25).toFixed(1)}–${quantile(values, 0.75).toFixed(1)})`;
}

function report(name, figures) {
  const { short, long } = figures;
  const shortTurns = `${WARM + 1}–${WARM + (ROUNDS / SHORT_GAMES) * PER_ROUND}`;
  const longTurns = `${TURNS + 1}–${figures.longTurns}`;
  const ratio = (of) => median(long[of]) / median(short[of]);
  const rounds = figures.roundRatios;
  console.log(`  ${name}`);
  console.log(`    Enter to the answer drawn, the page's work (its task, then the frame that draws it), ` +
    `median of ${long.drawn.length} in ${ROUNDS} interleaved rounds:`);
  console.log(`      at turns ${shortTurns} (${SHORT_GAMES} games): ${spread(short.drawn)}; at turns ${longTurns}: ` +
    `${spread(long.drawn)}: ${ratio('drawn').toFixed(2)}x (the rounds ${Math.min(...rounds).toFixed(2)}x–` +
    `${Math.max(...rounds).toFixed(2)}x; goal: at most 1.5x)`);
  console.log(`    Enter to the answer in the log: ${spread(short.inLog)}; ${spread(long.inLog)}: ${ratio('inLog').toFixed(2)}x`);
  if (short.autosave.length > 0) {
    console.log(`    of which the autosave, median: ${median(short.autosave).toFixed(3)} ms; ` +
      `${median(long.autosave).toFixed(3)} ms`);
  }
  console.log(`    reload of the ${figures.longTurns}-turn game to a ready prompt, median of ${RELOADS}: ` +
    `${ms(figures.reload)} (goal: at most 500 ms)`);
  console.log(`    stored (${figures.stored.where}): ${figures.stored.total} characters, ` +
    `${(figures.stored.total / figures.longTurns).toFixed(0)} a turn; the last turn wrote ${figures.stored.lastTurn} characters`);
}

const sites = [['this page', site], ...(baseline ? [['the earlier page', baseline]] : [])];
const servers = await Promise.all(sites.map(([, folder]) => serve(folder)));
const chromium = await launch();
try {
  console.log(`web: the autosave over a ${TURNS}-turn game (headless chromium, localhost)`);
  for (const [index, [name]] of sites.entries()) {
    report(name, await measure(chromium.browser, servers[index].url));
  }
} finally {
  await chromium.close();
  await Promise.all(servers.map((server) => server.stop()));
}
