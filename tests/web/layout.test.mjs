// The page as a player sees it at 1280×800, at 200 % zoom (640×400), on a
// phone (360×740) and on a phone with its keyboard open (360×400): after
// every Enter the prompt and the whole newest turn are in view, not under
// the bar or the prompt; a player who scrolled up stays there until Enter;
// the game's buttons stay in reach; the notices and the end of the story
// (reached or quit) show where the player is looking and are announced; and the touch screen
// gets large targets and a help without the Alt keys.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  announced, autosaved, enter, enterAll, openPage, saveFromPhoneMenu, seen, seenInPage, startSession, waitUntilReady,
  walkthrough,
} from './support.mjs';

const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const VIEWS = [
  { name: '1280×800', viewport: { width: 1280, height: 800 } },
  { name: '640×400 (200 % zoom)', viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
  { name: '360×740 (a phone)', viewport: { width: 360, height: 740, ...phone } },
  { name: '360×400 (a phone, its keyboard open)', viewport: { width: 360, height: 400, ...phone } },
];
const EXTRA = ['HELP', 'X'.repeat(80), 'INVENTORY', 'LOOK'];

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

// The paragraphs of the newest turn the player cannot see whole, and
// whether the command line is in view. A turn taller than the room between
// the bar and the prompt cannot be seen whole: then it must be seen from
// its start, with its first line at the top of that room.
async function newestTurn(page) {
  await page.evaluate(seenInPage);
  return page.evaluate(() => {
    const group = [...document.querySelectorAll('#log .turn')].at(-1);
    const paragraphs = [...group.querySelectorAll('p')];
    const notice = document.querySelector('#notice');
    const below = [document.querySelector('#command'), ...(notice && !notice.hidden ? [notice] : [])];
    const room = Math.min(...below.map((element) => element.getBoundingClientRect().top)) -
      (document.querySelector('header')?.getBoundingClientRect().bottom ?? 0);
    const tall = group.getBoundingClientRect().height > room;
    const shown = tall ? paragraphs.slice(0, 1) : paragraphs;
    return {
      unseen: shown.filter((p) => !window.greenholdSeen(p)).map((p) => p.textContent),
      prompt: window.greenholdSeen(document.querySelector('#command')),
      ...(tall ? { tall: group.firstElementChild.textContent } : {}),
    };
  });
}

// The answers that are taller than the room at the smallest view.
const TALL = { '360×400 (a phone, its keyboard open)': ['>HELP'] };


describe('the newest turn and the prompt in view after every Enter', () => {
  for (const view of VIEWS) {
    test(`${view.name}: through the walkthrough and some long answers`, async () => {
      const page = await openPage(session, view.viewport);
      const tall = [];
      for (const command of [...EXTRA, ...walkthrough()]) {
        await enter(page, command);
        const seenTurn = await newestTurn(page);
        if (seenTurn.tall) {
          tall.push(seenTurn.tall);
          delete seenTurn.tall;
        }
        assert.deepEqual(seenTurn, { unseen: [], prompt: true }, `after ${command}`);
      }
      assert.deepEqual(tall, TALL[view.name] ?? [], 'the answers seen from their start only');
      assert.deepEqual(page.problems, []);
    });
  }
});

// A game longer than one part of the log (the page keeps its turns in
// parts of a hundred): its first move, then LOOKs, then an Undo, which takes
// back that first move from a later part.
const LONG_GAME = ['WEST', ...Array(120).fill('LOOK')];

// Each turn's heading in the log, in order, and whether it is marked taken back.
function turnHeads(page) {
  return page.$$eval('#log .turn', (turns) =>
    turns.slice(1).map((turn) => [turn.firstElementChild.textContent, turn.classList.contains('undone')]));
}

describe('a game longer than a part of the log', () => {
  for (const view of [VIEWS[0], VIEWS[3]]) {
    test(`${view.name}: its turns in order, the move an Undo took back marked, the newest in view`, async () => {
      const page = await openPage(session, view.viewport);
      await page.evaluate((commands) => {
        const input = document.getElementById('command');
        for (const command of commands) {
          input.value = command;
          document.getElementById('prompt').requestSubmit();
        }
      }, LONG_GAME);
      await page.click('#undo');
      await page.focus('#command');
      await enter(page, 'I');
      const status = await page.$eval('#status', (element) => element.textContent);
      const expected = [
        ['>WEST', true], ...LONG_GAME.slice(1).map((command) => [`>${command}`, false]), ['Took back all 1 move: this is the start.', false],
        ['>I', false],
      ];
      assert.deepEqual(await turnHeads(page), expected);
      assert.equal(status, '', 'the Enter after Undo cleared its status');
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
      await autosaved(page, expected.length);
      await page.reload();
      await waitUntilReady(page);
      assert.deepEqual(await turnHeads(page), expected, 'and so after a reload');
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
      await enter(page, 'LOOK');
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
    });
  }
});

describe('a player who scrolled up', () => {
  for (const view of VIEWS) {
    test(`${view.name}: stays where they read while typing, and Enter brings the answer`, async () => {
      const page = await openPage(session, view.viewport);
      await enterAll(page, ['HELP', 'OPEN LOCKER', 'TAKE HAMMER', 'WEST', 'HELP', 'EAST', 'HELP']);
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.keyboard.type('LOOK');
      assert.equal(await page.evaluate(() => window.scrollY), 0, 'typing leaves the view where it was');
      await page.keyboard.press('Enter');
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
    });

    test(`${view.name}: Undo at the top of a long game, then a command, shows its answer`, async () => {
      const page = await openPage(session, view.viewport);
      await enterAll(page, ['HELP', 'WEST', 'HELP', 'EAST', 'HELP', 'OPEN LOCKER', 'LOOK']);
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.click('#undo');
      await enter(page, 'LOOK');
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
    });
  }
});

// A phone whose keyboard takes 220 px of its 740 (the story's text size stays).
const KEYBOARD_OPEN = { ...VIEWS[2].viewport, height: 520 };

describe('a phone\'s keyboard opening', () => {
  test('keeps the newest turn in view for a player who was reading it', async () => {
    const page = await openPage(session, VIEWS[2].viewport);
    await enterAll(page, ['HELP', 'OPEN LOCKER', 'TAKE HAMMER', 'HELP', 'WEST']);
    await page.setViewport(KEYBOARD_OPEN);
    await page.waitForFunction(() => window.innerHeight === 520);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
  });

  test('leaves a player who scrolled up where they were', async () => {
    const page = await openPage(session, VIEWS[2].viewport);
    await enterAll(page, ['HELP', 'OPEN LOCKER', 'TAKE HAMMER', 'HELP', 'WEST', 'HELP', 'EAST']);
    await page.evaluate(() => window.scrollTo(0, 100));
    await new Promise((resolve) => setTimeout(resolve, 100));
    await page.setViewport(KEYBOARD_OPEN);
    await page.waitForFunction(() => window.innerHeight === 520);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(await page.evaluate(() => window.scrollY), 100);
  });
});

describe('the game\'s buttons', () => {
  for (const view of VIEWS) {
    test(`${view.name}: stay in reach at the end of a long game`, async () => {
      const page = await openPage(session, view.viewport);
      await enterAll(page, ['HELP', 'WEST', 'HELP', 'EAST', 'HELP', 'OPEN LOCKER', 'LOOK']);
      assert.equal(await seen(page, '#undo'), true, 'Undo is in view');
      if (!(await seen(page, '#restart'))) {
        assert.equal(await seen(page, '#menu'), true, 'the menu is in view');
        await page.click('#menu');
        assert.equal(await page.$eval('#menu', (button) => button.getAttribute('aria-expanded')), 'true');
      }
      for (const button of ['#restart', '#save', '#restore', '#saved-games-button', '#transcript', '#open-story',
        '#settings']) {
        assert.equal(await seen(page, button), true, `${button} is in view`);
      }
      await page.click('#save');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
      assert.equal(await seen(page, '#status'), true);
      assert.match(await page.$eval('#status', (status) => status.textContent), /^Saved/);
    });
  }
});

describe('the bar', () => {
  test(`${VIEWS[0].name}: every button on one line beside the whole title`, async () => {
    const page = await openPage(session, VIEWS[0].viewport);
    const bar = await page.evaluate(() => {
      const tops = [...document.querySelectorAll('.controls button:not([hidden])')].map(
        (button) => button.getBoundingClientRect().top);
      const title = document.querySelector('.title');
      return { rows: new Set(tops).size, titleCut: title.scrollWidth > title.clientWidth };
    });
    assert.deepEqual(bar, { rows: 1, titleCut: false });
    assert.equal(await seen(page, '#menu'), false, 'no menu where everything fits');
  });
});

describe('notices', () => {
  for (const view of [VIEWS[0], VIEWS[3]]) {
    test(`${view.name}: resuming is shown above the prompt and announced, the resumed log is not`, async () => {
      const page = await openPage(session, view.viewport);
      await enterAll(page, ['HELP', 'OPEN LOCKER', 'TAKE HAMMER', 'WEST', 'HELP', 'EAST', 'LOOK']);
      await page.reload();
      await waitUntilReady(page);
      assert.equal(await seen(page, '#notice-text'), true);
      assert.equal(await seen(page, '#start-afresh'), true);
      const spoken = await announced(page);
      assert.match(spoken, /Resumed your game from last time/);
      assert.doesNotMatch(spoken, /footlocker|dingy little hut/, 'the resumed log is not announced');
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
      await enter(page, 'LOOK');
      assert.equal(await page.$eval('#notice', (notice) => notice.hidden), true, 'the notice goes with the next move');
    });

    test(`${view.name}: the end of the story is shown where the player looks, announced, with undo and play again`, async () => {
      const page = await openPage(session, view.viewport);
      await enterAll(page, ['HELP', 'OPEN LOCKER', 'HELP', 'QUIT']);
      assert.match(await page.$eval('#notice-text', (text) => text.textContent), /The story has ended/);
      for (const part of ['#notice-text', '#notice-undo', '#start-afresh']) {
        assert.equal(await seen(page, part), true, `${part} is in view`);
      }
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
      assert.equal(await page.$eval('#start-afresh', (button) => button.textContent), 'Play again');
      assert.match(await announced(page), /Bye![^]*The story has ended/);
      await page.reload();
      await waitUntilReady(page);
      assert.equal(await seen(page, '#notice-text'), true, 'after a reload too');
      assert.match(await announced(page), /The story has ended/);
      await page.click('#notice-undo');
      assert.equal(await page.$eval('#notice', (notice) => notice.hidden), true);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
      await enter(page, 'I');
      assert.equal(await page.$$eval('#log .turn', (turns) => turns.at(-1).lastElementChild.textContent),
        'Your inventory is empty.');
      await enter(page, 'QUIT');
      await page.click('#start-afresh');
      await page.click('#confirm-restart-yes');
      assert.equal(await page.$$eval('#log .turn', (turns) => turns.at(-1).firstElementChild.textContent),
        'Starting again.', 'the story starts again');
      assert.equal(await page.$eval('#notice', (notice) => notice.hidden), true);
    });
  }
});

describe('reaching the end of the story', () => {
  for (const view of [VIEWS[0], VIEWS[3]]) {
    test(`${view.name}: the winning move shows and announces the end once, with undo and play again`, async () => {
      const page = await openPage(session, view.viewport);
      const commands = walkthrough();
      assert.equal(commands.at(-1), 'QUIT');
      await enterAll(page, commands.slice(0, -2));
      assert.equal(await page.$eval('#notice', (notice) => notice.hidden), true, 'not before the end');
      await enter(page, commands.at(-2));
      assert.match(await page.$eval('#notice-text', (text) => text.textContent), /reached the end of the story/);
      for (const part of ['#notice-text', '#notice-undo', '#start-afresh']) {
        assert.equal(await seen(page, part), true, `${part} is in view`);
      }
      assert.deepEqual(await newestTurn(page), { unseen: [], prompt: true });
      const times = async () => ((await announced(page)).match(/reached the end of the story/g) ?? []).length;
      assert.equal(await times(), 1);
      await enter(page, 'LOOK');
      assert.equal(await seen(page, '#notice-text'), true, 'the end stays shown');
      assert.equal(await times(), 1, 'and is not announced again');
      await page.click('#notice-undo');
      assert.equal(await page.$eval('#notice', (notice) => notice.hidden), true, 'undone, the story goes on');
      assert.equal(await page.$eval('#status', (status) => status.textContent), 'Took back 1 move.');
    });
  }
});

describe('a touch screen', () => {
  const touch = VIEWS[2];

  // Targets smaller than 44 px across, among those shown.
  function smallTargets(page) {
    return page.evaluate(() =>
      [...document.querySelectorAll('button, select, summary, input:not([type=file]), label[for]')]
        .filter((element) => element.getClientRects().length > 0 && !element.closest('.visually-hidden'))
        .filter((element) => element.tagName !== 'LABEL')
        .map((element) => ({ element, box: element.getBoundingClientRect() }))
        .filter(({ box }) => box.width < 44 || box.height < 44)
        .map(({ element, box }) => `${element.tagName}#${element.id} ${box.width}×${box.height}`));
  }

  test('targets of at least 44 px, on the bar, in the menu, the notice, the help, the settings and the saved games', async () => {
    const page = await openPage(session, touch.viewport);
    await enterAll(page, ['QUIT']);
    assert.deepEqual(await smallTargets(page), []);
    await page.click('#menu');
    assert.deepEqual(await smallTargets(page), [], 'with the menu open');
    await page.click('#settings');
    assert.deepEqual(await smallTargets(page), [], 'with the settings open');
    await page.keyboard.press('Escape');
    await saveFromPhoneMenu(page, 'At the end');
    assert.deepEqual(await smallTargets(page), [], 'with the saved games open, one listed');
  });

  test('the help is folded away, and lists no Alt keys', async () => {
    const page = await openPage(session, touch.viewport);
    assert.equal(await page.$eval('#help', (help) => help.open), false);
    assert.equal(await page.$eval('#keys', (keys) => keys.checkVisibility()), false, 'folded');
    await page.$eval('#help summary', (summary) => summary.scrollIntoView());
    await page.tap('#help summary');
    const shown = await page.$eval('#keys', (keys) => keys.innerText);
    assert.match(shown, /earlier commands/);
    assert.doesNotMatch(shown, /Alt/);
  });

  test('with a mouse and keys the help lists the Alt keys', async () => {
    const page = await openPage(session, VIEWS[0].viewport);
    await page.$eval('#help summary', (summary) => summary.click());
    assert.match(await page.$eval('#keys', (keys) => keys.innerText), /Alt\s*\+\s*U\s+Undo/);
  });
});
