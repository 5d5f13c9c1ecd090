// Saves in the browser's storage: Save, a reload and Restore; the autosave
// that brings a player back after a reload and offers to start afresh; a
// damaged autosave, which leads to a fresh story and never to a stuck page;
// saves of other tables or damaged ones, refused with a reason while
// nothing else is lost.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  autosaved, enter, enterAll, logTexts, openPage, pressShortcut, replaceAutosave, startSession, statusText,
  waitUntilReady,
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
    await autosaved(page, 3);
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
    await autosaved(page, 1);
    await reload(page);
    await page.click('#start-afresh');
    await page.click('#confirm-restart-yes');
    assert.deepEqual(await logTexts(page), opening);
    assert.equal(await noticeText(page), '');
    await autosaved(page, 0);
    await reload(page);
    assert.deepEqual(await logTexts(page), opening);
  });

  const damagedAutosaves = [
    { name: 'of another form', change: (game) => ({ ...game, meta: { ...game.meta, format: 'greenhold-autosave 99' } }) },
    { name: 'with a turn of another form', change: (game) => ({ ...game, turns: [{ command: 'WEST' }, ...game.turns.slice(1)] }) },
    { name: 'short of a turn', change: (game) => ({ ...game, turns: game.turns.slice(1) }) },
    {
      name: 'holding a state the engine refuses',
      change: (game) => ({
        ...game,
        meta: { ...game.meta, state: game.meta.state.replace(/^story .*$/m, 'story ffffffffffffffff') },
      }),
    },
    {
      name: 'holding a damaged undo step',
      change: (game) => ({
        ...game,
        turns: [{ ...game.turns[0], before: 'greenhold-save 1\nbroken\n' }, ...game.turns.slice(1)],
      }),
    },
    {
      name: 'an earlier page kept, not JSON',
      earlier: () => '{"format": "greenhold-autosave 1", "turns": [',
    },
  ];
  for (const damaged of damagedAutosaves) {
    test(`one ${damaged.name} leads to a fresh story that plays, and the page says why`, async () => {
      const page = await openPage(session);
      const opening = await logTexts(page);
      await enterAll(page, ['WEST', 'TAKE BARREL']);
      const [game] = await autosaved(page, 2);
      if (damaged.earlier) {
        await page.evaluate(
          (story, text) => {
            localStorage.setItem(`greenhold:${story}:autosave`, text);
            indexedDB.deleteDatabase('greenhold');
          },
          game.meta.story,
          damaged.earlier(),
        );
      } else {
        await replaceAutosave(page, damaged.change(game));
      }
      await reload(page);
      assert.match(await noticeText(page), /could not be resumed \(.+\), so the story starts afresh/);
      assert.deepEqual(await logTexts(page), opening);
      await enter(page, 'WEST');
      assert.equal((await logTexts(page)).at(-3), 'You walk into your west yard.');
      assert.deepEqual(page.problems, []);
    });
  }

  test('an autosave an earlier page kept in local storage is taken up, and moved', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER']);
    const shown = await logTexts(page);
    const [game] = await autosaved(page, 2);
    await page.evaluate((story, text) => {
      localStorage.setItem(`greenhold:${story}:autosave`, text);
      indexedDB.deleteDatabase('greenhold');
    }, game.meta.story, JSON.stringify({
      format: 'greenhold-autosave 1', opening: game.meta.opening, turns: game.turns, state: game.meta.state,
    }));
    await reload(page);
    assert.deepEqual(await logTexts(page), shown);
    assert.match(await noticeText(page), /Resumed your game from last time/);
    await autosaved(page, 2);
    assert.deepEqual(await storedKeys(page), [], 'nothing left in local storage');
  });
});
