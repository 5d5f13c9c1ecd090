// The author's tools as the page sees them: the module author_tools.js
// (story_source.cpp and story_check.cpp), which the page loads only when a
// story of the player's own is opened or mapped. It compiles a story source,
// runs greenhold-check's plain check and reads the story's map, each on the
// story it holds: the source compiled last, or the six tables staged since.
import createAuthorTools from './author_tools.js';

const decoder = new TextDecoder('utf-8');
const encoder = new TextEncoder();

function asBytes(text) {
  return typeof text === 'string' ? encoder.encode(text) : text;
}

export class AuthorTools {
  // options: given to the module (for instance wasmBinary, outside a browser).
  static async load(options = {}) {
    return new AuthorTools(await createAuthorTools(options));
  }

  constructor(module) {
    this.module = module;
    this.tableCount = module._greenhold_story_table_count();
    this.held = null; // the tables (an array, as handed out or in) the module holds
    this.heldSource = null; // the name of the source they were compiled from, or null
  }

  resultBytes() {
    const m = this.module;
    const data = m._greenhold_source_result_data();
    return m.HEAPU8.slice(data, data + m._greenhold_source_result_size());
  }

  answer() {
    return JSON.parse(decoder.decode(this.resultBytes()));
  }

  // Compiles a story source (bytes): { tables } in load order, as bytes, or
  // { errors }, one "NAME:LINE:COLUMN: error: MESSAGE" line each.
  compileSource(name, source) {
    const m = this.module;
    const nameBytes = encoder.encode(name);
    const sourceBytes = asBytes(source);
    const place = m._greenhold_source_input(nameBytes.length + sourceBytes.length);
    m.HEAPU8.set(nameBytes, place);
    m.HEAPU8.set(sourceBytes, place + nameBytes.length);
    if (m._greenhold_compile_source(nameBytes.length) > 0) {
      return { errors: decoder.decode(this.resultBytes()).split('\n').filter((line) => line !== '') };
    }
    const tables = Array.from({ length: this.tableCount }, (_, index) => {
      m._greenhold_compiled_table(index);
      return this.resultBytes();
    });
    this.held = tables;
    this.heldSource = name;
    return { tables };
  }

  // Makes `tables` (six texts, strings or bytes, in load order) the story
  // the module holds, unless it holds them already.
  hold(tables) {
    if (this.held === tables) {
      return;
    }
    if (tables.length !== this.tableCount) {
      throw new Error(`a story is ${this.tableCount} tables, not ${tables.length}`);
    }
    tables.forEach((text, index) => {
      const bytes = asBytes(text);
      const place = this.module._greenhold_stage_table(index, bytes.length);
      if (!place) {
        throw new Error(`table ${index + 1} could not be staged`);
      }
      this.module.HEAPU8.set(bytes, place);
    });
    this.held = tables;
    this.heldSource = null;
  }

  // greenhold-check's plain check of `tables`: { findings: [{ severity,
  // text }], summary, errors, warnings, command }, the lines as the command
  // (for a source, `greenhold-check --tables NAME`; for six files,
  // `greenhold-check --tables .` in their folder) prints them.
  check(tables) {
    this.hold(tables);
    this.module._greenhold_check_story();
    return { ...this.answer(), command: checkCommand(this.heldSource) };
  }

  // The map of `tables`: { made: false } when they make no game, or { made,
  // rooms, exits, dot } (see story_check.cpp), each room and exit with the
  // place it is written at: its table's line, or the source's.
  map(tables) {
    this.hold(tables);
    this.module._greenhold_map_story();
    return this.answer();
  }
}

// The command that prints the same findings.
function checkCommand(source) {
  if (source === null) {
    return 'greenhold-check --tables .';
  }
  return `greenhold-check --tables ${/^[\w.+-]+$/.test(source) ? source : `'${source.replaceAll("'", "'\\''")}'`}`;
}

// The tools, loaded once; a failed load is tried anew the next time.
let loading = null;
export function authorTools() {
  loading ??= AuthorTools.load().catch((error) => {
    loading = null;
    throw error;
  });
  return loading;
}
