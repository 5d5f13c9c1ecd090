// The page's checker and map (web/story_check.cpp, in the author tools'
// module) under node, against the native greenhold-check on the same files:
// the plain check's lines, byte for byte, and the map's DOT, on stories
// whose faults reach every kind of finding the lint makes (line ends, a
// missing last newline, text that is not ASCII, a flood of refused lines, a
// source's own lines).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { after, test } from 'node:test';
import { authorToolsNode, requireBuilt, sourceDir, startNodeModule, TABLE_FILES } from './support.mjs';

const checker = process.env.GREENHOLD_CHECK ?? join(sourceDir, 'build/release/tools/check/greenhold-check');


requireBuilt([authorToolsNode, checker]);
const module = await startNodeModule(authorToolsNode);

const scratch = mkdtempSync(join(tmpdir(), 'story-check-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

function result() {
  const data = module._greenhold_source_result_data();
  return Buffer.from(module.HEAPU8.slice(data, data + module._greenhold_source_result_size())).toString('utf8');
}

// Makes the module hold a folder's six tables, or the story source `path`.
function hold(path) {
  if (path.endsWith('.story')) {
    const bytes = Buffer.concat([Buffer.from(basename(path)), readFileSync(path)]);
    module.HEAPU8.set(bytes, module._greenhold_source_input(bytes.length));
    assert.equal(module._greenhold_compile_source(Buffer.byteLength(basename(path))), 0, result());
    return;
  }
  TABLE_FILES.forEach((name, index) => {
    const bytes = readFileSync(join(path, name));
    module.HEAPU8.set(bytes, module._greenhold_stage_table(index, bytes.length));
  });
}

// The plain check's lines as the page shows them, and greenhold-check's.
function pageCheck(path) {
  hold(path);
  const errors = module._greenhold_check_story();
  const check = JSON.parse(result());
  assert.equal(errors, check.errors);
  return [...check.findings.map((finding) => finding.text), check.summary];
}

// Run where the page names files from: a folder's own, or a source's.
function native(path, ...args) {
  const [cwd, tables] = path.endsWith('.story') ? [dirname(path), basename(path)] : [path, '.'];
  const run = spawnSync(checker, ['--tables', tables, ...args], { cwd, encoding: 'utf8', maxBuffer: 1 << 26 });
  return { status: run.status, lines: run.stdout.split('\n').slice(0, -1), stdout: run.stdout };
}

// A copy of a folder of tables, with `change` applied to each table's text.
function variant(name, from, change) {
  const folder = join(scratch, name);
  cpSync(from, folder, { recursive: true });
  for (const table of TABLE_FILES) {
    writeFileSync(join(folder, table), change(readFileSync(join(folder, table), 'latin1'), table), 'latin1');
  }
  return folder;
}

const markup = join(sourceDir, 'tests/web/fixtures/markup');
const flawed = join(sourceDir, 'tests/web/fixtures/flawed');
const stories = [
  ['the built-in tables', join(sourceDir, 'data')],
  ['the lighthouse\'s tables', join(sourceDir, 'examples/lighthouse')],
  ['tables holding markup', markup],
  ['tables with errors and warnings of many kinds', flawed],
  ['a source with errors and warnings', join(sourceDir, 'tests/web/fixtures/flawed.story')],
  ['the built-in story\'s source', join(sourceDir, 'data/greenhold.story')],
  ['windows line ends', () => variant('crlf', flawed, (text) => text.replaceAll('\n', '\r\n'))],
  ['a last line with no newline', () => variant('no-newline', flawed, (text, table) => (table === 'actions.txt' ? text.slice(0, -1) : text))],
  ['text that is not ascii', () => variant('latin', markup, (text, table) => (table === 'room_ins.txt' ? text.replace('bare', 'b\u00e2re \u0092') : text))],
  ['no room to start in', () => variant('no-rooms', flawed, (text, table) => (table === 'rooms.txt' ? '' : text))],
  ['a room listed twice, a rule needing two rooms', () => variant('twice', flawed, (text, table) => ({
    'rooms.txt': `${text}HALL\n`,
    'actions.txt': `${text}SOUTH|IN(HALL) & IN(CELLAR)|20|Nowhere.|GOTO(VAULT)\n`,
  })[table] ?? text)],
  ['300,000 words', () => variant('flood', markup, (text, table) => (table === 'words.txt'
    ? text + Array.from({ length: 300000 }, (_, index) => `W${index}|W${index}\n`).join('') : text))],
];

for (const [name, where] of stories) {
  test(`${name}: the page's findings and map are greenhold-check's`, () => {
    const path = typeof where === 'function' ? where() : where;
    const check = native(path);
    assert.ok([0, 1].includes(check.status), `greenhold-check ended with ${check.status}`);
    assert.deepEqual(pageCheck(path), check.lines);
    module._greenhold_map_story();
    const map = JSON.parse(result());
    const dot = native(path, '--map', 'dot');
    if (dot.status === 0) {
      assert.equal(map.dot, dot.stdout);
      assert.equal(map.rooms.length, (dot.stdout.match(/^ {2}"[^\n]*\[style=/gm) ?? []).length);
    } else {
      assert.deepEqual(map, { made: false });
    }
  });
}

test('six tables staged after a source take its place: their findings name the tables', () => {
  assert.match(pageCheck(join(sourceDir, 'tests/web/fixtures/flawed.story'))[0], /^flawed\.story:3: warning: /);
  assert.deepEqual(pageCheck(flawed), native(flawed).lines);
});
