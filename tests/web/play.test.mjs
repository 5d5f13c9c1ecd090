// Playing the page in headless chromium as a player would: the walkthrough
// typed key by key wins; the barrel dead end is undone back to a winnable
// state, one Undo a move as in the terminal; undo reaches the start; restart
// asks in the page and can be undone; typing follows the window's rules;
// history recalls commands; page words yield to the story's own words. What
// the view shows after each turn is in layout.test.mjs.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  enter, enterAll, logTexts, openPage, pressShortcut, sourceDir, startSession, statusText, walkthrough,
} from './support.mjs';

const WIN = 'Thank you for playing Greenhold! I sincerely hope you enjoyed it!';
const DEAD_END = ['WEST', 'TAKE BARREL', 'EAST', 'DROP BARREL'];

// The words of a transcript, whatever its line breaks: the log's 60-column
// lines and the page's whole texts read the same.
function words(lines) {
  return lines.join(' ').split(' ').filter(Boolean);
}

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

async function noticeText(page) {
  return page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.textContent));
}

describe('the walkthrough', () => {
  test('typed into the command line, it wins with the same text as the terminal tool', async () => {
    const page = await openPage(session);
    await enterAll(page, walkthrough());
    const shown = await logTexts(page);
    assert.ok(shown.includes(WIN), 'the winning text is shown');
    assert.equal(shown.at(-1), 'Bye!');
    const golden = readFileSync(join(sourceDir, 'tests/play/walkthrough.golden'), 'utf8').split('\n');
    assert.deepEqual(words(shown), words(golden));
    assert.match(await noticeText(page), /The story has ended/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    assert.deepEqual(page.problems, []);
  });
});

describe('undo', () => {
  test('takes the barrel dead end back to a state from which the story is won', async () => {
    const page = await openPage(session);
    await enterAll(page, DEAD_END);
    await enter(page, 'TAKE BARREL');
    assert.equal((await logTexts(page)).at(-1), "I don't know how to TAKE BARREL");
    await page.click('#undo');
    assert.equal(await statusText(page), 'Took back 1 move.', 'TAKE BARREL changed nothing: no move');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.', 'DROP BARREL is undone');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    const commands = walkthrough();
    await enterAll(page, [...commands.slice(0, 2), ...commands.slice(5)]);
    assert.ok((await logTexts(page)).includes(WIN));
  });

  test('goes back any number of steps, by button, key and typed word, to the start', async () => {
    const page = await openPage(session);
    const opening = await logTexts(page);
    await enterAll(page, DEAD_END);
    await page.click('#undo');
    await pressShortcut(page, 'U');
    await enter(page, 'UNDO');
    await enter(page, 'undo');
    assert.equal(await statusText(page), 'Took back all 1 move: this is the start.');
    assert.deepEqual((await logTexts(page)).slice(-opening.length - 1), ['Took back all 1 move: this is the start.', ...opening]);
    await pressShortcut(page, 'U');
    assert.match(await statusText(page), /Nothing to undo/);
    await enter(page, 'WEST');
    await enter(page, 'TAKE BARREL');
    assert.equal((await logTexts(page)).at(-1), 'The full barrel is heavy, but you take it with you.');
  });

  test('after the end, undo brings the story back', async () => {
    const page = await openPage(session);
    await enter(page, 'QUIT');
    assert.match(await noticeText(page), /The story has ended/);
    await enter(page, 'LOOK');
    assert.equal((await logTexts(page)).at(-1), 'Bye!', 'no command is played after the end');
    await page.click('#undo');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'Your inventory is empty.');
  });
});

