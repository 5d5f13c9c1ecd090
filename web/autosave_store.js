// The autosave, kept in IndexedDB apart for each story and version of its
// texts (an edited story takes up the autosave of the version before, when
// the engine can resume it, and moves it under its own): one record a turn,
// one a state of the session (its save text, numbered as the session
// numbers them), and one record of the game (its opening, how many turns
// and states it has, when it was last played). The log and the states only
// grow, so a turn writes only what it adds: its own record, the state it
// made first if it made one, and the game's record.
// A tab writes only over what it last read or wrote itself: when another
// tab has played the story since, the write is refused and the tab says so.
// When the storage is full, the autosaves of other stories go first, oldest
// first; what still cannot be written is reported, and tried again with
// the next turn. Autosaves of stories left unplayed for long are removed.
// What a tab has handed over but IndexedDB has not yet confirmed is kept at
// once in the tab's session storage (usually one turn), so that a reload
// right after Enter loses nothing.

const DATABASE = 'greenhold';
const GAMES = 'games';
const TURNS = 'turns';
const STATES = 'states';
const STORIES = 'stories';
export const AUTOSAVE_FORMAT = 'greenhold-autosave 3';
const UNPLAYED_DAYS = 90;
const DAY_MS = 24 * 60 * 60 * 1000;

function request(call) {
  return new Promise((resolve, reject) => {
    call.onsuccess = () => resolve(call.result);
    call.onerror = () => reject(call.error);
  });
}

function finished(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error ?? new DOMException('aborted', 'AbortError'));
    transaction.onerror = () => {};
  });
}

// Why a write failed, in the page's words.
export function refusalOf(error) {
  return error && error.name === 'QuotaExceededError' ? 'the browser storage is full' : 'the browser refused to store it';
}

// Whether the database opened: every use of it waits for this.
let opened = Promise.resolve(true);

async function usable() {
  if (!(await opened)) {
    throw new DOMException('the browser storage could not be opened', 'InvalidStateError');
  }
}

// Opens the page's database: resolves to { db, fresh }, db null where the
// browser has none. A database made just now (a first visit) holds nothing:
// it is handed over at once, fresh, while its stores are still being made,
// and every use of it here waits until they are.
export function openDatabase() {
  let settle;
  opened = new Promise((resolve) => {
    settle = resolve;
  });
  return new Promise((resolve) => {
    const fail = () => {
      settle(false);
      resolve({ db: null, fresh: false });
    };
    let opening;
    try {
      opening = indexedDB.open(DATABASE, 1);
    } catch {
      fail();
      return;
    }
    opening.onupgradeneeded = (event) => {
      const db = opening.result;
      db.createObjectStore(GAMES, { keyPath: 'story' });
      db.createObjectStore(TURNS, { keyPath: ['story', 'index'] });
      db.createObjectStore(STATES, { keyPath: ['story', 'index'] });
      db.createObjectStore(STORIES, { keyPath: 'name' });
      if (event.oldVersion === 0) {
        resolve({ db, fresh: true });
      }
    };
    opening.onsuccess = () => {
      settle(true);
      resolve({ db: opening.result, fresh: false });
    };
    opening.onerror = fail;
    opening.onblocked = fail;
  });
}

// The key a story's games are kept under (its autosave here, its quick save
// and named saves in saves.js): its identity (the name of the room it starts
// in, which an edit keeps) and the version of its texts, so that two stories
// that start in rooms of one name keep their games apart.
export function versionKey(story, version) {
  return `${story} ${version}`;
}

// The keys of the stored games of a story (by its identity) other than
// `key`, most recently played first: other versions of it, other stories
// that start in a room of the same name, and the identity alone, which
// earlier pages kept games under. `games` lists keys and when each was last
// played or saved: [{ story, playedAt }], as storedGames() does.
export function otherVersions(games, story, key) {
  return games
    .filter((game) => game.story !== key && (game.story === story || game.story.startsWith(`${story} `)))
    .sort((a, b) => b.playedAt - a.playedAt)
    .map((game) => game.story);
}

