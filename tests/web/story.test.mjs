// Playing a story of one's own: six table files opened with the file picker
// or dropped on the page; greenhold-check's findings above the log; table
// text holding markup shown as text, under a policy that runs no inline
// script; the story's own words before the page's; saves kept apart per story.
import assert from 'node:assert/strict';
import {
  mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, truncateSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  autosaved, autosaves, diagnostics, enter, logTexts, openPage, openStory, saveAs, savedGameMarks,
  savedGameNames, sourceDir, startSession, statusText, TABLE_FILES, waitUntilReady,
} from './support.mjs';

const markupDir = join(sourceDir, 'tests/web/fixtures/markup');
const HALL = '<img src=x onerror="window.markupRan=1"><b>A bare hall</b> & <script>window.markupRan=2</script>';

let session;
let scratch;
before(async () => {
  session = await startSession();
  scratch = mkdtempSync(join(tmpdir(), 'greenhold-story-'));
});
after(async () => {
  await session?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function tablePaths(directory) {
  return TABLE_FILES.map((name) => join(directory, name));
}

// A copy of the markup story with some tables changed.
function storyWith(name, changes) {
  const directory = join(scratch, name);
  rmSync(directory, { recursive: true, force: true });
  mkdirSync(directory, { recursive: true });
  for (const table of TABLE_FILES) {
    const text = changes[table] ?? readFileSync(join(markupDir, table), 'utf8');
    writeFileSync(join(directory, table), text);
  }
  return directory;
}

// A story whose first room is the markup story's HALL, with another flag, so
// that neither story's game or save can be taken up by the other.
function sameFirstRoomStory() {
  const actions = readFileSync(join(markupDir, 'actions.txt'), 'utf8');
  return storyWith('same-first-room', {
    'flags.txt': 'RANG|0\n',
    'actions.txt': actions.replace('ENABLE(WAVED)', 'ENABLE(RANG)').replace('You wave.', 'You ring.'),
  });
}

function logMarkup(page) {
  return page.$$eval('#log *', (elements) => elements.map((element) => element.tagName).filter((tag) => !['DIV', 'P'].includes(tag)));
}

describe('a story of the player\'s own', () => {
  test('opened with the file picker, it plays, its markup shown as text and never run', async () => {
    const page = await openPage(session);
    await openStory(page, tablePaths(markupDir));
    assert.equal(await statusText(page), 'Playing your story.');
    assert.deepEqual(await logTexts(page), [HALL, 'There is <i>a lamp</i> here.']);
    assert.deepEqual(await diagnostics(page), [
      './words.txt:4: warning: no rule uses the word \'LAMP\', so a command that starts with it is answered "I don\'t know how to ..."',
      './flags.txt:1: warning: flag \'WAVED\' is changed but never tested',
      './actions.txt:3:81: error: Unknown effect <SCRIPT>; the effect does nothing',
    ]);
    await enter(page, 'WAVE');
    assert.equal((await logTexts(page)).at(-1), 'You wave. <a href="https://example.invalid/">Click</a>');
    assert.deepEqual(await logMarkup(page), [], 'no element made of story text');
    assert.equal(await page.evaluate(() => window.markupRan), undefined);
    assert.equal(await page.$eval('#story-name', (name) => name.textContent), '(your story)');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    assert.deepEqual(page.problems, []);
  });

  test('the story\'s own word UNDO goes to the story; the page\'s Undo button still undoes', async () => {
    const page = await openPage(session);
    await openStory(page, tablePaths(markupDir));
    await enter(page, 'WAVE');
    await enter(page, 'UNDO');
    assert.deepEqual((await logTexts(page)).slice(-2), ['>UNDO', 'Time runs one way here: <em>no undo</em>.']);
    await page.click('#undo');
    assert.equal(await statusText(page), 'Took back all 1 move: this is the start.', 'WAVE was the one move');
    assert.deepEqual((await logTexts(page)).slice(-3), [
      'Took back all 1 move: this is the start.', HALL, 'There is <i>a lamp</i> here.',
    ]);
  });

  test('it is played again after a reload, with its own autosave, apart from Greenhold\'s', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    await page.click('#save');
    await openStory(page, tablePaths(markupDir));
    await enter(page, 'WAVE');
    await page.click('#restore');
    assert.equal(await statusText(page), 'There is no saved game of this story to restore.');
    await page.reload();
    await waitUntilReady(page);
    assert.equal((await logTexts(page)).at(-1), 'You wave. <a href="https://example.invalid/">Click</a>');
    const stories = new Set((await autosaves(page)).map((game) => game.meta.story));
    assert.equal(stories.size, 2, 'one autosave for each story');
    await page.click('#builtin-story');
    await page.waitForFunction(() => document.querySelector('#status').textContent === 'Playing Greenhold.');
    await page.click('#restore');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-2), /^This is the west side of your yard/);
    await page.reload();
    await waitUntilReady(page);
    assert.equal(await page.$eval('#builtin-story', (button) => button.hidden), true);
  });

  test('dropped on the page, the six files are played as well', async () => {
    const page = await openPage(session);
    const texts = Object.fromEntries(TABLE_FILES.map((name) => [name, readFileSync(join(markupDir, name), 'latin1')]));
    await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const [name, text] of Object.entries(files)) {
        transfer.items.add(new File([text], name, { type: 'text/plain' }));
      }
      document.body.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }, texts);
    await page.waitForFunction(() => document.querySelector('#status').textContent === 'Playing your story.');
    assert.deepEqual(await logTexts(page), [HALL, 'There is <i>a lamp</i> here.']);
  });

  test('a missing table file is named, and the story in play goes on', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    const shown = await logTexts(page);
    await openStory(page, tablePaths(markupDir).filter((path) => !path.endsWith('room_ins.txt')));
    assert.equal(await statusText(page), 'A story is six table files; missing: room_ins.txt. Nothing has changed.');
    assert.deepEqual(await logTexts(page), shown);
  });

  test('an edit that keeps its names keeps its autosave and its saves, and says so', async () => {
    const page = await openPage(session);
    await openStory(page, tablePaths(markupDir));
    await enter(page, 'WAVE');
    await page.click('#save');
    await saveAs(page, 'Waved');
    const actions = readFileSync(join(markupDir, 'actions.txt'), 'utf8');
    const edited = storyWith('edited', {
      'actions.txt': actions.replace('You wave.', 'You wave!'),
      'rooms.txt': 'HALL\nCELLAR\n',
    });
    await openStory(page, tablePaths(edited));
    assert.match(await page.$eval('#notice-text', (notice) => notice.textContent),
      /^Resumed your game from last time, kept with another version of this story\./);
    await page.click('#undo');
    assert.equal(await statusText(page), 'Took back all 1 move: this is the start.', 'its undo history came along');
    await page.click('#restore');
    assert.equal(await statusText(page),
      'Restored the saved game. The save was made with another version of this story.');
    await enter(page, 'WAVE');
    assert.equal((await logTexts(page)).at(-1), 'You wave! <a href="https://example.invalid/">Click</a>');
    await page.click('#saved-games-button');
    assert.deepEqual(await savedGameNames(page), ['Waved']);
    assert.deepEqual(await savedGameMarks(page), ['(another version)']);
    await page.click('button[aria-label="Restore Waved, another version"]');
    assert.equal(await statusText(page), 'Restored Waved. The save was made with another version of this story.');

    // Saves made in the edit are its own: the first version's stay as they were.
    await page.click('#save');
    await saveAs(page, 'Waved');
    await openStory(page, tablePaths(markupDir));
    await page.click('#restore');
    assert.equal(await statusText(page), 'Restored the saved game.');
    await page.click('#saved-games-button');
    assert.deepEqual(await savedGameNames(page), ['Waved', 'Waved']);
    assert.deepEqual(await savedGameMarks(page), ['', '(another version)']);
    await page.click('button[aria-label="Restore Waved"]');
    assert.equal(await statusText(page), 'Restored Waved.');
  });

  test('two stories that start in rooms of one name keep their games apart, and neither is lost', async () => {
    const page = await openPage(session);
    const other = sameFirstRoomStory();
    const noticeShown = () => page.$eval('#notice', (notice) => (notice.hidden ? null : notice.querySelector('#notice-text').textContent));
    const opening = [HALL, 'There is <i>a lamp</i> here.'];
    const waved = 'You wave. <a href="https://example.invalid/">Click</a>';
    const rang = 'You ring. <a href="https://example.invalid/">Click</a>';

    await openStory(page, tablePaths(markupDir));
    await enter(page, 'WAVE');
    await autosaved(page, 1);
    await openStory(page, tablePaths(other));
    assert.equal(await statusText(page), 'Playing your story.');
    assert.equal(await noticeShown(), null, 'the other story\'s game is no game of this one to resume');
    assert.deepEqual(await logTexts(page), opening, 'this story starts afresh');
    await enter(page, 'WAVE');
    assert.equal((await logTexts(page)).at(-1), rang);
    for (let tries = 0; tries < 200 && (await autosaves(page)).filter((game) => game.meta.count === 1).length < 2; tries += 1) {
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    assert.equal((await autosaves(page)).length, 2, 'an autosave for each story');

    for (const [story, answer] of [[markupDir, waved], [other, rang]]) {
      await openStory(page, tablePaths(story));
      // A move in the story's one room reaches its end: the game is shown ended.
      assert.equal(await noticeShown(), 'You have reached the end of the story.');
      assert.deepEqual(await logTexts(page), [...opening, '>WAVE', answer], 'its own game is taken up');
    }
  });

  test('two stories that start in rooms of one name keep their saves apart, and neither is lost', async () => {
    const page = await openPage(session);
    // Each story, and the flag the other's saves name, which it lacks.
    const stories = [[markupDir, 'RANG'], [sameFirstRoomStory(), 'WAVED']];
    for (const [story] of stories) {
      await openStory(page, tablePaths(story));
      await enter(page, 'WAVE');
      await page.click('#save');
      assert.equal(await statusText(page), 'Saved. Restore brings you back to this point.');
      await saveAs(page, 'Waved');
    }
    for (const [story, lacking] of stories) {
      await openStory(page, tablePaths(story));
      await page.click('#restore');
      assert.equal(await statusText(page), 'Restored the saved game.', 'its own quick save, not the other story\'s');
      await page.click('#saved-games-button');
      assert.deepEqual(await savedGameNames(page), ['Waved', 'Waved'], 'its own named save first, then the other\'s');
      assert.deepEqual(await savedGameMarks(page), ['', '(another version)']);
      await page.click('button[aria-label="Restore Waved, another version"]');
      assert.equal(await page.$eval('#saved-games-status', (status) => status.textContent),
        `Waved cannot be restored: the save names the flag "${lacking}", which the story does not have. Nothing has changed.`);
      await page.click('button[aria-label="Restore Waved"]');
      assert.equal(await statusText(page), 'Restored Waved.');
    }
  });

  test('with no quick save of its own, Restore takes the latest of another version that the engine restores', async () => {
    const page = await openPage(session);
    const actions = readFileSync(join(markupDir, 'actions.txt'), 'utf8');
    const edited = storyWith('edited-wave', { 'actions.txt': actions.replace('You wave.', 'You wave!') });
    const third = storyWith('third-flag', {
      'flags.txt': 'RUNG|0\n',
      'actions.txt': actions.replace('ENABLE(WAVED)', 'ENABLE(RUNG)'),
    });
    // The other story's save is the later (the first is dated back to
    // 1970), and the edit cannot take it.
    for (const [story, datedBack] of [[markupDir, true], [sameFirstRoomStory(), false]]) {
      await openStory(page, tablePaths(story));
      await enter(page, 'WAVE');
      await page.click('#save');
      if (datedBack) {
        await page.evaluate(() => {
          const [name] = Object.keys(localStorage).filter((key) => key.endsWith(':save'));
          localStorage.setItem(name, JSON.stringify({ ...JSON.parse(localStorage.getItem(name)), savedAt: 1 }));
        });
      }
    }
    await openStory(page, tablePaths(edited));
    await page.click('#restore');
    assert.equal(await statusText(page), 'Restored the saved game. The save was made with another version of this story.');
    await openStory(page, tablePaths(third));
    const shown = await logTexts(page);
    await page.click('#restore');
    assert.equal(await statusText(page),
      'None of the 2 saved games of this story can be restored: the save names the flag "RANG", which the story ' +
      'does not have; the save names the flag "WAVED", which the story does not have. Nothing has changed.');
    assert.deepEqual(await logTexts(page), shown);
  });

  test('tables with no room to start in are refused with their diagnostics, and the story in play goes on', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    const shown = await logTexts(page);
    await openStory(page, tablePaths(storyWith('no-rooms', { 'rooms.txt': '' })));
    assert.match(await statusText(page), /no room to start in/);
    assert.equal(await page.$eval('#diagnostics-heading', (heading) => heading.textContent),
      'Your story could not be played: what greenhold-check finds');
    assert.ok((await diagnostics(page)).includes('./rooms.txt: error: the room table is empty, so there is no room to start in'));
    assert.deepEqual(await logTexts(page), shown);
    await enter(page, 'TAKE BARREL');
    assert.equal((await logTexts(page)).at(-1), 'The full barrel is heavy, but you take it with you.');
  });

  test('refused lines are shown with their table and line', async () => {
    const page = await openPage(session);
    const room = readFileSync(join(markupDir, 'room_ins.txt'), 'utf8');
    await openStory(page, tablePaths(storyWith('control-byte', { 'room_ins.txt': `${room}HALL|*|2|A\u0007bell\n` })));
    const lines = await diagnostics(page);
    assert.ok(lines.some((line) => /^\.\/room_ins\.txt:2: error: /.test(line)), lines.join('\n'));
  });
});

