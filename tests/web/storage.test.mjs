// The autosave where it can fail: two tabs playing one story, a browser
// storage that fills up, a reload at once after Enter, autosaves of stories
// left unplayed for long, one kept under the key earlier pages wrote; and
// what the page then says, which must be true.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  autosaved, autosaves, enter, enterAll, logTexts, openPage, replaceAutosave, startSession, statusText,
  TABLE_FILES,
  waitUntilReady,
} from './support.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

function noticeText(page) {
  return page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.textContent));
}

// The echoes of the commands in the log, in order.
async function echoes(page) {
  return (await logTexts(page)).filter((text) => text.startsWith('>'));
}

async function tabBeside(page) {
  const tab = await page.browserContext().newPage();
  await tab.setViewport({ width: 1024, height: 768 });
  await tab.goto(page.url());
  await waitUntilReady(tab);
  return tab;
}

// Leaves the origin's storage almost no room: local storage filled to the
// brim, and a quota just above what is used now.
async function fillStorage(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  await page.evaluate(() => {
    let size = 1 << 22;
    let index = 0;
    while (size >= 64) {
      try {
        localStorage.setItem(`filler ${index}`, 'x'.repeat(size));
        index += 1;
      } catch {
        size = Math.floor(size / 2);
      }
    }
  });
  const { usage } = await page.evaluate(() => navigator.storage.estimate());
  const cdp = await page.target().createCDPSession();
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(page.url()).origin, quotaSize: usage + 16384 });
}

const LOOK_AND_I = Array.from({ length: 120 }, (_, index) => (index % 2 ? 'LOOK' : 'I'));

describe('two tabs on one story', () => {
  test('the tab left behind does not overwrite the other\'s moves, and says so', async () => {
    const first = await openPage(session);
    await enterAll(first, ['OPEN LOCKER', 'TAKE HAMMER']);
    await autosaved(first, 2);
    const second = await tabBeside(first);
    await enterAll(second, ['WEST', 'TAKE BARREL', 'EAST', 'DROP BARREL', 'I']);
    await autosaved(second, 7);
    await first.bringToFront();
    await enter(first, 'LOOK');
    await first.waitForFunction(() => /another tab/.test(document.querySelector('#notice').textContent), {
      polling: 50,
      timeout: 5000,
    });
    assert.match(await noticeText(first), /Reload to take up the game as the other tab left it/);
    const third = await tabBeside(first);
    assert.deepEqual(await echoes(third), [
      '>OPEN LOCKER', '>TAKE HAMMER', '>WEST', '>TAKE BARREL', '>EAST', '>DROP BARREL', '>I',
    ]);
    await second.bringToFront();
    await enter(second, 'WEST');
    assert.doesNotMatch(await statusText(second), /another tab/, 'the tab that played on keeps its autosave');
  });
});

describe('a reload at once after Enter', () => {
  test('loses no move', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER', 'WEST']);
    await page.reload();
    await waitUntilReady(page);
    assert.deepEqual(await echoes(page), ['>OPEN LOCKER', '>TAKE HAMMER', '>WEST']);
    await enter(page, 'I');
    const [game] = await autosaved(page, 4);
    assert.equal(game?.turns.length ?? 4, 4, 'and the moves are stored for good');
  });
});

// Set in the page before its scripts run: the answer to a read of the
// stored turns is held back until the test lets it through, and
// window.turnsReadHeld says that one is waiting.
function holdTurnsRead() {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  window.releaseTurnsRead = release;
  window.turnsReadHeld = false;
  const onsuccess = Object.getOwnPropertyDescriptor(IDBRequest.prototype, 'onsuccess');
  Object.defineProperty(IDBRequest.prototype, 'onsuccess', {
    configurable: true,
    get() {
      return onsuccess.get.call(this);
    },
    set(handler) {
      const reading = this;
      const readsTurns = reading.source instanceof IDBObjectStore && reading.source.name === 'turns';
      onsuccess.set.call(reading, !readsTurns ? handler : (event) => {
        window.turnsReadHeld = true;
        released.then(() => handler.call(reading, event));
      });
    },
  });
}

describe('lines entered while the autosave is read at start-up', () => {
  test('are played, in order, once the game is shown', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER']);
    await autosaved(page, 2);
    await page.evaluateOnNewDocument(holdTurnsRead);
    await page.reload();
    await page.waitForFunction(() => window.turnsReadHeld);
    assert.deepEqual(await echoes(page), [], 'the game is not shown yet');
    await enterAll(page, ['WEST', 'LOOK']);
    assert.deepEqual(await echoes(page), [], 'nor played');
    await page.evaluate(() => window.releaseTurnsRead());
    await waitUntilReady(page);
    assert.deepEqual(await echoes(page), ['>OPEN LOCKER', '>TAKE HAMMER', '>WEST', '>LOOK']);
    const texts = await logTexts(page);
    assert.match(texts.slice(texts.lastIndexOf('>LOOK')).join(' '), /west side of your yard/, 'LOOK answered in the west yard');
    await autosaved(page, 4);
  });
});

