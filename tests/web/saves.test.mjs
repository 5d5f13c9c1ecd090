// Saves in the browser's storage: Save, a reload and Restore; the autosave
// that brings a player back after a reload and offers to start afresh; a
// damaged autosave, which leads to a fresh story and never to a stuck page;
// saves of other tables or damaged ones, refused with a reason while
// nothing else is lost; saved games by name, and saves as files that
// greenhold-play reads and writes.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  autosaved, downloadsInto, enter, enterAll, logTexts, openPage, pressShortcut, replaceAutosave, saveAs, savedGameMarks,
  savedGameNames, startSession, statusText, sourceDir, waitUntilReady,
} from './support.mjs';

const playWasm = process.env.GREENHOLD_PLAY_WASM ?? join(sourceDir, 'build/web-build/greenhold-play.js');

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

function stored(page, key) {
  return page.evaluate((name) => localStorage.getItem(name), key);
}

// The quick save the page keeps of the story in play: its key, and
// { savedAt, text } as kept under it.
async function quickSave(page) {
  const key = storyKey(await storedKeys(page), 'save');
  return { key, save: JSON.parse(await stored(page, key)) };
}

describe('save and restore', () => {
  test('a save survives a reload and restoring it brings its state back', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER']);
    await page.click('#save');
    assert.match(await statusText(page), /^Saved/);
    const { key, save } = await quickSave(page);
    const form = /^greenhold-save 2\nstory ([0-9a-f]{16})\nversion ([0-9a-f]{16})\nroom HUT\n/;
    assert.match(save.text, form, 'the engine\'s text form, by names');
    const [, story, version] = save.text.match(form);
    assert.equal(key, `greenhold:${story} ${version}:save`, 'kept under the story and the version of its texts');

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

  test('a save the earlier page kept, of the earlier form, is restored', async () => {
    const page = await openPage(session);
    await page.evaluate(() => localStorage.setItem('greenhold:ada0a0fd0693a079:save',
      'greenhold-save 1\nstory ada0a0fd0693a079\nroom 2\nquit 0\nvisited 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n' +
      'flags 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nitems - I - - R7 - - -\n'));
    await page.click('#restore');
    assert.equal(await statusText(page), 'Restored the saved game.');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.');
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

  test('saves an earlier page kept under the story\'s identity alone are found, and kept as they are', async () => {
    const page = await openPage(session);
    await enterAll(page, ['WEST', 'TAKE BARREL']);
    await page.click('#save');
    await saveAs(page, 'With the barrel');
    const { key, save } = await quickSave(page);
    const namedKey = storyKey(await storedKeys(page), 'named-saves');
    const identity = key.slice('greenhold:'.length).split(' ')[0];
    const earlier = { [`greenhold:${identity}:save`]: save.text, [`greenhold:${identity}:named-saves`]: await stored(page, namedKey) };
    await page.evaluate((removed, kept) => {
      removed.forEach((name) => localStorage.removeItem(name));
      Object.entries(kept).forEach(([name, value]) => localStorage.setItem(name, value));
    }, [key, namedKey], earlier);
    await enter(page, 'DROP BARREL');
    await reload(page);

    await page.click('#restore');
    assert.equal(await statusText(page), 'Restored the saved game.');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.');
    await enter(page, 'DROP BARREL');
    await page.click('#saved-games-button');
    assert.deepEqual(await savedGameNames(page), ['With the barrel']);
    assert.deepEqual(await savedGameMarks(page), ['(kept by an earlier page)']);
    await page.click('button[aria-label="Restore With the barrel, kept by an earlier page"]');
    assert.equal(await statusText(page), 'Restored With the barrel.');

    await enter(page, 'DROP BARREL');
    await page.click('#save');
    await saveAs(page, 'Without it');
    for (const [name, value] of Object.entries(earlier)) {
      assert.equal(await stored(page, name), value, `${name} is kept as it was`);
    }
    await page.click('#restore');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'Your inventory is empty.', 'the new save is restored first');
    await page.click('#saved-games-button');
    assert.deepEqual(await savedGameNames(page), ['Without it', 'With the barrel']);
    assert.deepEqual(await savedGameMarks(page), ['', '(kept by an earlier page)']);
  });

  const refusedSaves = [
    {
      name: 'a save of other tables',
      text: (saved) => saved.replace(/^story [0-9a-f]{16}$/m, 'story 0123456789abcdef'),
    },
    { name: 'a damaged save', text: (saved) => saved.slice(0, saved.length / 2).replace(/\d/g, 'x') },
    { name: 'a save of another version', text: (saved) => saved.replace('greenhold-save 2', 'greenhold-save 99') },
    { name: 'an empty save', text: () => '' },
  ];
  for (const refused of refusedSaves) {
    test(`${refused.name} is refused with a reason, and nothing is lost`, async () => {
      const page = await openPage(session);
      await enter(page, 'WEST');
      await page.click('#save');
      const { key, save } = await quickSave(page);
      await page.evaluate(
        (name, value) => localStorage.setItem(name, value),
        key,
        JSON.stringify({ ...save, text: refused.text(save.text) }),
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

// The story's identity, which earlier pages kept its autosave under in local
// storage: the first part of the key of an autosave the page keeps now (the
// identity and the version of the story's texts).
function storyOf(game) {
  return game.meta.story.split(' ')[0];
}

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
    const afresh = ['Starting again.', ...opening];
    assert.deepEqual((await logTexts(page)).slice(-afresh.length), afresh);
    assert.equal(await noticeText(page), '');
    await autosaved(page, 2);
    await reload(page);
    assert.deepEqual((await logTexts(page)).slice(-afresh.length), afresh);
    await page.click('#undo');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-2), /^This is the west side of your yard/, 'starting afresh is undone');
  });

  const damagedAutosaves = [
    { name: 'of another form', change: (game) => ({ ...game, meta: { ...game.meta, format: 'greenhold-autosave 99' } }) },
    { name: 'with a turn of another form', change: (game) => ({ ...game, turns: [{ command: 'WEST' }, ...game.turns.slice(1)] }) },
    { name: 'short of a turn', change: (game) => ({ ...game, turns: game.turns.slice(1) }) },
    {
      name: 'holding a state the engine refuses',
      change: (game) => ({
        ...game,
        states: [game.states[0], game.states[1].replace(/^story .*$/m, 'story ffffffffffffffff'), ...game.states.slice(2)],
      }),
    },
    {
      name: 'holding a damaged undo step',
      change: (game) => ({
        ...game,
        turns: [{ ...game.turns[0], step: { ...game.turns[0].step, state: game.states.length } }, ...game.turns.slice(1)],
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
          storyOf(game),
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
    }, storyOf(game), JSON.stringify({
      format: 'greenhold-autosave 1',
      opening: game.meta.opening,
      turns: game.turns.map((turn, index) => ({ command: turn.command, texts: turn.texts, before: game.states[index] })),
      state: game.states[2],
    }));
    await reload(page);
    assert.deepEqual(await logTexts(page), shown);
    assert.match(await noticeText(page), /Resumed your game from last time/);
    await autosaved(page, 2);
    assert.deepEqual(await storedKeys(page), [], 'nothing left in local storage');
    await page.click('#undo');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'Your inventory is empty.', 'its moves can be undone');
  });

  test('an autosave the page kept before saves named rooms is taken up under the story\'s earlier fingerprint', async () => {
    const page = await openPage(session);
    const opening = await logTexts(page);
    await page.evaluate((text) => {
      localStorage.setItem('greenhold:ada0a0fd0693a079:autosave', text);
      indexedDB.deleteDatabase('greenhold');
    }, JSON.stringify({
      format: 'greenhold-autosave 1',
      opening,
      turns: [],
      state: 'greenhold-save 1\nstory ada0a0fd0693a079\nroom 2\nquit 0\nvisited 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n' +
        'flags 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nitems - I - - R7 - - -\n',
    }));
    await reload(page);
    assert.match(await noticeText(page), /Resumed your game from last time/);
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.');
    await autosaved(page, 1);
    assert.deepEqual(await storedKeys(page), [], 'moved out of local storage');
  });
});

describe('saved games by name', () => {
  test('several of one story, kept over a reload, each restored and deleted by name', async () => {
    const page = await openPage(session);
    await saveAs(page, 'At the start');
    await enterAll(page, ['WEST', 'TAKE BARREL']);
    await saveAs(page, 'With the barrel');
    await page.click('#save');
    await enter(page, 'EAST');
    await reload(page);
    await page.click('#saved-games-button');
    assert.deepEqual(await savedGameNames(page), ['With the barrel', 'At the start']);
    await page.click('button[aria-label="Restore At the start"]');
    assert.equal(await page.$eval('#saved-games', (dialog) => dialog.open), false);
    assert.equal(await statusText(page), 'Restored At the start.');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'Your inventory is empty.');
    await page.click('#restore');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.', 'the quick save is apart');
    await page.click('#saved-games-button');
    await page.click('button[aria-label="Delete With the barrel"]');
    assert.deepEqual(await savedGameNames(page), ['At the start']);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement.id === 'command', { timeout: 5000 });
  });
});

