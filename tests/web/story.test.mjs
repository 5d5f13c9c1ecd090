// Playing a story of one's own: six table files opened with the file picker
// or dropped on the page; the engine's load diagnostics above the log; table
// text holding markup shown as text, under a policy that runs no inline
// script; the story's own words before the page's; saves kept apart per story.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  autosaves, enter, logTexts, openPage, sourceDir, startSession, statusText, waitUntilReady,
} from './support.mjs';

const TABLES = ['words.txt', 'flags.txt', 'actions.txt', 'rooms.txt', 'room_ins.txt', 'items.txt'];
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
  return TABLES.map((name) => join(directory, name));
}

// A copy of the markup story with some tables changed.
function storyWith(name, changes) {
  const directory = join(scratch, name);
  rmSync(directory, { recursive: true, force: true });
  mkdirSync(directory, { recursive: true });
  for (const table of TABLES) {
    const text = changes[table] ?? readFileSync(join(markupDir, table), 'utf8');
    writeFileSync(join(directory, table), text);
  }
  return directory;
}

async function openStory(page, paths) {
  const picker = await page.$('#story-files');
  await picker.uploadFile(...paths);
  await page.waitForFunction(() => document.querySelector('#status').textContent !== '', { timeout: 10000 });
}

function diagnostics(page) {
  return page.$$eval('#diagnostics:not([hidden]) li', (items) => items.map((item) => item.textContent));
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
      'loaded words', 'loaded flags', 'actions.txt:3: Unknown effect <SCRIPT>', 'loaded actions', 'loaded rooms',
      'loaded room ins', 'loaded items',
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
    await page.click('#undo');
    assert.deepEqual(await logTexts(page), [HALL, 'There is <i>a lamp</i> here.']);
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
    assert.equal(await statusText(page), 'Playing Greenhold.');
    await page.click('#restore');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-2), /^This is the west side of your yard/);
    await page.reload();
    await waitUntilReady(page);
    assert.equal(await page.$eval('#builtin-story', (button) => button.hidden), true);
  });

  test('dropped on the page, the six files are played as well', async () => {
    const page = await openPage(session);
    const texts = Object.fromEntries(TABLES.map((name) => [name, readFileSync(join(markupDir, name), 'latin1')]));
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

  test('tables with no room to start in are refused with their diagnostics, and the story in play goes on', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    const shown = await logTexts(page);
    await openStory(page, tablePaths(storyWith('no-rooms', { 'rooms.txt': '' })));
    assert.match(await statusText(page), /no room to start in/);
    assert.equal(await page.$eval('#diagnostics-heading', (heading) => heading.textContent), 'Your story could not be played');
    assert.ok((await diagnostics(page)).includes('loaded rooms'));
    assert.deepEqual(await logTexts(page), shown);
    await enter(page, 'TAKE BARREL');
    assert.equal((await logTexts(page)).at(-1), 'The full barrel is heavy, but you take it with you.');
  });

  test('refused lines are shown with their table and line', async () => {
    const page = await openPage(session);
    const room = readFileSync(join(markupDir, 'room_ins.txt'), 'utf8');
    await openStory(page, tablePaths(storyWith('control-byte', { 'room_ins.txt': `${room}HALL|*|2|A\u0007bell\n` })));
    const lines = await diagnostics(page);
    assert.ok(lines.some((line) => /^room_ins\.txt:2: /.test(line)), lines.join('\n'));
  });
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
