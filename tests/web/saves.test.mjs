// Saves in the browser's storage: Save, a reload and Restore; the autosave
// that brings a player back after a reload and offers to start afresh; a
// damaged autosave, which leads to a fresh story and never to a stuck page;
// saves of other tables or damaged ones, refused with a reason while
// nothing else is lost.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  enter, enterAll, logTexts, openPage, pressShortcut, startSession, statusText, waitUntilReady,
} from './support.mjs';

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

async function reload(page) {
  await page.reload();
  await waitUntilReady(page);
}

function noticeText(page) {
  return page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.textContent));
}

function storedKeys(page) {
  return page.evaluate(() => Object.keys(localStorage).sort());
}

function storyKey(keys, what) {
  return keys.find((key) => key.endsWith(`:${what}`));
}

describe('save and restore', () => {
  test('a save survives a reload and restoring it brings its state back', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER']);
    await page.click('#save');
    assert.match(await statusText(page), /^Saved/);
    const saveKey = storyKey(await storedKeys(page), 'save');
    const saved = await page.evaluate((key) => localStorage.getItem(key), saveKey);
    assert.match(saved, /^greenhold-save 1\nstory [0-9a-f]{16}\n/, 'the engine\'s text form');

    await enterAll(page, ['DROP HAMMER', 'WEST']);
    await reload(page);
    await pressShortcut(page, 'L');
    assert.equal(await statusText(page), 'Restored the saved game.');
    const shown = await logTexts(page);
    assert.equal(shown.at(-2), 'Restored the saved game.');
    assert.match(shown.at(-1), /^You are in a dingy little hut/);
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a hammer.');

    await page.click('#undo');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-2), /^This is the west side of your yard/, 'undo takes the restore back');
  });

  test('typed SAVE and RESTORE work as the buttons do', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    await enter(page, 'SAVE');
    await enter(page, 'EAST');
    await enter(page, 'RESTORE');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-2), /^This is the west side of your yard/);
  });

  test('Restore with no save says so and changes nothing', async () => {
    const page = await openPage(session);
    const shown = await logTexts(page);
    await page.click('#restore');
    assert.equal(await statusText(page), 'There is no saved game of this story to restore.');
    assert.deepEqual(await logTexts(page), shown);
  });

  const refusedSaves = [
    {
      name: 'a save of other tables',
      text: (saved) => saved.replace(/^story [0-9a-f]{16}$/m, 'story 0123456789abcdef'),
    },
    { name: 'a damaged save', text: (saved) => saved.slice(0, saved.length / 2).replace(/\d/g, 'x') },
    { name: 'a save of another version', text: (saved) => saved.replace('greenhold-save 1', 'greenhold-save 99') },
    { name: 'an empty save', text: () => '' },
  ];
  for (const refused of refusedSaves) {
    test(`${refused.name} is refused with a reason, and nothing is lost`, async () => {
      const page = await openPage(session);
      await enter(page, 'WEST');
      await page.click('#save');
      const saveKey = storyKey(await storedKeys(page), 'save');
      await page.evaluate(
        (key, text) => localStorage.setItem(key, text),
        saveKey,
        refused.text(await page.evaluate((key) => localStorage.getItem(key), saveKey)),
      );
      await enter(page, 'TAKE BARREL');
      const shown = await logTexts(page);
      await page.click('#restore');
      assert.match(await statusText(page), /^The saved game cannot be restored: .+\. Nothing has changed\.$/);
      assert.deepEqual(await logTexts(page), shown);
      await enter(page, 'I');
      assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.');
    });
  }
});

describe('the autosave', () => {
  test('a reload comes back to the same place, log and all, and says so', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER', 'WEST']);
    const shown = await logTexts(page);
    await reload(page);
    assert.deepEqual(await logTexts(page), shown);
    assert.match(await noticeText(page), /Resumed your game from last time/);
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.$eval('#command', (input) => input.value), 'WEST', 'history comes back too');
    await page.keyboard.press('ArrowDown');
    await enter(page, 'TAKE BARREL');
    await enter(page, 'I');
    assert.deepEqual((await logTexts(page)).slice(-2), ['You have a hammer.', 'You have a barrel of water.']);
    await page.click('#undo');
    await page.click('#undo');
    await page.click('#undo');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-1), /^You are in a dingy little hut/, 'undo reaches past the reload');
  });

  test('Start afresh, once confirmed, begins the story again', async () => {
    const page = await openPage(session);
    const opening = await logTexts(page);
    await enter(page, 'WEST');
    await reload(page);
    await page.click('#start-afresh');
    await page.click('#confirm-restart-yes');
    const afresh = ['Starting again.', ...opening];
    assert.deepEqual((await logTexts(page)).slice(-afresh.length), afresh);
    assert.equal(await noticeText(page), '');
    await reload(page);
    assert.deepEqual((await logTexts(page)).slice(-afresh.length), afresh);
    await page.click('#undo');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-2), /^This is the west side of your yard/, 'starting afresh is undone');
  });

  const damagedAutosaves = [
    { name: 'not JSON', change: () => '{"format": "greenhold-autosave 1", "turns": [' },
    { name: 'of another form', change: (saved) => JSON.stringify({ ...JSON.parse(saved), turns: 'none' }) },
    {
      name: 'holding a state the engine refuses',
      change: (saved) => {
        const game = JSON.parse(saved);
        game.states[1] = game.states[1].replace(/^story .*$/m, 'story ffffffffffffffff');
        return JSON.stringify(game);
      },
    },
    {
      name: 'holding a damaged undo step',
      change: (saved) => {
        const game = JSON.parse(saved);
        game.turns[0].step.state = game.states.length;
        return JSON.stringify(game);
      },
    },
  ];
  for (const damaged of damagedAutosaves) {
    test(`one ${damaged.name} leads to a fresh story that plays, and the page says why`, async () => {
      const page = await openPage(session);
      const opening = await logTexts(page);
      await enterAll(page, ['WEST', 'TAKE BARREL']);
      const key = storyKey(await storedKeys(page), 'autosave');
      const saved = await page.evaluate((name) => localStorage.getItem(name), key);
      await page.evaluate((name, text) => localStorage.setItem(name, text), key, damaged.change(saved));
      await reload(page);
      assert.match(await noticeText(page), /could not be resumed \(.+\), so the story starts afresh/);
      assert.deepEqual(await logTexts(page), opening);
      await enter(page, 'WEST');
      assert.equal((await logTexts(page)).at(-3), 'You walk into your west yard.');
      assert.deepEqual(page.problems, []);
    });
  }
});
