// The warning that a move left the story impossible to win, as a player of
// the page meets it: after DROP BARREL in the hut (the one dead end of the
// shipped story) and at no other point of the walkthrough; shown above the
// prompt and announced; its Undo takes back exactly that move; the next
// move takes it away; and a setting turns it off, kept after a reload.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  announced, enter, enterAll, logTexts, openPage, pressShortcut, seen, startSession, statusText,
  waitUntilReady, walkthrough,
} from './support.mjs';

const DEAD_END = ['WEST', 'TAKE BARREL', 'EAST', 'DROP BARREL'];
const WARNING = 'The story can no longer be won from here. Undo takes back DROP BARREL.';
const VIEWS = [
  { name: '1280×800', viewport: { width: 1280, height: 800 } },
  { name: '360×400 (a phone, its keyboard open)',
    viewport: { width: 360, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
];

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

function noticeText(page) {
  return page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.querySelector('p').textContent));
}

describe('the dead end of the shipped story', () => {
  for (const view of VIEWS) {
    test(`${view.name}: warned of right after DROP BARREL, above the prompt, and announced`, async () => {
      const page = await openPage(session, view.viewport);
      for (const command of DEAD_END.slice(0, -1)) {
        await enter(page, command);
        assert.equal(await noticeText(page), '', `no warning after ${command}`);
      }
      await enter(page, 'DROP BARREL');
      assert.equal(await noticeText(page), WARNING);
      assert.equal(await seen(page, '#notice-text'), true);
      assert.equal(await seen(page, '#notice-undo'), true);
      assert.equal(await page.$eval('#notice-undo', (button) => button.textContent), 'Undo DROP BARREL');
      assert.match(await announced(page), /The story can no longer be won from here/);
      assert.equal(await seen(page, '#command'), true);
    });
  }

  test('its Undo takes back exactly DROP BARREL, and the story can be won again', async () => {
    const page = await openPage(session);
    await enterAll(page, DEAD_END);
    await page.click('#notice-undo');
    assert.equal(await noticeText(page), '');
    assert.equal(await statusText(page), 'Took back 1 move.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    await enter(page, 'I');
    assert.equal((await logTexts(page)).at(-1), 'You have a barrel of water.');
    await enter(page, 'LOOK');
    assert.match((await logTexts(page)).at(-1), /dingy little hut|doors in the east and west walls/);
    const commands = walkthrough();
    await enterAll(page, [...commands.slice(0, 2), ...commands.slice(5)]);
    assert.ok((await logTexts(page)).includes('Thank you for playing Greenhold! I sincerely hope you enjoyed it!'));
  });

  test('is said once: the next move takes the warning away, though the story stays lost', async () => {
    const page = await openPage(session);
    await enterAll(page, [...DEAD_END, 'TAKE BARREL', 'LOOK']);
    assert.equal(await noticeText(page), '');
    assert.equal(((await announced(page)).match(/can no longer be won/g) ?? []).length <= 1, true);
  });

  test('never over the walkthrough', async () => {
    const page = await openPage(session);
    for (const command of walkthrough()) {
      await enter(page, command);
      assert.doesNotMatch(await noticeText(page), /can no longer be won/, `after ${command}`);
    }
    assert.doesNotMatch(await announced(page), /can no longer be won/);
  });
});

describe('the setting', () => {
  test('turns the warning off, kept after a reload, and on again', async () => {
    const page = await openPage(session);
    await pressShortcut(page, 'P');
    assert.equal(await page.$eval('#warn-unwinnable', (box) => box.checked), true, 'on at first');
    await page.click('#warn-unwinnable');
    await page.click('#settings-close');
    await page.reload();
    await waitUntilReady(page);
    await enterAll(page, DEAD_END);
    assert.equal(await noticeText(page), '', 'no warning when it is off');
    assert.doesNotMatch(await announced(page), /can no longer be won/);
    await pressShortcut(page, 'P');
    assert.equal(await page.$eval('#warn-unwinnable', (box) => box.checked), false, 'kept off after the reload');
    await page.click('#warn-unwinnable');
    await page.click('#settings-close');
    await enterAll(page, ['UNDO', 'DROP BARREL']);
    assert.equal(await noticeText(page), WARNING, 'warned again once it is on');
  });
});
