// The page as a site: the title card while the engine loads; the window's
// colours, a light theme and the player's choice of colours and text size;
// reflow at 360 px and at 200 % zoom with no sideways scrolling; a title
// card lighter than the page's scripts; the transcript download; playing offline after one visit; and relative
// addresses only, so the folder works below any path of any static server.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';
import {
  downloadsInto, enter, enterAll, launch, logTexts, openPage, pressShortcut, serve, siteDir, sourceDir, startSession,
  statusText, waitUntilReady,
} from './support.mjs';

let session;
let scratch;
before(async () => {
  session = await startSession();
  scratch = mkdtempSync(join(tmpdir(), 'greenhold-site-'));
});
after(async () => {
  await session?.close();
  rmSync(scratch, { recursive: true, force: true });
});

describe('loading', () => {
  test('the title card shows until the engine is ready, then the first room and a focused line', async () => {
    const page = await session.page();
    await page.setRequestInterception(true);
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    page.on('request', (request) => {
      if (request.url().endsWith('/greenhold.wasm')) {
        held.then(() => request.continue());
      } else {
        request.continue();
      }
    });
    await page.goto(session.url, { waitUntil: 'load' });
    const card = await page.$eval('#title-card', (element) => ({
      shown: !element.hidden && element.getBoundingClientRect().height > 0,
      image: element.querySelector('img').complete && element.querySelector('img').naturalWidth,
      alt: element.querySelector('img').alt,
    }));
    assert.deepEqual(card, { shown: true, image: 800, alt: 'Greenhold, a text adventure' });
    assert.equal(await page.$eval('#command', (input) => input.disabled), true);
    release();
    await waitUntilReady(page);
    assert.equal(await page.$eval('#title-card', (element) => element.hidden), true);
    assert.match((await logTexts(page))[0], /^You are in a dingy little hut/);
  });
});