describe('own-story files that are refused', () => {
  test('a table file of 16 MB or more is refused before it is read, and the story in play goes on', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    const shown = await logTexts(page);
    const directory = storyWith('large-file', {});
    truncateSync(join(directory, 'items.txt'), 16 * 1024 * 1024);
    await openStory(page, tablePaths(directory));
    assert.equal(await statusText(page), 'items.txt is 16 MB, and a table file must be smaller than 16 MB. Nothing has changed.');
    assert.deepEqual(await logTexts(page), shown);
    assert.deepEqual(page.problems, []);
  });

  test('two files whose names differ only in case are refused, naming both', async () => {
    const page = await openPage(session);
    const shown = await logTexts(page);
    const other = storyWith('upper-case', {});
    renameSync(join(other, 'words.txt'), join(other, 'WORDS.txt'));
    await openStory(page, [...tablePaths(markupDir), join(other, 'WORDS.txt')]);
    assert.equal(
      await statusText(page),
      'Two files are named words.txt: words.txt and WORDS.txt; open only one of them. Nothing has changed.',
    );
    assert.deepEqual(await logTexts(page), shown);
  });
});

describe('a large story of one\'s own', () => {
  test('300,000 lines of words: it plays, its refusals folded, its title and log its own', async () => {
    const page = await openPage(session);
    const words = readFileSync(join(markupDir, 'words.txt'), 'utf8');
    const extra = Array.from({ length: 300000 }, (_, index) => `W${index}|W${index}`).join('\n');
    await openStory(page, tablePaths(storyWith('large', { 'words.txt': `${words}${extra}\n` })));
    await page.waitForFunction(() => /^Playing your story/.test(document.querySelector('#status').textContent), { timeout: 30000 });
    assert.deepEqual(page.problems, []);
    const refused = Number((await statusText(page)).match(/^Playing your story, with (\d+) lines refused\.$/)?.[1]);
    assert.ok(refused > 290000, await statusText(page));
    assert.deepEqual(await logTexts(page), [HALL, 'There is <i>a lamp</i> here.']);
    assert.equal(await page.$eval('#story-name', (name) => name.textContent), '(your story)');
    const lines = await diagnostics(page);
    assert.equal(lines.filter((line) => / line refused$/.test(line)).length, 3, 'three refusals shown, the rest folded');
    assert.match(lines.find((line) => /more like it/.test(line)) ?? '', /^\.\/words\.txt:\d+: error: \.\.\. and [\d,]+ more like it, up to line 300005$/);
    await enter(page, 'WAVE');
    await page.reload();
    await waitUntilReady(page);
    assert.equal((await logTexts(page)).at(-1), 'You wave. <a href="https://example.invalid/">Click</a>');
    assert.equal(await page.$eval('#story-name', (name) => name.textContent), '(your story)');
  });
});

