// The page for players with assistive technology: axe-core's WCAG 2.1 A and
// AA rules find nothing, at the start, after some commands and in each of
// the page's states and in the light theme; the answers are announced
// and the echoes are not, while reviewing the log finds each command as a
// heading; the command line is named "Command"; the buttons are named and
// have their shortcuts.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  announced, enter, enterAll, openPage, openStory, pressShortcut, saveFromPhoneMenu, sourceDir, startSession,
  waitUntilReady,
} from './support.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const WCAG21_A_AA = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

let session;
before(async () => {
  session = await startSession();
});
after(async () => {
  await session?.close();
});

// The page's policy runs no script that is not its own, so axe is let in by
// setting the policy aside for the tab that checks.
async function checkedPage(viewport) {
  const page = await session.page(viewport);
  await page.setBypassCSP(true);
  await page.goto(session.url);
  await waitUntilReady(page);
  return page;
}

async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({ path: axePath });
  }
  const found = await page.evaluate(
    (tags) => window.axe.run(document, { runOnly: { type: 'tag', values: tags } }).then((result) => result.violations),
    WCAG21_A_AA,
  );
  return found.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

describe('axe-core, WCAG 2.1 A and AA', () => {
  test('no violation at the start, after a few commands, after a reload and with the dialog open', async () => {
    const page = await checkedPage();
    assert.deepEqual(await violations(page), [], 'at the start');
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER', 'WEST', 'X'.repeat(80), 'HELP']);
    await page.click('#save');
    assert.deepEqual(await violations(page), [], 'after a few commands');
    await page.reload();
    await waitUntilReady(page);
    assert.deepEqual(await violations(page), [], 'with the resume notice');
    await pressShortcut(page, 'R');
    assert.deepEqual(await violations(page), [], 'with the restart dialog');
    await page.keyboard.press('Escape');
    await pressShortcut(page, 'G');
    await page.type('#save-name', 'In the yard');
    await page.keyboard.press('Enter');
    assert.deepEqual(await violations(page), [], 'with the saved games dialog, a game saved');
    await page.keyboard.press('Escape');
    await enter(page, 'QUIT');
    assert.deepEqual(await violations(page), [], 'after the end');
  });

  test('no violation on a phone screen, nor with a story\'s diagnostics shown', async () => {
    const page = await checkedPage({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true });
    await enterAll(page, ['WEST', 'TAKE BARREL']);
    assert.deepEqual(await violations(page), [], 'on a phone screen');
    const picker = await page.$('#story-files');
    const fixture = join(sourceDir, 'tests/web/fixtures/markup');
    await picker.uploadFile(...['words', 'flags', 'actions', 'rooms', 'room_ins', 'items'].map((name) => join(fixture, `${name}.txt`)));
    await page.waitForFunction(() => document.querySelector('#status').textContent === 'Playing your story.');
    assert.deepEqual(await violations(page), [], 'with the diagnostics panel');
  });
});