describe('layout', () => {
  function colours(page) {
    return page.evaluate(() => ({
      page: getComputedStyle(document.documentElement).backgroundColor,
      text: getComputedStyle(document.querySelector('#log p')).color,
      typed: getComputedStyle(document.querySelector('#command')).color,
      prompt: getComputedStyle(document.querySelector('.mark')).color,
    }));
  }
  const WINDOW = { page: 'rgb(0, 0, 0)', text: 'rgb(245, 245, 245)', typed: 'rgb(245, 245, 245)', prompt: 'rgb(253, 249, 0)' };
  const LIGHT = { page: 'rgb(245, 245, 245)', text: 'rgb(20, 20, 20)', typed: 'rgb(20, 20, 20)', prompt: 'rgb(107, 93, 0)' };
  const scheme = (page, value) => page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value }]);

  test('the window\'s colours where the system is dark: black, raywhite text, a yellow prompt', async () => {
    const page = await session.page();
    await scheme(page, 'dark');
    await page.goto(session.url);
    await waitUntilReady(page);
    assert.deepEqual(await colours(page), WINDOW);
    await scheme(page, 'light');
    assert.deepEqual(await colours(page), LIGHT, 'a light theme where the system is light');
  });

  test('a choice of colours and text size, kept after a reload', async () => {
    const page = await session.page();
    await scheme(page, 'dark');
    await page.goto(session.url);
    await waitUntilReady(page);
    const storySize = () => page.$eval('#log p', (p) => parseFloat(getComputedStyle(p).fontSize));
    const normal = await storySize();
    await pressShortcut(page, 'P');
    await page.select('#theme', 'light');
    await page.select('#text-size', 'large');
    assert.deepEqual(await colours(page), LIGHT);
    await page.click('#settings-close');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    await page.reload();
    await waitUntilReady(page);
    assert.deepEqual(await colours(page), LIGHT, 'the light theme though the system is dark');
    assert.ok((await storySize()) > normal * 1.1, 'the larger text');
    await pressShortcut(page, 'P');
    assert.deepEqual(await page.$eval('#theme', (select) => select.value), 'light');
    await page.select('#theme', 'system');
    await page.select('#text-size', 'normal');
    assert.deepEqual(await colours(page), WINDOW);
    assert.equal(await storySize(), normal);
  });

  test('the title card is not the heaviest file on the wire', () => {
    const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
    const card = html.match(/<img src="([^"]+)"/)[1];
    const cardBytes = readFileSync(join(siteDir, card)).length;
    const others = readdirSync(siteDir).filter((name) => /\.(html|js|css|wasm)$/.test(name));
    const heaviest = Math.max(...others.map((name) => gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length));
    assert.ok(cardBytes < heaviest, `the title card ${card} is ${cardBytes} B, the heaviest other file ${heaviest} B gzipped`);
  });

  // Everything that is shown lies within the width of the view.
  async function overflow(page) {
    return page.evaluate(() => {
      const width = document.documentElement.clientWidth;
      const wide = [...document.querySelectorAll('body *')]
        .filter((element) => element.getClientRects().length > 0)
        .filter((element) => element.getBoundingClientRect().right > width + 0.5)
        .map((element) => `${element.tagName}#${element.id}.${element.className}`);
      return { scrolls: document.documentElement.scrollWidth > width, wide };
    });
  }

  const views = [
    { name: 'a 360 px phone screen', viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    { name: '200 % zoom of a 1280 px window', viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
  ];
  for (const view of views) {
    test(`${view.name}: text reflows, nothing scrolls sideways`, async () => {
      const page = await openPage(session, view.viewport);
      await enterAll(page, ['HELP', 'X'.repeat(80), 'WEST', 'SAVE']);
      assert.deepEqual(await overflow(page), { scrolls: false, wide: [] });
      await page.reload();
      await waitUntilReady(page);
      assert.deepEqual(await overflow(page), { scrolls: false, wide: [] }, 'with the resume notice');
      await pressShortcut(page, 'R');
      assert.deepEqual(await overflow(page), { scrolls: false, wide: [] }, 'with the restart dialog');
      const prompt = await page.$eval('#command', (input) => {
        const box = input.getBoundingClientRect();
        return box.width > 100 && box.bottom <= window.innerHeight;
      });
      assert.equal(prompt, true, 'the command line is in view and wide enough to type in');
    });
  }
});