describe('what the page says about a story that loads with problems', () => {
  test('repeats folded, every line at its file and line, the refusals counted, and a pointer to the checker', async () => {
    const page = await openPage(session);
    const room = readFileSync(join(markupDir, 'room_ins.txt'), 'utf8');
    const bells = Array.from({ length: 10 }, () => 'HALL|*|2|A\u0007bell\n').join('');
    await openStory(page, tablePaths(storyWith('bells', { 'room_ins.txt': `${room}${bells}` })));
    assert.equal(await statusText(page), 'Playing your story, with 10 lines refused.');
    const bell = 'error: the line holds the control byte 0x07, which no table text may hold; line refused';
    const lines = await diagnostics(page);
    assert.deepEqual(lines.filter((line) => line.startsWith('./room_ins.txt')), [
      `./room_ins.txt:2: ${bell}`,
      `./room_ins.txt:3: ${bell}`,
      `./room_ins.txt:4: ${bell}`,
      './room_ins.txt:5: error: ... and 7 more like it, up to line 11',
    ]);
    assert.ok(lines.includes('./actions.txt:3:81: error: Unknown effect <SCRIPT>; the effect does nothing'));
    assert.equal(await page.$eval('#findings-summary', (summary) => summary.textContent), 'greenhold-check: 11 errors, 2 warnings');
    assert.match(await page.$eval('#diagnostics-pointer', (pointer) => (pointer.hidden ? '' : pointer.textContent)), /greenhold-check --tables \. prints/);
  });
});

