// The page's source compiler (web/story_source.cpp) under node: a story
// source compiles to the very tables the native greenhold-compile writes,
// byte for byte, and a faulty one gives each error at its line and column
// in the native tool's form, with no tables.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { authorToolsNode, requireBuilt, sourceDir, startNodeModule, TABLE_FILES } from './support.mjs';

const compiler = process.env.GREENHOLD_COMPILE ?? join(sourceDir, 'build/release/tools/greenhold-compile');


requireBuilt([authorToolsNode, compiler]);
const module = await startNodeModule(authorToolsNode);

function result() {
  const data = module._greenhold_source_result_data();
  return Buffer.from(module.HEAPU8.slice(data, data + module._greenhold_source_result_size()));
}

// { errors, text } for one source, as bytes in and out.
function compileSource(name, source) {
  const bytes = Buffer.concat([Buffer.from(name), Buffer.from(source)]);
  const buffer = module._greenhold_source_input(bytes.length);
  module.HEAPU8.set(bytes, buffer);
  const errors = module._greenhold_compile_source(Buffer.byteLength(name));
  return { errors, text: result().toString('latin1') };
}

function table(index) {
  module._greenhold_compiled_table(index);
  return result();
}

test('a source compiles to the tables greenhold-compile writes', () => {
  const work = mkdtempSync(join(tmpdir(), 'story-source-'));
  try {
    for (const story of ['data/greenhold.story', 'examples/lighthouse/lighthouse.story']) {
      const path = join(sourceDir, story);
      execFileSync(compiler, [path, '-o', work]);
      const compiled = compileSource(story, readFileSync(path));
      assert.deepEqual(compiled, { errors: 0, text: '' }, story);
      TABLE_FILES.forEach((name, index) => {
        assert.ok(table(index).equals(readFileSync(join(work, name))), `${story}: ${name}`);
      });
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test('a faulty source gives its errors at their line and column, as the native tool does', () => {
  const source =
    'room HALL "Hall."\non WAIT if LIT: "x"\non LOOK: "{if HALL}a{else}b{end}"\non OPEN: "{if LIT}a{end}"\n';
  const compiled = compileSource('mine.story', source);
  assert.equal(compiled.errors, 3);
  assert.equal(
    compiled.text,
    'mine.story:2:12: error: no flag is named LIT\n' +
      'mine.story:3:15: error: no flag is named HALL (HALL is a room)\n' +
      "mine.story:4:10: error: a variant of this text is empty: a table's column cannot be empty\n",
  );
  const work = mkdtempSync(join(tmpdir(), 'story-source-'));
  try {
    const path = join(work, 'mine.story');
    writeFileSync(path, source);
    let native = '';
    try {
      execFileSync(compiler, [path], { cwd: work, stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (failure) {
      native = failure.stderr.toString('latin1');
    }
    assert.equal(native.replaceAll(path, 'mine.story'), compiled.text);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test('an empty source says it needs a room, and the tables of the last good one stay', () => {
  const compiled = compileSource('empty.story', '');
  assert.ok(compiled.errors > 0);
  assert.match(compiled.text, /^empty\.story:\d+:\d+: error: .*needs a room/m);
  assert.ok(table(3).length > 0, 'rooms of the last source that compiled');
});
