// The player's session as the page sees it: the WebAssembly module
// (page_engine.cpp) behind a small class that moves texts in and out as
// bytes. Each call answers with what it did: a turn is a plain object
// { said: [{ kind, text }], done, moved, end, unwinnable, typed,
// step: { state, moves, newState }, reports } (see page_engine.cpp).
import createGreenhold from './greenhold.js';

const decoder = new TextDecoder('utf-8');
const encoder = new TextEncoder();

function asBytes(text) {
  return typeof text === 'string' ? encoder.encode(text) : text;
}

const SAID_KINDS = { echo: 0, story: 1, note: 2 };

export class Engine {
  // options: given to the module (for instance wasmBinary, outside a browser).
  static async load(options = {}) {
    return new Engine(await createGreenhold(options));
  }

  constructor(module) {
    this.module = module;
    this.tableFileNames = [];
    for (let i = 0; i < module._greenhold_table_count(); i += 1) {
      module._greenhold_table_file_name(i);
      this.tableFileNames.push(this.result());
    }
  }

  result() {
    const m = this.module;
    const data = m._greenhold_result_data();
    return decoder.decode(m.HEAPU8.subarray(data, data + m._greenhold_result_size()));
  }

  answer() {
    return JSON.parse(this.result());
  }

  input(text) {
    const bytes = asBytes(text);
    const place = this.module._greenhold_input(bytes.length);
    this.module.HEAPU8.set(bytes, place);
    return bytes.length;
  }

  // Starts the built-in story (tables omitted) or the given six table texts
  // (strings or bytes, in tableFileNames order, exactly one of each).
  // Returns { made, story, version, version1Story, opening: turn }, the lines
  // reported while loading being the opening's reports; or { made: false,
  // reports } when the tables have no room to start in. Throws on any other
  // count.
  create(tables) {
    const m = this.module;
    if (tables) {
      if (tables.length !== this.tableFileNames.length) {
        throw new Error(`a story is ${this.tableFileNames.length} tables, not ${tables.length}`);
      }
      tables.forEach((text, index) => {
        const bytes = asBytes(text);
        const place = m._greenhold_stage_table(index, bytes.length);
        if (!place) {
          throw new Error(`table ${index + 1} could not be staged`);
        }
        m.HEAPU8.set(bytes, place);
      });
    }
    m._greenhold_create(tables ? 0 : 1);
    return this.answer();
  }

  // Plays a typed line: one call, one turn.
  play(line) {
    this.input(line);
    this.module._greenhold_play();
    return this.answer();
  }

  undo(count = 1) {
    this.module._greenhold_undo(count);
    return this.answer();
  }

  restart() {
    this.module._greenhold_restart();
    return this.answer();
  }

  // Restores a save text as a move; `source` names it in the turn's note.
  restore(text, source = 'the saved game') {
    const sourceBytes = encoder.encode(source);
    const textBytes = asBytes(text);
    const both = new Uint8Array(sourceBytes.length + textBytes.length);
    both.set(sourceBytes, 0);
    both.set(textBytes, sourceBytes.length);
    this.input(both);
    this.module._greenhold_restore(sourceBytes.length);
    return this.answer();
  }

  // The save text of the game now.
  save() {
    this.module._greenhold_save();
    return this.result();
  }

  stateText(state) {
    this.module._greenhold_state_text(state);
    return this.result();
  }

  // Takes up a kept game: the save texts of its states, numbered in order,
  // and the path of state numbers from the start of its undo history to its
  // current state. Returns { refused: reason } (nothing changed) or
  // { otherVersion }: whether the game was kept with another version of the story.
  resume(states, path) {
    states.forEach((text) => {
      this.input(text);
      this.module._greenhold_resume_state();
    });
    this.input(path.join(' '));
    const answer = this.module._greenhold_resume();
    return answer === 0 ? { refused: this.result() } : { otherVersion: answer === 2 };
  }

  // Whether turns look ahead for a move that leaves the story impossible to
  // win (a turn's unwinnable); off, no search runs.
  warnUnwinnable(on) {
    this.module._greenhold_warn_unwinnable(on ? 1 : 0);
  }

  // Makes the look-ahead now rather than at the first move that needs it.
  prepareWarning() {
    this.module._greenhold_prepare_warning();
  }

  // The line as the command line would hold it, typed key by key.
  typed(line) {
    this.input(line);
    this.module._greenhold_typed();
    return this.result();
  }

  definesWord(word) {
    this.input(word);
    return this.module._greenhold_defines_word() === 1;
  }

  // The transcript's lines of one said text ({ kind, text }); none for a problem.
  transcriptLines(said) {
    if (!(said.kind in SAID_KINDS)) {
      return [];
    }
    this.input(said.text);
    this.module._greenhold_transcript_lines(SAID_KINDS[said.kind]);
    return this.result().split('\n').slice(0, -1);
  }
}