// Every stored game's key and when it was last played, or null when the
// storage cannot be read.
export async function storedGames(db) {
  try {
    return (await allGames(db)).map(({ story, playedAt }) => ({ story, playedAt }));
  } catch {
    return null;
  }
}

function recordsFrom(story, index) {
  return IDBKeyRange.bound([story, index], [story, Infinity]);
}

class Conflict extends Error {}

function tabId() {
  try {
    let id = sessionStorage.getItem('greenhold:tab');
    if (id === null) {
      id = crypto.randomUUID();
      sessionStorage.setItem('greenhold:tab', id);
    }
    return id;
  } catch {
    return crypto.randomUUID();
  }
}

// The turns and states not yet confirmed stored, in the tab's session
// storage: a key for each such turn and state, written once, and a head
// saying which they are, so that a turn costs the same however many wait.
class Journal {
  constructor(story) {
    this.prefix = `greenhold:${story}:unconfirmed`;
    this.failed = false;
    this.head = null; // { writer, opening, turnsFrom, statesFrom, turns, states }
  }

  read() {
    try {
      const head = JSON.parse(sessionStorage.getItem(this.prefix) ?? 'null');
      if (head === null) {
        return null;
      }
      const entries = (what, from, to) =>
        Array.from({ length: to - from }, (_, offset) => JSON.parse(sessionStorage.getItem(`${this.prefix}:${what}:${from + offset}`)));
      const journal = {
        ...head,
        turns: entries('turn', head.turnsFrom, head.turns),
        states: entries('state', head.statesFrom, head.states),
      };
      return [...journal.turns, ...journal.states].includes(null) ? null : journal;
    } catch {
      return null;
    }
  }

  // A journal that could not be written is removed, and none is kept until
  // IndexedDB has confirmed everything: an older one would claim too little.
  keep(writer, { opening, turns, states }, turnsFrom, statesFrom) {
    if (this.failed) {
      return;
    }
    const head = this.head ?? { writer, opening, turnsFrom, statesFrom, turns: turnsFrom, states: statesFrom };
    try {
      for (; head.turns < turns.length; head.turns += 1) {
        sessionStorage.setItem(`${this.prefix}:turn:${head.turns}`, JSON.stringify(turns[head.turns]));
      }
      for (; head.states < states.length; head.states += 1) {
        sessionStorage.setItem(`${this.prefix}:state:${head.states}`, JSON.stringify(states[head.states]));
      }
      sessionStorage.setItem(this.prefix, JSON.stringify(head));
      this.head = head;
    } catch {
      this.head = head;
      this.failed = true;
      this.remove();
    }
  }

  clear() {
    this.failed = false;
    this.remove();
  }

  remove() {
    const head = this.head ?? this.storedHead();
    this.head = null;
    try {
      if (head) {
        for (let index = head.turnsFrom; index < head.turns; index += 1) {
          sessionStorage.removeItem(`${this.prefix}:turn:${index}`);
        }
        for (let index = head.statesFrom; index < head.states; index += 1) {
          sessionStorage.removeItem(`${this.prefix}:state:${index}`);
        }
      }
      sessionStorage.removeItem(this.prefix);
    } catch {
      // Nothing was kept.
    }
  }

  storedHead() {
    try {
      return JSON.parse(sessionStorage.getItem(this.prefix) ?? 'null');
    } catch {
      return null;
    }
  }
}

// One story's autosave as one tab keeps it.
export class Autosave {
  constructor(db, story) {
    this.db = db;
    this.story = story;
    this.version = 0; // the version of the stored game this tab last read or wrote
    this.stored = 0; // how many of the game's turns are stored
    this.storedStates = 0; // and how many of its states
    this.queue = Promise.resolve();
    this.pending = 0;
    this.overtaken = false;
    this.writer = tabId();
    this.journal = new Journal(story);
  }

