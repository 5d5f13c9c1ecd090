// The service worker against a folder that changes under it: a build whose
// files do not match the digests its worker was built with is never taken
// in; a new build and a folder edited where it is served both reach a
// returning player, and the page says so.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, requireSite, serve, siteDir, waitUntilReady } from './support.mjs';

let scratch;
let chromium;
before(async () => {
  requireSite();
  scratch = mkdtempSync(join(tmpdir(), 'greenhold-worker-'));
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A copy of the built folder, served; the copy can be changed as a test goes.
async function servedCopy(name) {
  const folder = join(scratch, name);
  cpSync(siteDir, folder, { recursive: true });
  const server = await serve(folder);
  return { folder, server };
}

async function visit(url) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(url);
  await waitUntilReady(page);
  return page;
}

function noticeText(page) {
  return page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.textContent));
}

function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// Writes a file of the served folder, dated well after its copy was made,
// so that no check against the browser's HTTP cache takes it for the same.
function rewrite(path, text) {
  writeFileSync(path, text);
  const later = new Date(Date.now() + 60000);
  utimesSync(path, later, later);
}

// Changes a file as a new build would, with sw.js made anew for it.
function rebuildWith(folder, file, change) {
  const path = join(folder, file);
  rewrite(path, change(readFileSync(path, 'utf8')));
  const worker = join(folder, 'sw.js');
  const digest = sha256(readFileSync(path));
  const text = readFileSync(worker, 'utf8')
    .replace(new RegExp(`("\\./${file.replace('.', '\\.')}": )"[0-9a-f]{64}"`), `$1"${digest}"`)
    .replace(/const VERSION = '[0-9a-f]+';/, `const VERSION = '${digest.slice(0, 16)}';`);
  rewrite(worker, text);
}

// What became of the worker's install: 'active' or 'refused'.
function installOutcome(page) {
  return page.evaluate(async () => {
    const settled = (worker) =>
      new Promise((resolve) => {
        const done = () => ['activated', 'redundant'].includes(worker.state);
        if (done()) {
          resolve();
          return;
        }
        worker.addEventListener('statechange', () => done() && resolve());
      });
    for (let tries = 0; tries < 200; tries += 1) {
      const registration = await navigator.serviceWorker.getRegistration();
      const worker = registration?.installing ?? registration?.waiting ?? registration?.active;
      if (worker) {
        await settled(worker);
        return (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated' ? 'active' : 'refused';
      }
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    return 'refused';
  });
}

// Waits until the page says a newer version was taken in, or is itself of
// it (`served`: when the browser's own update check won the race); returns
// which.
async function waitForUpdate(page, served) {
  for (let tries = 0; tries < 1200; tries += 1) {
    if (/A new version of this page has been taken in/.test(await noticeText(page))) {
      return 'told';
    }
    if (await served()) {
      return 'served';
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return 'neither';
}

describe('the service worker', () => {
  test('refuses to install files that do not match its build, and the page still plays', async () => {
    const { folder, server } = await servedCopy('mixed');
    try {
      writeFileSync(join(folder, 'page.js'), `${readFileSync(join(folder, 'page.js'), 'utf8')}\n// uploaded later\n`);
      const page = await visit(server.url);
      assert.equal(await installOutcome(page), 'refused');
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
      assert.deepEqual(page.problems, []);
    } finally {
      await server.stop();
    }
  });

  test('a new build reaches a returning player, who is told so', async () => {
    const { folder, server } = await servedCopy('rebuilt');
    try {
      const page = await visit(server.url);
      assert.equal(await installOutcome(page), 'active');
      rebuildWith(folder, 'style.css', (text) => `${text}\n:root { --next-build: yes; }\n`);
      await page.reload();
      await waitUntilReady(page);
      // The page shown is of the new build, or says that one was taken in.
      const shownNew = () =>
        page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--next-build').trim() === 'yes');
      assert.notEqual(await waitForUpdate(page, shownNew), 'neither');
      await page.reload();
      await waitUntilReady(page);
      assert.equal(await shownNew(), true);
    } finally {
      await server.stop();
    }
  });

  test('a folder edited where it is served reaches a returning player, who is told so', async () => {
    const { folder, server } = await servedCopy('edited');
    try {
      const page = await visit(server.url);
      assert.equal(await installOutcome(page), 'active');
      const index = join(folder, 'index.html');
      rewrite(index, readFileSync(index, 'utf8').replace('<title>Greenhold</title>', '<title>Greenhold, edited</title>'));
      await page.reload();
      await waitUntilReady(page);
      assert.equal(await waitForUpdate(page, async () => false), 'told', 'the old page is shown, and says so');
      await page.reload();
      await waitUntilReady(page);
      assert.equal(await page.title(), 'Greenhold, edited');
      const another = await page.browserContext().newPage();
      await another.goto(server.url);
      await waitUntilReady(another);
      assert.equal(await another.title(), 'Greenhold, edited', 'and a new tab');
    } finally {
      await server.stop();
    }
  });
});
