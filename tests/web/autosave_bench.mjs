// The autosave's figures, printed by make bench beside an earlier build of
// the page in the same run (figures, not tests): the time from Enter to the
// answer in the log at turn 20 and at turn 5,000 (LOOK and I alternated),
// the time a reload of the 5,000-turn game takes to show the prompt, and
// what the autosave stores: in all, and written per turn.
// Usage: node tests/web/autosave_bench.mjs SITE_DIR [BASELINE_SITE_DIR]
import { instrument, readyAt } from './page_figures.mjs';
import { launch, serve } from './support.mjs';

const [site, baseline] = process.argv.slice(2);
const TURNS = 5000;
const SAMPLES = 21;
const RELOADS = 5;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const ms = (value) => `${value.toFixed(1)} ms`;

function ready(page) {
  return readyAt(page, 120000);
}

// Enter-to-answer times of `count` commands typed as keys, and the time
// the autosave took of each (where the page measures it).
async function typedAnswers(page, count) {
  await page.evaluate(() => performance.clearMeasures('greenhold autosave'));
  const before = await page.evaluate(() => window.greenholdFigures.answers.length);
  for (let i = 0; i < count; i += 1) {
    await page.keyboard.type(i % 2 ? 'LOOK' : 'I');
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => window.greenholdFigures.answers.length >= n, {}, before + i + 1);
  }
  return page.evaluate((from) => ({
    answers: window.greenholdFigures.answers.slice(from).map((answer) => answer.inLog),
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

async function measure(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(instrument);
  await page.goto(url);
  await ready(page);
  const early = await typedAnswers(page, SAMPLES);
  await playMore(page, TURNS - 2 * SAMPLES);
  await storedSize(page, TURNS - SAMPLES);
  const late = await typedAnswers(page, SAMPLES);
  const stored = await storedSize(page, TURNS);
  const reloads = [];
  for (let i = 0; i < RELOADS; i += 1) {
    await page.reload();
    reloads.push(await ready(page));
  }
  await context.close();
  const inAutosave = (measured) => (measured.autosave.length ? median(measured.autosave) : null);
  return {
    early: median(early.answers),
    late: median(late.answers),
    autosaveEarly: inAutosave(early),
    autosaveLate: inAutosave(late),
    reload: median(reloads),
    stored,
  };
}

function report(name, figures) {
  const ratio = figures.late / figures.early;
  console.log(`  ${name}`);
  console.log(`    Enter to the answer in the log, median of ${SAMPLES}: at turn ${SAMPLES}: ${ms(figures.early)}; ` +
    `at turn ${TURNS}: ${ms(figures.late)} (${ratio.toFixed(2)}x; goal: at most 1.5x)`);
  if (figures.autosaveEarly !== null) {
    console.log(`    of which the autosave, median: at turn ${SAMPLES}: ${figures.autosaveEarly.toFixed(3)} ms; ` +
      `at turn ${TURNS}: ${figures.autosaveLate.toFixed(3)} ms`);
  }
  console.log(`    reload of the ${TURNS}-turn game to a ready prompt, median of ${RELOADS}: ${ms(figures.reload)} (goal: at most 500 ms)`);
  console.log(`    stored (${figures.stored.where}): ${figures.stored.total} characters, ` +
    `${(figures.stored.total / TURNS).toFixed(0)} a turn; the last turn wrote ${figures.stored.lastTurn} characters`);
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