describe('axe-core in each theme and with each dialog and menu', () => {
  for (const scheme of ['dark', 'light']) {
    test(`no violation where the system is ${scheme}: the settings and saved games dialogs, the end notice, the phone menu`, async () => {
      const page = await session.page({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.setBypassCSP(true);
      await page.goto(session.url);
      await waitUntilReady(page);
      await enterAll(page, ['WEST', 'TAKE BARREL', 'QUIT']);
      assert.deepEqual(await violations(page), [], 'at the end of the story');
      await page.click('#menu');
      assert.deepEqual(await violations(page), [], 'with the menu open');
      await page.click('#settings');
      assert.deepEqual(await violations(page), [], 'with the settings dialog');
      await page.select('#theme', scheme === 'dark' ? 'light' : 'dark');
      assert.deepEqual(await violations(page), [], 'in the other theme, chosen');
      await page.keyboard.press('Escape');
      await saveFromPhoneMenu(page, 'At the end');
      assert.deepEqual(await violations(page), [], 'with the saved games dialog, a game listed');
      await page.keyboard.press('Escape');
      await page.$eval('#help summary', (summary) => summary.click());
      assert.deepEqual(await violations(page), [], 'with the help open');
    });
  }
});

describe('axe-core with a story of one\'s own: greenhold-check\'s findings and the map', () => {
  const flawed = join(sourceDir, 'tests/web/fixtures/flawed');
  const tables = ['words', 'flags', 'actions', 'rooms', 'room_ins', 'items'].map((name) => join(flawed, `${name}.txt`));
  for (const scheme of ['dark', 'light']) {
    test(`no violation where the system is ${scheme}, with errors and warnings shown and with the map open`, async () => {
      const page = await session.page({ width: 1280, height: 800 });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.setBypassCSP(true);
      await page.goto(session.url);
      await waitUntilReady(page);
      await openStory(page, tables);
      assert.ok((await page.$$('#diagnostic-lines .finding-error')).length > 0, 'errors are shown');
      assert.ok((await page.$$('#diagnostic-lines .finding-warning')).length > 0, 'warnings are shown');
      assert.deepEqual(await violations(page), [], 'with the findings');
      await page.click('#story-map');
      await page.waitForSelector('#map-dialog[open] svg');
      assert.deepEqual(await violations(page), [], 'with the map dialog');
      const dialog = await page.accessibility.snapshot({ root: await page.$('#map-dialog'), interestingOnly: true });
      assert.deepEqual([dialog.role, dialog.name], ['dialog', 'Map of your story']);
    });
  }
});

describe('the accessibility tree', () => {
  // The node of the tree that stands for the element `selector` names.
  async function axNode(page, selector) {
    const handle = await page.$(selector);
    return page.accessibility.snapshot({ root: handle, interestingOnly: false });
  }

  function texts(node) {
    return [node.name ?? '', ...(node.children ?? []).flatMap(texts)].filter(Boolean);
  }

  test('the answers are announced, the echoes are not; reviewing the log finds every command as a heading', async () => {
    const page = await openPage(session);
    await enter(page, 'OPEN LOCKER');
    await enter(page, 'TAKE HAMMER');
    const spoken = await announced(page);
    assert.match(spoken, /You swing the footlocker open[^]*You pick up the hammer/);
    assert.doesNotMatch(spoken, />OPEN LOCKER|>TAKE HAMMER/);
    assert.doesNotMatch(spoken, /dingy little hut/, 'the opening was shown, not announced');
    const log = await axNode(page, '#log');
    assert.equal(log.name, 'Story');
    const headings = [];
    const walk = (node) => {
      if (node.role === 'heading') {
        headings.push(node.name);
      }
      (node.children ?? []).forEach(walk);
    };
    walk(log);
    assert.deepEqual(headings, ['>OPEN LOCKER', '>TAKE HAMMER']);
    assert.match(texts(log).join('\n'), /You are in a dingy little hut[^]*You swing the footlocker open/);
  });

  test('a reload announces the notice, not the resumed log', async () => {
    const page = await openPage(session);
    await enterAll(page, ['OPEN LOCKER', 'TAKE HAMMER', 'WEST', 'HELP']);
    await page.reload();
    await waitUntilReady(page);
    const spoken = await announced(page);
    assert.match(spoken, /Resumed your game from last time/);
    assert.ok(spoken.length < 200, `only the notice is announced: ${spoken}`);
  });

  test('the command line is named "Command" and keeps the focus; the buttons have names and shortcuts', async () => {
    const page = await openPage(session);
    const command = await axNode(page, '#command');
    assert.equal(command.role, 'textbox');
    assert.equal(command.name, 'Command');
    assert.equal(command.focused, true);
    const buttons = await page.$$eval('.controls button:not([hidden])', (elements) =>
      elements.map((button) => [button.textContent, button.getAttribute('aria-keyshortcuts')]));
    assert.deepEqual(buttons, [
      ['Undo', 'Alt+U'], ['Restart', 'Alt+R'], ['Save', 'Alt+S'], ['Restore', 'Alt+L'], ['Saved games', 'Alt+G'],
      ['Transcript', 'Alt+T'], ['Open a story', 'Alt+O'], ['Settings', 'Alt+P'],
    ]);
    for (const [name] of buttons) {
      const node = await axNode(page, `.controls button:not([hidden]):nth-of-type(${buttons.findIndex(([n]) => n === name) + 1})`);
      assert.deepEqual([node.role, node.name], ['button', name]);
    }
    const listed = await page.$eval('#keys', (list) => list.textContent);
    for (const [name, keys] of buttons) {
      assert.ok(listed.includes(`${keys} ${name}`), `the page lists ${keys} for ${name}`);
    }
    await page.click('#save');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'command', 'the focus comes back after a button');
  });
});
