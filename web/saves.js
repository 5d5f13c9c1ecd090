// What the page keeps in the browser's local storage, apart for each story
// (keys carry the story's fingerprint): the quick save and the named saved
// games, in the engine's text form. The autosave and a story of the
// player's own are kept in IndexedDB (autosave_store.js); this file still
// reads where earlier pages kept them, so that they can be moved there.
// Storage that is missing, full or refused reads as empty and says why it
// failed.

const AUTOSAVE_FORMAT = 'greenhold-autosave 1';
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

// The named saved games of a story, newest first: [{ name, savedAt, text }].
export function readNamedSaves(story) {
  try {
    const stored = JSON.parse(read(key(story, 'named-saves')) ?? '[]');
    return Array.isArray(stored)
      ? stored.filter((game) => isText(game?.name) && isText(game?.text) && Number.isFinite(game?.savedAt))
      : [];
  } catch {
    return [];
  }
}

function writeNamedSaves(story, games) {
  return write(key(story, 'named-saves'), JSON.stringify(games));
}

// Saves under a name, replacing a save of that name. Null, or why not.
export function writeNamedSave(story, name, text, savedAt) {
  const others = readNamedSaves(story).filter((game) => game.name !== name);
  return writeNamedSaves(story, [{ name, savedAt, text }, ...others]);
}

export function removeNamedSave(story, name) {
  return writeNamedSaves(story, readNamedSaves(story).filter((game) => game.name !== name));
}

function isText(value) {
  return typeof value === 'string';
}

function isTurn(turn) {
  return (
    turn !== null &&
    typeof turn === 'object' &&
    (isText(turn.command) !== isText(turn.note)) &&
    Array.isArray(turn.texts) &&
    turn.texts.every(isText) &&
    isText(turn.before)
  );
}

// The autosave an earlier page kept of a story: null when there is none,
// else { game } or { damaged: reason }. A game is { opening, turns, state }.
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
    !isText(game.state)
  ) {
    return { damaged: 'it is not in the form this page writes' };
  }
  return { game: { opening: game.opening, turns: game.turns, state: game.state } };
}

export function removeAutosave(story) {
  remove(key(story, 'autosave'));
}

function stringToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) {
    bytes[i] = text.charCodeAt(i) & 0xff;
  }
  return bytes;
}

const OWN_STORY_KEY = 'greenhold:own-story';

// The table texts (bytes) of the story the player last opened, as an
// earlier page kept it, or null: exactly `tableCount` texts, or no story.
// Anything on the same origin can write this key, so nothing else is taken.
export function readOwnStory(tableCount) {
  const stored = read(OWN_STORY_KEY);
  if (stored === null) {
    return null;
  }
  try {
    const story = JSON.parse(stored);
    if (
      story?.format === OWN_STORY_FORMAT &&
      Array.isArray(story.tables) &&
      story.tables.length === tableCount &&
      story.tables.every(isText)
    ) {
      return story.tables.map(stringToBytes);
    }
  } catch {
    // A damaged entry is no story.
  }
  return null;
}

export function forgetOwnStory() {
  remove(OWN_STORY_KEY);
}