describe('a stored story of one\'s own that is not six tables', () => {
  const seventh = 'X'.repeat(4000);
  const stored = [
    {
      name: 'seven tables, kept where an earlier page kept them',
      earlier: true,
      put: (tables) => {
        localStorage.setItem('greenhold:own-story', JSON.stringify({ format: 'greenhold-own-story 1', tables }));
      },
    },
    {
      name: 'seven tables in IndexedDB',
      put: async (tables) => {
        const db = await new Promise((resolve) => {
          const opening = indexedDB.open('greenhold');
          opening.onsuccess = () => resolve(opening.result);
        });
        const transaction = db.transaction('stories', 'readwrite');
        transaction.objectStore('stories').put({ name: 'own', tables: tables.map((text) => new TextEncoder().encode(text)) });
        await new Promise((resolve) => {
          transaction.oncomplete = resolve;
        });
        db.close();
      },
    },
  ];
  for (const entry of stored) {
    test(`${entry.name}: refused, and Greenhold is played`, async () => {
      const page = await openPage(session);
      if (!entry.earlier) {
        await openStory(page, tablePaths(markupDir));
      }
      const tables = [...TABLE_FILES.map((name) => readFileSync(join(markupDir, name), 'latin1')), seventh];
      await page.evaluate(`(${entry.put.toString()})(${JSON.stringify(tables)})`);
      await page.reload();
      await waitUntilReady(page);
      assert.match((await logTexts(page))[0], /^You are in a dingy little hut/);
      assert.equal(await page.$eval('#story-name', (name) => name.textContent), '');
      await enter(page, 'LOOK');
      assert.match((await logTexts(page)).at(-1), /^You are in a dingy little hut/);
      assert.deepEqual(page.problems, []);
      assert.equal(await page.evaluate(() => localStorage.getItem('greenhold:own-story')), null, 'and forgotten');
    });
  }
});

describe('the content security policy', () => {
  test('runs no inline script, even one put into the page', async () => {
    const page = await openPage(session);
    const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
    assert.match(csp, /script-src 'self' 'wasm-unsafe-eval';/);
    assert.doesNotMatch(csp, /unsafe-inline/);
    const ran = await page.evaluate(async () => {
      const refused = new Promise((resolve) => {
        document.addEventListener('securitypolicyviolation', (event) => resolve(event.violatedDirective));
      });
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.body.append(script);
      return { ran: window.inlineRan === true, directive: await refused };
    });
    assert.deepEqual(ran, { ran: false, directive: 'script-src-elem' });
  });
});
