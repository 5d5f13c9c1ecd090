// The engine as the page sees it: the WebAssembly module (page_engine.cpp)
// behind a small class that moves texts in and out as bytes. What the
// engine says and reports arrives through the listeners given to load.
import createGreenhold from './greenhold.js';

const decoder = new TextDecoder('utf-8');
const encoder = new TextEncoder();

function asBytes(text) {
  return typeof text === 'string' ? encoder.encode(text) : text;
}

export class Engine {
  // listeners: say(text), report(line, { duringLoad, progress })
  static async load(listeners) {
    const module = await createGreenhold({
      onSay: (bytes) => listeners.say(decoder.decode(bytes)),
      onReport: (bytes, duringLoad, progress) =>
        listeners.report(decoder.decode(bytes), { duringLoad, progress }),
    });
    return new Engine(module);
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

  input(text) {
    const bytes = asBytes(text);
    const place = this.module._greenhold_input(bytes.length);
    this.module.HEAPU8.set(bytes, place);
  }

  // Starts the built-in story (tables omitted) or the given six table texts
  // (strings or bytes, in tableFileNames order, exactly one of each). False
  // when the tables have no room to start in; throws on any other count.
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
    return m._greenhold_create(tables ? 0 : 1) === 1;
  }

  story() {
    this.module._greenhold_story();
    return this.result();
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

  command(text) {
    this.input(text);
    this.module._greenhold_command();
  }

  ended() {
    return this.module._greenhold_ended() === 1;
  }

  describe() {
    this.module._greenhold_describe();
  }

  snapshot() {
    this.module._greenhold_snapshot();
    return this.result();
  }

  // Restores a text form; returns null on success, else the engine's reason
  // (and nothing changed).
  restore(text) {
    this.input(text);
    return this.module._greenhold_restore(1) === 1 ? null : this.result();
  }

  // The engine's reason for refusing a text form, or null when it would take it.
  check(text) {
    this.input(text);
    return this.module._greenhold_restore(0) === 1 ? null : this.result();
  }
}