  // The stored game: null, or { format, opening, turns, states, unsaved,
  // unconfirmed }; turns or states are null when some are missing.
  // Unconfirmed: the game holds what this tab handed over before a reload
  // and IndexedDB had not confirmed (then to be written again).
  // Options: inStorage false when the storage is known to hold no game of
  // this key (only the tab's own record is read); keepJournal to leave that
  // record as it is (a game read to see whether it can be taken up).
  async read({ inStorage = true, keepJournal = false } = {}) {
    const [meta, turnRecords, stateRecords] = inStorage ? await this.readStored() : [undefined, [], []];
    const journal = this.journal.read();
    if (!keepJournal) {
      this.journal.clear();
    }
    if (meta === undefined && journal?.turnsFrom !== 0) {
      return null;
    }
    this.version = meta?.version ?? 0;
    const turns = turnRecords.map((record) => record.value);
    const states = stateRecords.map((record) => record.value);
    const whole = turns.length === (meta?.count ?? 0) && states.length === (meta?.stateCount ?? 0);
    this.stored = whole ? turns.length : 0;
    this.storedStates = whole ? states.length : 0;
    const game = {
      format: meta?.format ?? AUTOSAVE_FORMAT,
      opening: meta?.opening,
      turns: whole ? turns : null,
      states: whole ? states : null,
      unsaved: meta?.unsaved === true,
      unconfirmed: false,
    };
    const ours = meta === undefined || meta.writer === journal?.writer;
    if (
      journal &&
      ours &&
      whole &&
      journal.turnsFrom <= turns.length &&
      journal.statesFrom <= states.length &&
      Array.isArray(journal.turns) &&
      Array.isArray(journal.states)
    ) {
      Object.assign(game, {
        opening: journal.opening,
        turns: turns.slice(0, journal.turnsFrom).concat(journal.turns),
        states: states.slice(0, journal.statesFrom).concat(journal.states),
        unsaved: false,
        unconfirmed: true,
      });
      this.stored = journal.turnsFrom;
      this.storedStates = journal.statesFrom;
    }
    return game;
  }

  async readStored() {
    await usable();
    const transaction = this.db.transaction([GAMES, TURNS, STATES], 'readonly');
    return await Promise.all([
      request(transaction.objectStore(GAMES).get(this.story)),
      request(transaction.objectStore(TURNS).getAll(recordsFrom(this.story, 0))),
      request(transaction.objectStore(STATES).getAll(recordsFrom(this.story, 0))),
    ]);
  }

  // Writes what the game ({ opening, turns, states }) holds beyond what is
  // stored, in the background and in order with earlier writes. Turns and
  // states only grow and never change, so nothing is copied: the write
  // takes those up to the counts they have now. Resolves to null,
  // 'overtaken' (another tab has played since), or why the storage refused.
  sync(game) {
    const { opening, turns, states } = game;
    const counts = { turns: turns.length, states: states.length };
    this.journal.keep(this.writer, game, this.stored, this.storedStates);
    this.pending += 1;
    const run = async () => {
      const refused = await this.write({ opening, turns, states, counts });
      this.pending -= 1;
      if (this.pending === 0 && refused === null) {
        this.journal.clear();
      }
      return refused;
    };
    this.queue = this.queue.then(run, run);
    return this.queue;
  }

  async write(game) {
    if (this.overtaken) {
      return 'overtaken';
    }
    for (let attempt = 0; ; attempt += 1) {
      try {
        await this.put(game);
        this.stored = game.counts.turns;
        this.storedStates = game.counts.states;
        return null;
      } catch (error) {
        if (error instanceof Conflict) {
          this.overtaken = true;
          return 'overtaken';
        }
        if (error?.name !== 'QuotaExceededError' || attempt > 0 || !(await this.makeRoom())) {
          await this.markUnsaved();
          return refusalOf(error);
        }
      }
    }
  }

  async put({ opening, turns, states, counts }) {
    await usable();
    const transaction = this.db.transaction([GAMES, TURNS, STATES], 'readwrite');
    const done = finished(transaction);
    const games = transaction.objectStore(GAMES);
    const meta = await request(games.get(this.story));
    const version = meta === undefined ? 0 : meta.version;
    if (version !== this.version) {
      transaction.abort();
      await done.catch(() => {});
      throw new Conflict();
    }
    const add = (name, list, from, to) => {
      const records = transaction.objectStore(name);
      for (let index = from; index < to; index += 1) {
        records.put({ story: this.story, index, value: list[index] });
      }
    };
    add(TURNS, turns, this.stored, counts.turns);
    add(STATES, states, this.storedStates, counts.states);
    games.put({
      story: this.story,
      format: AUTOSAVE_FORMAT,
      opening,
      count: counts.turns,
      stateCount: counts.states,
      version: version + 1,
      writer: this.writer,
      playedAt: Date.now(),
    });
    transaction.commit?.();
    await done;
    this.version = version + 1;
  }

