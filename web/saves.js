// What the page keeps in the browser's storage, apart for each story (keys
// carry the story's fingerprint): the saved game, in the engine's text form;
// the autosave, which is the log with each turn's state before it and the
// state now; and the six tables of a story the player opened. Storage that
// is missing, full or refused reads as empty and says why it failed.

const AUTOSAVE_FORMAT = 'greenhold-autosave 2';
const OWN_STORY_FORMAT = 'greenhold-own-story 1';

function key(story, what) {
  return `greenhold:${story}:${what}`;
}

function read(name) {
  try {
    return window.localStorage.getItem(name);
  } catch {
    return null;
  }
}

// Returns null, or why the browser refused.
function write(name, value) {
  try {
    window.localStorage.setItem(name, value);
    return null;
  } catch (error) {
    return error && error.name === 'QuotaExceededError' ? 'the browser storage is full' : 'the browser refused to store it';
  }
}

function remove(name) {
  try {
    window.localStorage.removeItem(name);
  } catch {
    // Nothing stored can be removed either.
  }
}

export function readSave(story) {
  return read(key(story, 'save'));
}

export function writeSave(story, text) {
  return write(key(story, 'save'), text);
}

function isText(value) {
  return typeof value === 'string';
}

function isCount(value) {
  return Number.isInteger(value) && value >= 0;
}

function isStep(step) {
  return step !== null && typeof step === 'object' && isCount(step.state) && isCount(step.moves);
}

function isTurn(turn) {
  return (
    turn !== null &&
    typeof turn === 'object' &&
    (isText(turn.command) !== isText(turn.note)) &&
    Array.isArray(turn.texts) &&
    turn.texts.every(isText) &&
    isStep(turn.step)
  );
}

// The autosave of a story: null when there is none, else { game } or
// { damaged: reason }. A game is { opening, turns, states }: each turn keeps
// the session's step, and states the save text of each state by number.
export function readAutosave(story) {
  const stored = read(key(story, 'autosave'));
  if (stored === null) {
    return null;
  }
  let game;
  try {
    game = JSON.parse(stored);
  } catch {
    return { damaged: 'it is not readable' };
  }
  if (
    game === null ||
    typeof game !== 'object' ||
    game.format !== AUTOSAVE_FORMAT ||
    !Array.isArray(game.opening) ||
    !game.opening.every(isText) ||
    !Array.isArray(game.turns) ||
    !game.turns.every(isTurn) ||
    !Array.isArray(game.states) ||
    !game.states.every(isText)
  ) {
    return { damaged: 'it is not in the form this page writes' };
  }
  return { game: { opening: game.opening, turns: game.turns, states: game.states } };
}

export function writeAutosave(story, { opening, turns, states }) {
  return write(key(story, 'autosave'), JSON.stringify({ format: AUTOSAVE_FORMAT, opening, turns, states }));
}

export function removeAutosave(story) {
  remove(key(story, 'autosave'));
}

// Table texts are kept byte for byte: each byte one character of a string.
function bytesToString(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return text;
}

function stringToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) {
    bytes[i] = text.charCodeAt(i) & 0xff;
  }
  return bytes;
}

const OWN_STORY_KEY = 'greenhold:own-story';

// The six table texts (bytes) of the story the player last opened, or null.
export function readOwnStory() {
  const stored = read(OWN_STORY_KEY);
  if (stored === null) {
    return null;
  }
  try {
    const story = JSON.parse(stored);
    if (story.format === OWN_STORY_FORMAT && Array.isArray(story.tables) && story.tables.every(isText)) {
      return story.tables.map(stringToBytes);
    }
  } catch {
    // A damaged entry is no story.
  }
  return null;
}

export function writeOwnStory(tables) {
  return write(OWN_STORY_KEY, JSON.stringify({ format: OWN_STORY_FORMAT, tables: tables.map(bytesToString) }));
}

export function forgetOwnStory() {
  remove(OWN_STORY_KEY);
}
