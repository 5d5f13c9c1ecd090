// What the page's tests and figures share: the built folder, a static server
// for it on 127.0.0.1 (python's http.server on a free port), headless
// chromium through puppeteer-core with a fresh profile and no traffic of its
// own, and helpers that type into the page, read its log and what it
// announces, tell whether the player can see an element, save by name, read
// and replace its autosaves, and catch its downloads.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = resolve(process.env.GREENHOLD_WEB_DIR ?? join(sourceDir, 'build/web'));

// The six table files of a story, in the order the engine loads them.
export const TABLE_FILES = ['words.txt', 'flags.txt', 'actions.txt', 'rooms.txt', 'room_ins.txt', 'items.txt'];

export function requireSite() {
  if (!existsSync(join(siteDir, 'index.html')) || !existsSync(join(siteDir, 'greenhold.wasm'))) {
    throw new Error(`${siteDir} holds no built page: run make web first`);
  }
}

// The page's author tools built for node (the module of story_source.cpp and
// story_check.cpp), and the native tools the tests hold it against; each
// must have been built.
export const authorToolsNode = process.env.GREENHOLD_STORY_SOURCE_WASM ?? join(sourceDir, 'build/web-build/greenhold-story-source.js');

export function requireBuilt(paths) {
  for (const path of paths) {
    if (!existsSync(path)) {
      throw new Error(`${path} is missing: run make build and make web first`);
    }
  }
}

// A module of the page built for node, started. Its binary is handed over:
// this emscripten would fetch it, which node cannot do from a file path.
export function startNodeModule(path) {
  return createRequire(import.meta.url)(path)({ wasmBinary: readFileSync(path.replace(/\.js$/, '.wasm')) });
}

export function walkthrough() {
  return readFileSync(join(sourceDir, 'tests/play/walkthrough.commands'), 'utf8').split('\n').filter(Boolean);
}

// Serves `directory` on 127.0.0.1; resolves to { url, stop }.
export function serve(directory = siteDir) {
  return new Promise((resolvePromise, reject) => {
    const server = spawn(
      'python3',
      ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', directory, '0'],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    let said = '';
    const timer = setTimeout(() => {
      server.kill();
      reject(new Error(`the server did not start: ${said}`));
    }, 15000);
    const listen = (chunk) => {
      said += chunk;
      const match = said.match(/port (\d+)/);
      if (match) {
        clearTimeout(timer);
        server.stdout.off('data', listen);
        const stop = () =>
          new Promise((done) => {
            if (server.exitCode !== null || server.signalCode !== null) {
              done();
              return;
            }
            server.once('exit', done);
            server.kill();
          });
        resolvePromise({ url: `http://127.0.0.1:${match[1]}/`, stop });
      }
    };
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', listen);
    server.stderr.resume();
    server.once('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
  });
}

export function chromiumPath() {
  return process.env.CHROMIUM ?? '/usr/bin/chromium';
}

// Headless chromium with a fresh profile; resolves to { browser, close }.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'greenhold-chromium-'));
  const args = [
    `--user-data-dir=${profile}`,
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
    '--no-default-browser-check',
  ];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    protocolTimeout: 60000,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A server and a browser for one test file; `page()` opens a tab in a
// browser context of its own, so that no two tabs share storage.
export async function startSession() {
  requireSite();
  const server = await serve();
  const chromium = await launch();
  const session = {
    url: server.url,
    browser: chromium.browser,
    async page(viewport = { width: 1024, height: 768 }) {
      const context = await chromium.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      // What went wrong in the page: its uncaught errors and console errors.
      page.problems = [];
      page.on('pageerror', (error) => page.problems.push(String(error)));
      page.on('console', (message) => {
        if (message.type() === 'error') {
          page.problems.push(message.text());
        }
      });
      return page;
    },
    async close() {
      await chromium.close();
      await server.stop();
    },
  };
  return session;
}

// Waits until the page shows the story and its command line has the focus.
export async function waitUntilReady(page) {
  await page.waitForFunction(
    () => document.querySelector('#log p') !== null && document.activeElement?.id === 'command',
    { timeout: 20000 },
  );
}

export async function openPage(session, viewport) {
  const page = await session.page(viewport);
  await page.goto(session.url);
  await waitUntilReady(page);
  return page;
}

// Types a command as keys into the focused command line and presses Enter.
export async function enter(page, command) {
  await page.keyboard.type(command);
  await page.keyboard.press('Enter');
}

export async function enterAll(page, commands) {
  for (const command of commands) {
    await enter(page, command);
  }
}

// The log's paragraphs, in order.
export function logTexts(page) {
  return page.$$eval('#log p', (paragraphs) => paragraphs.map((p) => p.textContent));
}

export function statusText(page) {
  return page.$eval('#status', (element) => element.textContent);
}

// Opens files with the page's file picker and waits for the page's word on
// them. The status is cleared first, so a status left by an earlier action
// (such as "Saved.") is never taken for the answer.
export async function openStory(page, paths) {
  await page.$eval('#status', (element) => { element.textContent = ''; });
  const picker = await page.$('#story-files');
  await picker.uploadFile(...paths);
  await page.waitForFunction(() => document.querySelector('#status').textContent !== '', { timeout: 10000 });
}

// The load report's lines, when it is shown.
export function diagnostics(page) {
  return page.$$eval('#diagnostics:not([hidden]) li', (items) => items.map((item) => item.textContent));
}

export async function pressShortcut(page, letter) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(`Key${letter}`);
  await page.keyboard.up('Alt');
}

// The text of every live region of the page: what screen readers announce.
export function announced(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[aria-live], [role=log], [role=status], [role=alert]')]
      .filter((region) => region.getAttribute('aria-live') !== 'off')
      .map((region) => region.textContent)
      .join('\n'));
}