describe('a full storage', () => {
  test('is reported, and a reload says truly how much of the game it found', async () => {
    const page = await openPage(session);
    await fillStorage(page);
    let failed = null;
    for (const [index, command] of LOOK_AND_I.entries()) {
      await enter(page, command);
      const status = await statusText(page);
      if (/^Autosave failed: the browser storage is full/.test(status)) {
        failed ??= index;
        if (index > failed + 10) {
          break;
        }
      }
    }
    assert.notEqual(failed, null, 'the status says the autosave failed');
    const played = await echoes(page);
    const stored = Number((await statusText(page)).match(/ends at turn (\d+)\.$/)?.[1]);
    assert.ok(stored < played.length, await statusText(page));

    const elsewhere = await tabBeside(page);
    const resumed = await echoes(elsewhere);
    assert.ok(resumed.length < played.length);
    assert.equal(resumed.length, stored);
    assert.match(await noticeText(elsewhere), new RegExp(`stored,? after turn ${stored}[.:]`), 'no more claimed than found');

    await page.reload();
    await waitUntilReady(page);
    assert.deepEqual(await echoes(page), played, 'the tab itself still had every move, and gets them back');
  });

  test('opening a story that cannot be played keeps every move made, stored or not', async () => {
    const page = await openPage(session);
    await fillStorage(page);
    await enterAll(page, LOOK_AND_I.slice(0, 60));
    await enterAll(page, ['WEST', 'TAKE BARREL']);
    await page.waitForFunction(() => /^Autosave failed/.test(document.querySelector('#status').textContent), {
      polling: 50,
      timeout: 20000,
    });
    const shown = await logTexts(page);
    const folder = mkdtempSync(join(tmpdir(), 'greenhold-no-rooms-'));
    TABLE_FILES.forEach((name) => writeFileSync(join(folder, name), name === 'words.txt' ? 'LOOK|LOOK\n' : ''));
    await (await page.$('#story-files')).uploadFile(...TABLE_FILES.map((name) => join(folder, name)));
    await page.waitForFunction(() => /cannot be played/.test(document.querySelector('#status').textContent));
    rmSync(folder, { recursive: true, force: true });
    assert.match(await statusText(page), /Nothing else has changed\.$/);
    assert.deepEqual(await logTexts(page), shown);
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.');
  });
});

describe('autosaves of other stories', () => {
  test('are removed when left unplayed for long; recent ones are kept', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    await autosaved(page, 1);
    const day = 24 * 60 * 60 * 1000;
    await page.evaluate(async (playedAt) => {
      const db = await new Promise((resolve) => {
        const opening = indexedDB.open('greenhold');
        opening.onsuccess = () => resolve(opening.result);
      });
      const transaction = db.transaction(['games', 'turns', 'states'], 'readwrite');
      for (const [story, when] of [['0123456789abcdef', playedAt.old], ['fedcba9876543210', playedAt.recent]]) {
        transaction.objectStore('games').put({ story, format: 'greenhold-autosave 3', opening: [], count: 1, stateCount: 0, version: 1, playedAt: when });
        transaction.objectStore('turns').put({ story, index: 0, value: { command: 'LOOK', texts: [], step: { state: 0, moves: 0 } } });
      }
      await new Promise((resolve) => {
        transaction.oncomplete = resolve;
      });
      db.close();
    }, { old: Date.now() - 400 * day, recent: Date.now() - 3 * day });
    await page.reload();
    await waitUntilReady(page);
    const stories = async () => (await autosaves(page)).map((game) => game.meta.story).sort();
    for (let tries = 0; tries < 100 && (await stories()).includes('0123456789abcdef'); tries += 1) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const kept = await stories();
    assert.ok(!kept.includes('0123456789abcdef'), 'the one unplayed for 400 days is gone');
    assert.ok(kept.includes('fedcba9876543210'), 'the one played 3 days ago stays');
    assert.equal(kept.length, 2);
  });
});

describe('an autosave kept under the story\'s identity alone, as earlier pages kept it', () => {
  test('is taken up, and moved under the key of the story\'s version', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'WEST']);
    const [game] = await autosaved(page, 2);
    const key = game.meta.story;
    const identity = key.split(' ')[0];
    assert.notEqual(identity, key, 'the key names the version too');
    await replaceAutosave(page, { ...game, meta: { ...game.meta, story: identity } });
    await page.evaluate(async (removed) => {
      const db = await new Promise((resolve) => {
        const opening = indexedDB.open('greenhold');
        opening.onsuccess = () => resolve(opening.result);
      });
      const transaction = db.transaction(['games', 'turns', 'states'], 'readwrite');
      transaction.objectStore('games').delete(removed);
      for (const name of ['turns', 'states']) {
        transaction.objectStore(name).delete(IDBKeyRange.bound([removed, 0], [removed, Infinity]));
      }
      await new Promise((resolve) => {
        transaction.oncomplete = resolve;
      });
      db.close();
    }, key);
    assert.deepEqual((await autosaves(page)).map((kept) => kept.meta.story), [identity]);
    await page.reload();
    await waitUntilReady(page);
    assert.deepEqual(await echoes(page), ['>OPEN LOCKER', '>WEST']);
    assert.match(await noticeText(page), /Resumed your game from last time, as stored after turn 2\./);
    const keys = async () => (await autosaves(page)).map((kept) => kept.meta.story);
    for (let tries = 0; tries < 200 && (await keys()).includes(identity); tries += 1) {
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    assert.deepEqual(await keys(), [key], 'kept under the new key only');
    await enter(page, 'I');
    const [moved] = await autosaved(page, 3);
    assert.equal(moved.turns.length, 3, 'and the game goes on there');
  });
});
