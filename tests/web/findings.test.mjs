// A story one opens, as its author sees it on the page: greenhold-check's
// findings, the very lines the native tool prints for the same files (errors
// and warnings marked apart, repeats folded, a source's own lines for a
// source), with the command and its searches named; and the story's map,
// drawn as SVG made of DOM nodes, listed as text, and offered as the DOT
// greenhold-check --map dot prints. A visit that plays the built-in story
// loads neither.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  diagnostics, downloadsInto, enter, openPage, openStory, sourceDir, startSession, statusText,
  TABLE_FILES, waitUntilReady,
} from './support.mjs';

const fixtures = join(sourceDir, 'tests/web/fixtures');
const FLAWED = join(fixtures, 'flawed');
const FLAWED_SOURCE = join(fixtures, 'flawed.story');
const LIGHTHOUSE = join(sourceDir, 'examples/lighthouse/lighthouse.story');
const checker = process.env.GREENHOLD_CHECK ?? join(sourceDir, 'build/release/tools/check/greenhold-check');

let session;
let scratch;
before(async () => {
  session = await startSession();
  scratch = mkdtempSync(join(tmpdir(), 'greenhold-findings-'));
});
after(async () => {
  await session?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// What greenhold-check prints on standard output, run in `folder`.
function nativeCheck(folder, ...args) {
  const run = spawnSync(checker, args, { cwd: folder, encoding: 'utf8' });
  assert.equal(run.error, undefined, `${checker} could not be run`);
  return run.stdout.split('\n').slice(0, -1);
}

function tablePaths(directory) {
  return TABLE_FILES.map((name) => join(directory, name));
}

// The findings the page shows, with the line that counts them.
async function shownCheck(page) {
  const summary = await page.$eval('#findings-summary', (element) => (element.hidden ? null : element.textContent));
  return [...(await diagnostics(page)), summary];
}

// Each finding's mark and the word its line holds after its place.
function severities(page) {
  return page.$$eval('#diagnostic-lines li', (items) => items.map((item) => ({
    marked: item.className,
    word: item.querySelector('.severity')?.textContent ?? null,
    said: item.textContent.match(/(?:^|: )(error|warning|note): /)?.[1] ?? null,
  })));
}

function pointer(page) {
  return page.$eval('#diagnostics-pointer', (element) => (element.hidden ? null : element.textContent));
}

// The names of the page's files the tab has fetched.
function fetched(page) {
  return page.evaluate(() => performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname.slice(1)));
}

describe('greenhold-check\'s findings, for a story one opens', () => {
  test('six table files: the lines greenhold-check --tables . prints in their folder, errors and warnings marked apart', async () => {
    const page = await openPage(session);
    await openStory(page, tablePaths(FLAWED));
    assert.equal(await statusText(page), 'Playing your story.');
    const native = nativeCheck(FLAWED, '--tables', '.');
    assert.ok(native.some((line) => / error: \.\.\. and 2 more like it, up to line 8$/.test(line)), 'the fixture has folded repeats');
    assert.ok(native.some((line) => /this follows from \.\/words\.txt:9/.test(line)), 'and a finding that follows from another');
    assert.deepEqual(await shownCheck(page), native);
    assert.equal(await page.$eval('#diagnostics-heading', (heading) => heading.textContent), 'What greenhold-check finds in your story');
    const marks = await severities(page);
    assert.deepEqual(new Set(marks.map((mark) => mark.said)), new Set(['error', 'warning']));
    for (const mark of marks) {
      assert.deepEqual([mark.marked, mark.word], [`finding finding-${mark.said}`, mark.said]);
    }
    assert.equal(
      await pointer(page),
      'These are the lines that greenhold-check --tables . prints, run in the folder of these six files. ' +
        'Its searches go further than the page: with --solve it finds the shortest solution, with --dead-ends ' +
        'every state from which the story can no longer be won.',
    );
    assert.deepEqual(page.problems, []);
  });

  test('a story source: its own lines, as greenhold-check --tables NAME.story prints them', async () => {
    const page = await openPage(session);
    await openStory(page, [FLAWED_SOURCE]);
    assert.equal(await statusText(page), 'Playing your story.');
    const native = nativeCheck(fixtures, '--tables', 'flawed.story');
    assert.ok(native.every((line) => /^(flawed\.story:\d+: |greenhold-check: )/.test(line)), native.join('\n'));
    assert.deepEqual(await shownCheck(page), native);
    assert.match(await pointer(page), /^These are the lines that greenhold-check --tables flawed\.story prints\. /);
  });

  test('a story with no room to start in: its findings, and the story in play goes on', async () => {
    const folder = join(scratch, 'no-rooms');
    cpSync(FLAWED, folder, { recursive: true });
    writeFileSync(join(folder, 'rooms.txt'), '');
    const page = await openPage(session);
    await enter(page, 'WEST');
    await openStory(page, tablePaths(folder));
    assert.match(await statusText(page), /no room to start in/);
    assert.deepEqual(await shownCheck(page), nativeCheck(folder, '--tables', '.'));
    await enter(page, 'EAST');
    assert.equal((await page.$$eval('#log p', (lines) => lines.map((line) => line.textContent))).at(-1), 'You enter your hut.');
  });

  test('a lookup that fails during play is told after the findings, which stay', async () => {
    const folder = join(scratch, 'dig');
    cpSync(FLAWED, folder, { recursive: true });
    writeFileSync(join(folder, 'words.txt'), readFileSync(join(folder, 'words.txt'), 'utf8').replace('DIG\n', 'DIG|DIG\n'));
    const page = await openPage(session);
    await openStory(page, tablePaths(folder));
    const native = nativeCheck(folder, '--tables', '.');
    for (const command of ['OPEN DOOR', 'NORTH', 'DIG']) {
      await enter(page, command);
    }
    const lines = await shownCheck(page);
    assert.deepEqual(lines.slice(0, native.length - 1), native.slice(0, -1));
    assert.match(lines.at(-2), /^while playing: .*\bGARDEN\b/);
    assert.equal(lines.at(-1), native.at(-1));
  });

  test('the built-in story loads neither checker nor map; a story of one\'s own brings both', async () => {
    const page = await openPage(session);
    await enter(page, 'WEST');
    // The author's views (a chunk of the page's scripts), their styles, and
    // the author tools' module and its glue.
    const authorFiles = [/^author_page-\w+\.js$/, /^author\.css$/, /^author_tools\.js$/, /^author_tools\.wasm$/];
    const authorFetched = async () => (await fetched(page)).filter((name) => authorFiles.some((file) => file.test(name)));
    assert.deepEqual(await authorFetched(), []);
    assert.equal(await page.$eval('#story-map', (button) => button.hidden), true);
    await openStory(page, tablePaths(FLAWED));
    await page.click('#story-map');
    await page.waitForSelector('#map-dialog[open] svg');
    const brought = await authorFetched();
    assert.ok(authorFiles.every((file) => brought.some((name) => file.test(name))), brought.join(', '));
  });
});

// The map in the page: what is drawn, what is listed, and what downloads.
async function openMap(page) {
  await page.click('#story-map');
  await page.waitForSelector('#map-dialog[open] #map-drawing svg');
}

function drawn(page) {
  return page.$eval('#map-drawing svg', (svg) => ({
    rooms: [...svg.querySelectorAll('.map-room')].map((room) => ({
      name: room.querySelector('.map-name').textContent,
      marks: room.getAttribute('class'),
    })),
    exits: [...svg.querySelectorAll('.map-exit')].map((exit) => [...exit.querySelectorAll('.map-label tspan')].map((line) => line.textContent)),
    elements: [...new Set([...svg.querySelectorAll('*')].map((element) => `${element.namespaceURI} ${element.localName}`))],
  }));
}

function listed(page) {
  return page.$$eval('#map-list > li', (items) => items.map((item) => ({
    room: item.firstChild.textContent,
    exits: [...item.querySelectorAll('li')].map((exit) => exit.textContent),
  })));
}

describe('the map of a story one opens', () => {
  test('drawn, listed and downloaded as greenhold-check --map dot prints it', async () => {
    const page = await openPage(session, { width: 1280, height: 800 });
    await openStory(page, [LIGHTHOUSE]);
    assert.equal(await page.$eval('#story-map', (button) => button.hidden), false);
    await openMap(page);
    const map = await drawn(page);
    assert.deepEqual(map.rooms, [
      { name: 'SHORE', marks: 'map-room map-start' },
      { name: 'COTTAGE', marks: 'map-room' },
      { name: 'TOWER', marks: 'map-room' },
      { name: 'GALLERY', marks: 'map-room' },
      { name: 'BEACON', marks: 'map-room map-goal' },
    ], 'in columns by moves from the start, the order found');
    assert.deepEqual(map.exits, [
      ['EAST'], ['NORTH', 'if ENABLED(DOOR_UNLOCKED)'], ['WEST'], ['SOUTH'], ['UP'], ['DOWN'],
      ['LIGHT LAMP', 'if ENABLED(LAMP_FILLED)'],
    ]);
    assert.deepEqual((await listed(page))[0], {
      room: 'SHORE (the start; lighthouse.story:22)',
      exits: ['EAST leads to COTTAGE (lighthouse.story:23)', 'NORTH leads to TOWER, if ENABLED(DOOR_UNLOCKED) (lighthouse.story:23)'],
    });
    assert.deepEqual((await listed(page)).at(-1), { room: 'BEACON (the goal; lighthouse.story:48)', exits: ['no exit leads out'] });
    const landed = await downloadsInto(session, page, scratch);
    await page.click('#map-download');
    const dot = readFileSync(await landed('story-map.dot'), 'utf8');
    assert.equal(dot, `${nativeCheck(sourceDir, '--tables', LIGHTHOUSE, '--map', 'dot').join('\n')}\n`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('#map-dialog').open);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    assert.deepEqual(page.problems, []);
  });

  test('names holding markup are drawn and listed as text; an exit to no room leads to a dashed name', async () => {
    const folder = join(scratch, 'markup-map');
    cpSync(join(fixtures, 'markup'), folder, { recursive: true });
    writeFileSync(join(folder, 'rooms.txt'), 'HALL\n<SCRIPT>ALERT</SCRIPT>\n');
    writeFileSync(join(folder, 'words.txt'), `${readFileSync(join(folder, 'words.txt'), 'utf8')}NORTH|NORTH\nSOUTH|SOUTH\n`);
    writeFileSync(join(folder, 'actions.txt'), `${readFileSync(join(folder, 'actions.txt'), 'utf8')}` +
      'NORTH|IN(HALL) & HAS_ITEM(LAMP)|10|North.|GOTO(<SCRIPT>ALERT</SCRIPT>)\nSOUTH|*|10|South.|GOTO(<B>NOWHERE</B>)\n');
    const page = await openPage(session);
    await openStory(page, tablePaths(folder));
    await openMap(page);
    const map = await drawn(page);
    assert.deepEqual(map.rooms, [
      { name: 'HALL', marks: 'map-room map-start' },
      { name: 'any room', marks: 'map-room map-any' },
      { name: '<SCRIPT>ALERT</SCRIPT>', marks: 'map-room map-goal' },
      { name: '<B>NOWHERE</B>', marks: 'map-room map-missing' },
    ]);
    assert.ok(map.elements.every((element) => element.startsWith('http://www.w3.org/2000/svg ')), map.elements.join(', '));
    assert.ok(!map.elements.some((element) => / (img|b|script)$/.test(element)), map.elements.join(', '));
    assert.deepEqual(await listed(page), [
      { room: 'HALL (the start; rooms.txt:1)', exits: ['NORTH leads to <SCRIPT>ALERT</SCRIPT>, if HAS_ITEM(LAMP) (actions.txt:5)'] },
      { room: '<SCRIPT>ALERT</SCRIPT> (the goal; rooms.txt:2)', exits: ['no exit leads out'] },
      { room: '<B>NOWHERE</B> (no room has this name)', exits: ['no exit leads out'] },
      { room: 'From any room', exits: ['SOUTH leads to <B>NOWHERE</B> (actions.txt:6)'] },
    ]);
    assert.equal(await page.evaluate(() => document.querySelectorAll('#map-dialog script, #map-dialog b').length), 0);
  });

  test('after a reload the map of the stored story is drawn, at its tables\' lines', async () => {
    const page = await openPage(session);
    await openStory(page, [FLAWED_SOURCE]);
    await page.reload();
    await waitUntilReady(page);
    await openMap(page);
    assert.deepEqual((await listed(page)).map((room) => room.room), [
      'HALL (the start; rooms.txt:1)', 'CELLAR (rooms.txt:2)', 'VAULT (the goal; no rule leads here; rooms.txt:3)',
    ]);
  });
});