// Runs in the page: whether the player can see `element`, every line of it:
// each line's start is inside the view and is not covered by anything.
export function seenInPage() {
  window.greenholdSeen = (element) => {
    if (!element || element.getClientRects().length === 0) {
      return false;
    }
    const range = document.createRange();
    range.selectNodeContents(element);
    const lines = [...range.getClientRects()].filter((box) => box.width > 0 && box.height > 0);
    const boxes = lines.length > 0 ? lines : [element.getBoundingClientRect()];
    return boxes.every((box) => {
      const x = box.left + Math.min(3, box.width / 2);
      const y = box.top + box.height / 2;
      if (y < 0 || y >= window.innerHeight || x < 0 || x >= window.innerWidth) {
        return false;
      }
      const hit = document.elementFromPoint(x, y);
      return hit !== null && (hit === element || element.contains(hit));
    });
  };
}

// Whether the player can see the element `selector` names.
export async function seen(page, selector) {
  await page.evaluate(seenInPage);
  return page.evaluate((chosen) => window.greenholdSeen(document.querySelector(chosen)), selector);
}

// On a phone, with the toolbar folded behind the menu: opens the saved
// games dialog and saves the game under `name`, waiting until it is listed.
export async function saveFromPhoneMenu(page, name) {
  await page.click('#menu');
  await page.click('#saved-games-button');
  const listed = await page.$eval('#saved-games-list', (list) => list.childElementCount);
  await page.type('#save-name', name);
  await page.keyboard.press('Enter');
  await page.waitForFunction((count) => document.querySelector('#saved-games-list').childElementCount > count, {}, listed);
}

// The names the saved games dialog lists, in its order.
export function savedGameNames(page) {
  return page.$$eval('#saved-games-list .save-name', (names) => names.map((name) => name.textContent));
}

// How the saved games dialog marks each save it lists: where it is kept
// from, '' for the story's own version.
export function savedGameMarks(page) {
  return page.$$eval('#saved-games-list li', (items) => items.map((item) => item.querySelector('.save-kept')?.textContent ?? ''));
}

// Saves the game under `name` in the saved games dialog, and closes it.
export async function saveAs(page, name) {
  await page.click('#saved-games-button');
  await page.type('#save-name', name);
  await page.keyboard.press('Enter');
  assert.equal(await statusText(page), `Saved as ${name}.`);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
}

// The autosaves the page keeps in IndexedDB: [{ meta, turns, states }], one
// a story (none on a page that keeps them elsewhere).
export function autosaves(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const opening = indexedDB.open('greenhold');
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
    if (!db.objectStoreNames.contains('games')) {
      db.close();
      return [];
    }
    const all = (name) =>
      new Promise((resolve, reject) => {
        const reading = db.transaction(name).objectStore(name).getAll();
        reading.onsuccess = () => resolve(reading.result);
        reading.onerror = () => reject(reading.error);
      });
    const games = await all('games');
    const turns = await all('turns');
    const states = await all('states');
    db.close();
    const of = (records, story) => records.filter((record) => record.story === story).map((record) => record.value);
    return games.map((meta) => ({ meta, turns: of(turns, meta.story), states: of(states, meta.story) }));
  });
}

// Puts `{ meta, turns, states }` in place of the stored game of meta.story.
export function replaceAutosave(page, { meta, turns, states }) {
  return page.evaluate(async (game) => {
    const db = await new Promise((resolve, reject) => {
      const opening = indexedDB.open('greenhold');
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
    const transaction = db.transaction(['games', 'turns', 'states'], 'readwrite');
    const story = game.meta.story;
    transaction.objectStore('games').put(game.meta);
    for (const name of ['turns', 'states']) {
      const records = transaction.objectStore(name);
      records.delete(IDBKeyRange.bound([story, 0], [story, Infinity]));
      game[name].forEach((value, index) => records.put({ story, index, value }));
    }
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    db.close();
  }, { meta, turns, states });
}

// Waits until the autosave of the story in play holds `count` turns (at
// once on a page that keeps it in local storage, written as it is made).
export async function autosaved(page, count) {
  for (let tries = 0; tries < 200; tries += 1) {
    const games = await autosaves(page);
    const kept = await page.evaluate(() => Object.keys(localStorage).some((key) => key.endsWith(':autosave')));
    if (kept || games.some((game) => game.meta.count === count && game.turns.length === count)) {
      return games;
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`no autosave of ${count} turns`);
}

// Lets the tab's downloads land in `folder`; resolves to a function that
// waits for the file `name` there and returns its path.
export async function downloadsInto(session, page, folder) {
  const cdp = await session.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allow',
    downloadPath: folder,
    browserContextId: page.browserContext().id,
  });
  return async (name) => {
    const path = join(folder, name);
    for (let i = 0; i < 100 && !existsSync(path); i += 1) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return path;
  };
}