describe('restart', () => {
  test('asks in the page; keeping on changes nothing, confirming starts again', async () => {
    const page = await openPage(session);
    const opening = await logTexts(page);
    let dialogs = 0;
    page.on('dialog', async (dialog) => {
      dialogs += 1;
      await dialog.dismiss();
    });
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER']);
    const played = await logTexts(page);
    await page.click('#restart');
    assert.equal(await page.$eval('#confirm-restart', (dialog) => dialog.open), true);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#confirm-restart', (dialog) => dialog.open), false);
    assert.deepEqual(await logTexts(page), played);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    await pressShortcut(page, 'R');
    await page.click('#confirm-restart-no');
    assert.deepEqual(await logTexts(page), played);
    await enter(page, 'RESTART');
    await page.click('#confirm-restart-yes');
    assert.deepEqual((await logTexts(page)).slice(-opening.length - 1), ['Starting again.', ...opening]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    await enter(page, 'TAKE HAMMER');
    assert.equal((await logTexts(page)).at(-1), "I don't know how to TAKE HAMMER");
    await page.click('#undo');
    assert.equal(await statusText(page), 'Took back 1 move.');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a hammer.', 'the restart is undone');
    assert.equal(dialogs, 0, 'no browser dialog');
  });
});

describe('typing', () => {
  test('follows the window: upper case, only letters, digits and spaces, at most 80', async () => {
    const page = await openPage(session);
    await page.keyboard.type('open, locker! é');
    assert.equal(await page.$eval('#command', (input) => input.value), 'OPEN LOCKER ');
    await page.keyboard.press('Enter');
    assert.deepEqual((await logTexts(page)).slice(-2), [
      '>OPEN LOCKER ',
      'You swing the footlocker open. Inside it is a well-worn claw hammer',
    ]);
    await page.keyboard.type('x'.repeat(100));
    assert.equal(await page.$eval('#command', (input) => input.value), 'X'.repeat(80));
    await page.keyboard.press('Backspace');
    await page.keyboard.type('y1');
    assert.equal(await page.$eval('#command', (input) => input.value), `${'X'.repeat(79)}Y`);
  });

  test('pasted text is typed by the same rule, the caret kept in place', async () => {
    const page = await openPage(session);
    await page.keyboard.type('TAKE');
    await page.$eval('#command', (input) => {
      input.setRangeText(' ha-mm"er', 4, 4, 'end');
      input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
    });
    assert.equal(await page.$eval('#command', (input) => input.value), 'TAKE HAMMER');
    assert.equal(await page.$eval('#command', (input) => input.selectionStart), 11);
  });

  test('Enter with nothing typed gives the echo ">" and the answer "?"', async () => {
    const page = await openPage(session);
    await page.keyboard.press('Enter');
    assert.deepEqual((await logTexts(page)).slice(-2), ['>', '?']);
  });

  test('Enter that ends a composition plays nothing; the form sent without a key plays the line', async () => {
    const page = await openPage(session);
    const before = await logTexts(page);
    await page.keyboard.type('LOOK');
    await page.$eval('#command', (input) => {
      for (const composing of [{ isComposing: true }, { keyCode: 229 }]) {
        input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true, ...composing }));
      }
    });
    assert.deepEqual(await logTexts(page), before);
    assert.equal(await page.$eval('#command', (input) => input.value), 'LOOK');
    await page.$eval('#prompt', (form) => form.requestSubmit());
    assert.equal((await logTexts(page)).at(before.length), '>LOOK');
    assert.equal(await page.$eval('#command', (input) => input.value), '');
  });

  test('a key typed while the focus is elsewhere goes to the command line', async () => {
    const page = await openPage(session);
    await page.$eval('#command', (input) => input.blur());
    await page.keyboard.type('look');
    assert.equal(await page.$eval('#command', (input) => input.value), 'LOOK');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
  });
});

describe('history', () => {
  test('Up and Down recall earlier commands and come back to the line being typed', async () => {
    const page = await openPage(session);
    await enterAll(page, ['WEST', 'TAKE BARREL', 'EAST']);
    await page.keyboard.type('LO');
    const value = () => page.$eval('#command', (input) => input.value);
    await page.keyboard.press('ArrowUp');
    assert.equal(await value(), 'EAST');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.equal(await value(), 'WEST');
    await page.keyboard.press('ArrowUp');
    assert.equal(await value(), 'WEST', 'the oldest command stays');
    await page.keyboard.press('ArrowDown');
    assert.equal(await value(), 'TAKE BARREL');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await value(), 'LO', 'the line being typed comes back');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    assert.deepEqual((await logTexts(page)).slice(-3, -1), ['>EAST', 'You walk into your east yard.']);
  });
});
