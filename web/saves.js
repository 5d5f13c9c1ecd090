// What the page keeps in the browser's local storage, apart for each story
// and version of its texts (keys carry autosave_store.js's versionKey): the
// quick save and the named saved games, in the engine's text form. The saves
// of other versions of a story, and those earlier pages kept under the
// story's identity alone, are found beside the story's own and left as they
// are: a save is written only under its own story's key (a named save is
// removed from wherever the player deletes it). The
// autosave and a story of the player's own are kept in IndexedDB
// (autosave_store.js); this file still reads where earlier pages kept them,
// so that they can be moved there. Storage that is missing, full or refused
// reads as empty and says why it failed.
import { otherVersions } from './autosave_store.js';

const AUTOSAVE_FORMAT = 'greenhold-autosave 1';
const OWN_STORY_FORMAT = 'greenhold-own-story 1';
const PREFIX = 'greenhold:';

function key(story, what) {
  return `${PREFIX}${story}:${what}`;
}

// The story keys that something (`what`) is kept under.
function keysOf(what) {
  const suffix = `:${what}`;
  const keys = [];
  try {
    for (let index = 0; index < window.localStorage.length; index += 1) {
      const name = window.localStorage.key(index);
      if (name?.startsWith(PREFIX) && name.endsWith(suffix) && name.length > PREFIX.length + suffix.length) {
        keys.push(name.slice(PREFIX.length, -suffix.length));
      }
    }
  } catch {
    // Unreadable storage holds nothing.
  }
  return keys;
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

// The quick save kept under a story's key: null, or { text, savedAt }.
// Earlier pages kept the save text alone: when it was made is unknown (0).
function quickSave(story) {
  const stored = read(key(story, 'save'));
  if (stored === null) {
    return null;
  }
  try {
    const save = JSON.parse(stored);
    if (isText(save?.text) && Number.isFinite(save?.savedAt)) {
      return { text: save.text, savedAt: save.savedAt };
    }
  } catch {
    // The save text itself.
  }
  return { text: stored, savedAt: 0 };
}

// The save text of the quick save kept under a story's key, or null.
export function readSave(story) {
  return quickSave(story)?.text ?? null;
}

export function writeSave(story, text, savedAt) {
  return write(key(story, 'save'), JSON.stringify({ savedAt, text }));
}

// The save texts of the quick saves of other versions of a story (by its
// identity) than the one of `story` (its key), most recently made first.
export function otherVersionSaves(identity, story) {
  const saves = new Map(keysOf('save').map((other) => [other, quickSave(other)]));
  const listing = [...saves].map(([other, save]) => ({ story: other, playedAt: save?.savedAt ?? 0 }));
  return otherVersions(listing, identity, story)
    .map((other) => saves.get(other)?.text)
    .filter(isText);
}

// The named saved games kept under a story's key, newest first:
// [{ name, savedAt, text }].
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

// The named saved games of other versions of a story (by its identity)
// than the one of `story` (its key), the versions saved in most recently
// first: [{ story (the key they are kept under), earlier (kept by an
// earlier page, under the identity alone), games }].
export function otherVersionNamedSaves(identity, story) {
  const lists = new Map(keysOf('named-saves').map((other) => [other, readNamedSaves(other)]));
  const listing = [...lists].map(([other, games]) => ({
    story: other,
    playedAt: games.reduce((latest, game) => Math.max(latest, game.savedAt), 0),
  }));
  return otherVersions(listing, identity, story)
    .map((other) => ({ story: other, earlier: other === identity, games: lists.get(other) }))
    .filter((list) => list.games.length > 0);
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