  // Marks the stored game as short of the moves that could not be written,
  // when even that small write is taken.
  async markUnsaved() {
    try {
      await usable();
      const transaction = this.db.transaction(GAMES, 'readwrite');
      const done = finished(transaction);
      const games = transaction.objectStore(GAMES);
      const meta = await request(games.get(this.story));
      if (meta !== undefined && meta.version === this.version && meta.unsaved !== true) {
        games.put({ ...meta, unsaved: true, version: meta.version + 1 });
        await done;
        this.version = meta.version + 1;
      }
    } catch {
      // Nothing more can be stored; the page has said the autosave failed.
    }
  }

  // Removes the autosave of the story least recently played other than this
  // one. Returns whether there was one.
  async makeRoom() {
    const games = await allGames(this.db);
    const others = games.filter((meta) => meta.story !== this.story).sort((a, b) => a.playedAt - b.playedAt);
    if (others.length === 0) {
      return false;
    }
    await removeGame(this.db, others[0].story);
    return true;
  }

  // Forgets the stored game of this key (a damaged one, or one moved).
  async remove() {
    await removeGame(this.db, this.story);
    this.journal.clear();
    this.version = 0;
    this.stored = 0;
    this.storedStates = 0;
  }
}

async function allGames(db) {
  await usable();
  return request(db.transaction(GAMES, 'readonly').objectStore(GAMES).getAll());
}

async function removeGame(db, story) {
  await usable();
  const transaction = db.transaction([GAMES, TURNS, STATES], 'readwrite');
  const done = finished(transaction);
  transaction.objectStore(GAMES).delete(story);
  transaction.objectStore(TURNS).delete(recordsFrom(story, 0));
  transaction.objectStore(STATES).delete(recordsFrom(story, 0));
  await done;
}

// Removes the autosaves of stories, other than `keep`, not played for long.
export async function removeUnplayed(db, keep, now = Date.now()) {
  try {
    const games = await allGames(db);
    const old = games.filter((meta) => meta.story !== keep && now - meta.playedAt > UNPLAYED_DAYS * DAY_MS);
    for (const meta of old) {
      await removeGame(db, meta.story);
    }
  } catch {
    // Left for another time.
  }
}

// --- The story the player last opened ---------------------------------------------

const OWN_STORY = 'own';

// Its tables (six byte arrays), or null; a stored entry of any other shape
// is removed and read as none. The number of tables may be a promise of it.
export async function readOwnStory(db, tableCount) {
  try {
    await usable();
    const stored = await request(db.transaction(STORIES, 'readonly').objectStore(STORIES).get(OWN_STORY));
    if (stored === undefined) {
      return null;
    }
    const { tables } = stored;
    const count = await tableCount;
    if (Array.isArray(tables) && tables.length === count && tables.every((table) => table instanceof Uint8Array)) {
      return tables;
    }
    await forgetOwnStory(db);
  } catch {
    // Unreadable storage holds no story.
  }
  return null;
}

// Returns null, or why the browser refused.
export async function writeOwnStory(db, tables) {
  try {
    await usable();
    const transaction = db.transaction(STORIES, 'readwrite');
    const done = finished(transaction);
    transaction.objectStore(STORIES).put({ name: OWN_STORY, tables });
    await done;
    return null;
  } catch (error) {
    return refusalOf(error);
  }
}

export async function forgetOwnStory(db) {
  try {
    await usable();
    const transaction = db.transaction(STORIES, 'readwrite');
    const done = finished(transaction);
    transaction.objectStore(STORIES).delete(OWN_STORY);
    await done;
  } catch {
    // Nothing stored can be removed either.
  }
}