describe('the transcript', () => {
  test('downloads the log as plain text after a header, the moves undo took back kept and marked', async () => {
    const page = await openPage(session);
    const downloaded = await downloadsInto(session, page, mkdtempSync(join(scratch, 'downloads-')));
    const started = Date.now();
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER']);
    await page.click('#save');
    await enterAll(page, ['WEST', 'UNDO', 'EAST']);
    await page.click('#restore');
    await enter(page, 'TRANSCRIPT');
    assert.equal(await statusText(page), 'The transcript is downloading.');
    const file = await downloaded('greenhold-transcript.txt');
    const [header, body] = readFileSync(file, 'utf8').split('\n\n');
    const lines = header.split('\n');
    assert.equal(lines[0], 'Transcript of Greenhold');
    assert.match(lines[1], /^Story: \S+$/);
    const written = Date.parse(lines[2].replace(/^Written: /, ''));
    assert.ok(written >= started - 1000 && written <= Date.now() + 1000, lines[2]);
    const version = readFileSync(join(sourceDir, 'CMakeLists.txt'), 'utf8').match(/project\(greenhold VERSION ([0-9.]+)/)[1];
    assert.equal(lines[3], `Page: Greenhold ${version}`);
    // The lines greenhold-play shows for the same turns, but for its own
    // player commands' echoes and the mark of the move taken back.
    const hut = [
      'You are in a dingy little hut, lit only by the daylight that',
      'struggles through a dirty window. A small but comfortable',
      'bed stands against one wall, with a beat-up footlocker at',
      'its foot. There are doors in the east and west walls.',
    ];
    assert.deepEqual(body.split('\n'), [
      ...hut,
      '>OPEN LOCKER',
      'You swing the footlocker open. Inside it is a well-worn claw',
      'hammer',
      '>TAKE HAMMER',
      'You pick up the hammer.',
      '>WEST   [taken back by Undo]',
      'You walk into your west yard.',
      'This is the west side of your yard, shut in by a high wall',
      'of scrap metal. Your hut is to the east. Large barrels stand',
      'under the edge of its roof, set out to catch the rain.',
      'There is a barrel of water here.',
      'Took back 1 move.',
      ...hut,
      '>EAST',
      'You walk into your east yard.',
      'This is the east side of your yard, walled in by high sheets',
      'of scrap metal. Among the discarded odds and ends sits a',
      'wide planter of scrawny vegetables and wilting flowers. Your',
      'hut is to the west, and there are gates to the north and to',
      'the south.',
      'Restored the saved game.',
      ...hut,
      '',
    ]);
    const marked = await page.$$eval('#log .undone .echo', (echoes) =>
      echoes.map((echo) => [echo.textContent, echo.getAttribute('aria-description')]));
    assert.deepEqual(marked, [['>WEST', 'taken back by Undo']], 'the log marks the move taken back');
    await page.reload();
    await waitUntilReady(page);
    assert.deepEqual(await page.$$eval('#log .undone .echo', (echoes) => echoes.map((echo) => echo.textContent)),
      ['>WEST'], 'and so after a reload');
  });
});

describe('offline', () => {
  test('after one visit, the page loads and plays with its server gone', async () => {
    const server = await serve();
    const chromium = await launch();
    try {
      const page = await chromium.browser.newPage();
      await page.goto(server.url);
      await waitUntilReady(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      await enter(page, 'WEST');
      await server.stop();
      await page.reload();
      await waitUntilReady(page);
      assert.equal((await logTexts(page)).at(-3), 'You walk into your west yard.');
      await enter(page, 'TAKE BARREL');
      assert.equal((await logTexts(page)).at(-1), 'The full barrel is heavy, but you take it with you.');
      const cached = await page.evaluate(async () => {
        const kept = [];
        for (const name of await caches.keys()) {
          const cache = await caches.open(name);
          kept.push(...(await cache.keys()).map((request) => new URL(request.url).pathname));
        }
        return kept.sort();
      });
      for (const file of ['/', '/index.html', '/engine.js', '/greenhold.wasm', '/style.css', '/page.js',
        '/manifest.webmanifest', '/img/title.webp', '/img/icon.png']) {
        assert.ok(cached.includes(file), `${file} is kept for offline play`);
      }
    } finally {
      await chromium.close();
      await server.stop();
    }
  });
});

describe('a folder for any static server', () => {
  test('served below a path of its own, the page, its worker and its manifest all load', async () => {
    const root = join(scratch, 'host');
    mkdirSync(join(root, 'games'), { recursive: true });
    symlinkSync(siteDir, join(root, 'games', 'greenhold'));
    const server = await serve(root);
    try {
      const page = await session.page();
      const failed = [];
      page.on('requestfailed', (request) => failed.push(request.url()));
      page.on('response', (response) => {
        if (response.status() >= 400) {
          failed.push(`${response.status()} ${response.url()}`);
        }
      });
      await page.goto(`${server.url}games/greenhold/`);
      await waitUntilReady(page);
      const worker = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
      assert.equal(worker, `${server.url}games/greenhold/`);
      const manifest = await page.evaluate(async () => {
        const response = await fetch(document.querySelector('link[rel=manifest]').href);
        return response.json();
      });
      assert.equal(manifest.name, 'Greenhold');
      const icon = await page.evaluate(async (source) => (await fetch(source)).status, manifest.icons[0].src);
      assert.equal(icon, 200);
      assert.deepEqual(failed, []);
    } finally {
      await server.stop();
    }
  });

  test('no file of the folder names an address from its server\'s root', () => {
    for (const name of readdirSync(siteDir).filter((file) => /\.(html|js|css|webmanifest)$/.test(file))) {
      const text = readFileSync(join(siteDir, name), 'utf8');
      assert.doesNotMatch(text, /(?:src|href)=["']\/|url\(\s*["']?\//, name);
    }
  });
});