describe('saves as files', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'greenhold-save-files-'));
  after(() => rmSync(scratch, { recursive: true, force: true }));
  const play = (input) => new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [playWasm, '--quiet'], { stdio: ['pipe', 'pipe', 'inherit'] });
    const out = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.once('error', reject);
    child.once('close', () => resolve(Buffer.concat(out).toString('utf8')));
    child.stdin.end(input);
  });

  test('a game saved to a file is greenhold-play\'s save, and one greenhold-play saved restores here', async () => {
    const page = await openPage(session);
    const downloaded = await downloadsInto(session, page, mkdtempSync(join(scratch, 'downloads-')));
    await enterAll(page, ['WEST', 'TAKE BARREL']);
    await page.click('#saved-games-button');
    await page.click('#save-to-file');
    assert.equal(await statusText(page), 'The saved game is downloading as greenhold.save.');
    const file = await downloaded('greenhold.save');
    assert.match(readFileSync(file, 'utf8'), /^greenhold-save 2\nstory [0-9a-f]{16}\nversion [0-9a-f]{16}\n/);
    assert.match(await play(`/restore ${file}\nI\n`), /You have a barrel of water\./);

    const theirs = join(scratch, 'theirs.save');
    await play(`OPEN LOCKER\nTAKE HAMMER\n/save ${theirs}\n`);
    await (await page.$('#save-file-input')).uploadFile(theirs);
    await page.waitForFunction(() => document.querySelector('#status').textContent === 'Restored theirs.save.');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a hammer.');
  });

  const refusedFiles = [
    { name: 'damaged.save', text: 'greenhold-save 1\nbroken\n', status: /^damaged\.save cannot be restored: .+\. Nothing has changed\.$/ },
    { name: 'large.save', text: 'x'.repeat(1024 * 1024), status: /^large\.save cannot be restored: it is larger than the limit of 1 MB\. Nothing has changed\.$/ },
  ];
  for (const refused of refusedFiles) {
    test(`${refused.name} is refused with a reason, and nothing changes`, async () => {
      const page = await openPage(session);
      await enter(page, 'WEST');
      const shown = await logTexts(page);
      const path = join(scratch, refused.name);
      writeFileSync(path, refused.text);
      await page.click('#saved-games-button');
      await (await page.$('#save-file-input')).uploadFile(path);
      await page.waitForFunction(() => / cannot be restored: /.test(document.querySelector('#saved-games-status').textContent));
      assert.match(await page.$eval('#saved-games-status', (status) => status.textContent), refused.status);
      await page.keyboard.press('Escape');
      assert.deepEqual(await logTexts(page), shown);
    });
  }
});
