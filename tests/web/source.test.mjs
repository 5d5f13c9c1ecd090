// Opening a story source on the page: one .story file, compiled in the page
// by the story language's compiler and played as its six tables; a source
// with errors shows each at its line and column, and the story in play goes
// on; a source opened with other files is refused.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  diagnostics, enter, logTexts, openPage, openStory, sourceDir, startSession, statusText,
} from './support.mjs';

const LIGHTHOUSE = join(sourceDir, 'examples/lighthouse/lighthouse.story');

let session;
let scratch;
before(async () => {
  session = await startSession();
  scratch = mkdtempSync(join(tmpdir(), 'greenhold-source-'));
});
after(async () => {
  await session?.close();
  rmSync(scratch, { recursive: true, force: true });
});

describe('a story source of the player\'s own', () => {
  test('a .story file opened with the file picker is compiled and played', async () => {
    const page = await openPage(session);
    await openStory(page, [LIGHTHOUSE]);
    assert.equal(await statusText(page), 'Playing your story.');
    assert.deepEqual(await logTexts(page), [
      'You stand on a stony shore at dusk. A lighthouse rises to the north; a cottage stands to the east.',
    ]);
    for (const command of ['E', 'OPEN DRAWER', 'TAKE KEY', 'W', 'UNLOCK DOOR', 'LOOK']) {
      await enter(page, command);
    }
    assert.equal(
      (await logTexts(page)).at(-1),
      'You stand on a stony shore at dusk. The lighthouse door to the north stands open; a cottage stands to the east.',
    );
    assert.equal(await page.$eval('#story-name', (name) => name.textContent), '(your story)');
    assert.deepEqual(page.problems, []);
  });

  test('a source with errors shows each at its line and column, and the story in play goes on', async () => {
    const path = join(scratch, 'mine.story');
    writeFileSync(path, 'room HALL "Hall."\non WAIT if LIT: "x"\non OPEN: "{if LIT}a{end}"\n');
    const page = await openPage(session);
    await enter(page, 'WEST');
    const shown = await logTexts(page);
    await openStory(page, [path]);
    assert.equal(await statusText(page), 'mine.story has 2 errors, so it cannot be played. Nothing else has changed.');
    assert.deepEqual(await diagnostics(page), [
      'mine.story:2:12: error: no flag is named LIT',
      'mine.story:3:10: error: a variant of this text is empty: a table\'s column cannot be empty',
    ]);
    assert.deepEqual(await logTexts(page), shown);
    await enter(page, 'EAST');
    assert.equal((await logTexts(page)).at(-1), 'You enter your hut.');
  });

  test('a source opened with other files is refused, and nothing changes', async () => {
    const page = await openPage(session);
    const shown = await logTexts(page);
    await openStory(page, [LIGHTHOUSE, join(sourceDir, 'data/words.txt')]);
    assert.equal(
      await statusText(page),
      'A story source is opened on its own, without other files: open lighthouse.story alone. Nothing has changed.',
    );
    assert.deepEqual(await logTexts(page), shown);
  });
});
