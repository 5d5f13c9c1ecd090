// The page: starts the engine, plays typed commands and the page's own
// commands (undo, restart, save, restore, saved games, transcript, opening a
// story, settings), keeps the autosave, recalls earlier commands, and works
// offline through the service worker. Typed text goes to the story; a page
// command typed at the prompt is one only where the story's vocabulary
// lacks that word.
import { Engine } from './engine.js';
import { Announcer, StoryLog, transcriptText } from './story_log.js';
import { Notices } from './notices.js';
import { followResizes, revealSoon, wireMenu } from './view.js';
import { warnsUnwinnable, wireSettings } from './preferences.js';
import * as saves from './saves.js';
import * as stored from './autosave_store.js';
import { chooseTableFiles, readTableFiles } from './own_story.js';
import { LoadReport } from './load_report.js';
import { SavedGames } from './saved_games.js';
import { watchForUpdates } from './updates.js';

const $ = (id) => document.getElementById(id);
const commandInput = $('command');
const restartDialog = $('confirm-restart');
const settingsDialog = $('settings-dialog');
const announcer = new Announcer($('announcer'));
const storyLog = new StoryLog($('log'), announcer);
const notices = new Notices(
  { box: $('notice'), text: $('notice-text'), afresh: $('start-afresh'), undo: $('notice-undo') },
  (texts) => announcer.say(texts),
  askRestart,
);
const loadReport = new LoadReport({
  section: $('diagnostics'),
  heading: $('diagnostics-heading'),
  list: $('diagnostic-lines'),
  summary: $('findings-summary'),
  pointer: $('diagnostics-pointer'),
});

let engine = null;
let database = null; // IndexedDB, or null where the browser has none
// The stored games' keys as read while the engine loaded (see
// stored.storedGames), for the first game only: later ones read them anew.
let gamesAtStart = null;
let savedGames = null;
// { story (its identity), key (its identity and version, which its saves are
//   kept under), tables (null: the built-in story), opening, turns, states,
//   path, autosave (null: not kept), autosaveFailed (why the last write failed) }:
// the log (the opening texts, then each turn's echo or note and texts) and
// what the autosave keeps of the session (each state's save text by number,
// and the path of state numbers from the start to the current state).
let game = null;
const history = { commands: [], index: 0, draft: '' };

// --- The page's commands: buttons, keys and prompt words, listed once -----------

const pageCommands = [
  { button: 'undo', word: 'UNDO', key: 'U', run: undo },
  { button: 'restart', word: 'RESTART', key: 'R', run: askRestart },
  { button: 'save', word: 'SAVE', key: 'S', run: save },
  { button: 'restore', word: 'RESTORE', key: 'L', run: restore },
  { button: 'saved-games-button', key: 'G', run: openSavedGames },
  { button: 'transcript', word: 'TRANSCRIPT', key: 'T', run: downloadTranscript },
  { button: 'open-story', key: 'O', run: chooseStoryFiles },
  { button: 'settings', key: 'P', run: openSettings },
];

// Whether a dialog of the page is open (restart, saved games, settings):
// the page's keys then leave the keyboard to it.
function dialogOpen() {
  return document.querySelector('dialog[open]') !== null;
}

function runPageCommand(command) {
  command.run();
  if (!dialogOpen()) {
    focusCommand();
  }
}

// Gives each button its shortcut and lists the shortcuts and words on the page.
function describePageCommands() {
  const keys = $('keys');
  pageCommands.forEach((command) => {
    const button = $(command.button);
    button.setAttribute('aria-keyshortcuts', `Alt+${command.key}`);
    button.addEventListener('click', () => runPageCommand(command));
    const alt = document.createElement('kbd');
    alt.textContent = 'Alt';
    const letter = document.createElement('kbd');
    letter.textContent = command.key;
    const item = document.createElement('li');
    item.className = 'shortcut';
    item.append(alt, '+', letter, ` ${button.textContent}`);
    keys.insertBefore(item, keys.lastElementChild);
  });
  const words = pageCommands.filter((command) => command.word).map((command) => command.word);
  $('page-words').textContent =
    `At the prompt, ${words.join(', ')} do the same, unless the story has a word of that ` +
    'name: what you type goes to the story first.';
  $('own-story').textContent =
    'To play a story of your own, open or drop its six table files: ' +
    `${engine.tableFileNames.join(', ')}.`;
}

// The page command a submitted line names, or null: a single word, and one
// the story's vocabulary does not have.
function pageCommandNamed(line) {
  const word = line.trim();
  const command = pageCommands.find((candidate) => candidate.word === word);
  return command && !engine.definesWord(word) ? command : null;
}

function onShortcut(event) {
  if (!event.altKey || event.ctrlKey || event.metaKey || dialogOpen() || !game) {
    return;
  }
  const command = pageCommands.find((candidate) => event.code === `Key${candidate.key}`);
  if (command) {
    event.preventDefault();
    runPageCommand(command);
  }
}

// --- Reporting ------------------------------------------------------------------

// The lines the engine reported during play: shown with the load report for
// a story of the player's own, else put in the console.
function tell(reports) {
  reports.forEach((report) => {
    if (!loadReport.reportDuringPlay(report.line)) {
      console.info(`greenhold: ${report.line}`);
    }
  });
}

function setStatus(text) {
  $('status').textContent = text;
}

// --- Making and resuming a game --------------------------------------------------

// Makes a game of the built-in story (tables null) or of six table texts.
// Returns whether it started, the game, and the lines reported while
// loading. Throws when the engine fails while making it.
function makeGame(tables) {
  const made = createSession(tables);
  if (!made.made) {
    return { made: false, game: null, lines: made.reports };
  }
  const key = stored.versionKey(made.story, made.version);
  const newGame = {
    story: made.story,
    key,
    version1Story: made.version1Story,
    tables,
    opening: made.opening.said.map((said) => said.text),
    turns: [],
    states: [],
    path: [],
    autosave: database ? new stored.Autosave(database, key) : null,
    autosaveFailed: null,
  };
  keep(newGame, made.opening.step);
  return { made: true, game: newGame, lines: made.opening.reports };
}

// Starts the session of the built-in story (tables null) or of six table
// texts, looking ahead for dead ends only when the player wants the warning.
// The look-ahead is made once the page is idle, so the story shows at once.
function createSession(tables) {
  const made = tables ? engine.create(tables) : engine.create();
  if (made.made && !warnsUnwinnable()) {
    engine.warnUnwinnable(false);
  } else if (made.made) {
    whenIdle(() => engine.prepareWarning());
  }
  return made;
}

function whenIdle(task) {
  if ('requestIdleCallback' in window) {
    requestIdleCallback(task, { timeout: 2000 });
  } else {
    setTimeout(task, 200);
  }
}

// Follows the session's step: the state it is in and the moves undo can
// take back.
function keep(kept, step) {
  if (step.newState !== null) {
    kept.states[step.state] = step.newState;
  }
  kept.path.length = step.moves;
  kept.path.push(step.state);
}

// The path of state numbers the kept turns lead to.
function pathOf(turns) {
  const path = [0];
  turns.forEach((turn) => {
    path.length = turn.step.moves;
    path.push(turn.step.state);
  });
  return path;
}

function isText(value) {
  return typeof value === 'string';
}

function isCount(value) {
  return Number.isInteger(value) && value >= 0;
}

function isTurn(turn) {
  return (
    turn !== null &&
    typeof turn === 'object' &&
    isText(turn.command) !== isText(turn.note) &&
    Array.isArray(turn.texts) &&
    turn.texts.every(isText) &&
    turn.step !== null &&
    typeof turn.step === 'object' &&
    isCount(turn.step.state) &&
    isCount(turn.step.moves)
  );
}

// Why a stored game cannot be of the form this page writes, or null.
function storedGameProblem(saved) {
  const whole = (list, isEntry) => Array.isArray(list) && list.length === Object.keys(list).length && list.every(isEntry);
  if (
    saved.format !== stored.AUTOSAVE_FORMAT ||
    !whole(saved.opening, isText) ||
    !whole(saved.turns, isTurn) ||
    !whole(saved.states, isText)
  ) {
    return 'it is not in the form this page writes';
  }
  return null;
}

// The game an earlier page kept ({ opening, turns, state }, each turn with
// the state before it) in the form of this one: the states numbered in the
// order first met, every turn a move.
function fromEarlierForm({ opening, turns, state }) {
  const numbers = new Map();
  const states = [];
  const number = (text) => {
    if (!numbers.has(text)) {
      numbers.set(text, states.length);
      states.push(text);
    }
    return numbers.get(text);
  };
  number(turns.length > 0 ? turns[0].before : state);
  const after = (index) => (index + 1 < turns.length ? turns[index + 1].before : state);
  const converted = turns.map((turn, index) => ({
    ...(turn.command !== undefined ? { command: turn.command } : { note: turn.note }),
    texts: turn.texts,
    step: { state: number(after(index)), moves: index + 1 },
    end: 'none',
  }));
  return { opening, turns: converted, states };
}

// The autosave an earlier page kept in local storage of the game's story:
// null, { damaged } or { game, story } (the fingerprint it is kept under).
// Before saves named rooms, the story was known by the fingerprint saves
// of that form hold: that autosave is taken up while there is no newer one.
function earlierAutosave(made) {
  for (const story of [made.story, made.version1Story]) {
    const earlier = saves.readAutosave(story);
    if (earlier !== null) {
      return earlier.damaged ? earlier : { ...earlier, story };
    }
  }
  return null;
}

// How the game's story ended ('goal' or 'quit'), or 'none'.
function endOf(played) {
  return played.turns.at(-1)?.end ?? 'none';
}

// The stored games' keys and when each was last played, or null.
function gamesListing() {
  const games = gamesAtStart ?? stored.storedGames(database);
  gamesAtStart = null;
  return games;
}

// Takes up a stored game into the game just made: { damaged } or
// { refused } (the engine's reason) when it cannot be, nothing having
// changed; else { otherVersion } (whether it was kept with another version
// of the story), the engine then playing it.
function takeUp(saved) {
  if (saved.turns === null || saved.states === null) {
    return { damaged: 'some of its turns are missing' };
  }
  const problem = storedGameProblem(saved);
  if (problem) {
    return { damaged: problem };
  }
  const resumed = engine.resume(saved.states, pathOf(saved.turns));
  return resumed.refused ? { refused: resumed.refused } : { otherVersion: resumed.otherVersion };
}

// The stored game of another version of the story (or of another story
// that starts in a room of the same name) that the engine takes up, most
// recently played first: null, or { saved, otherVersion }, the game's
// `moved` being its autosave, to remove once the game is kept under the
// story's own key. Games it does not take up are left as they are.
async function otherVersionGame(made, games) {
  for (const key of stored.otherVersions(games, made.story, made.autosave.story)) {
    const other = new stored.Autosave(database, key);
    try {
      const saved = await other.read({ keepJournal: true });
      const taken = saved && takeUp(saved);
      if (taken && !taken.damaged && !taken.refused) {
        return { saved: { ...saved, moved: other }, otherVersion: taken.otherVersion };
      }
    } catch {
      // A game that cannot be read is not this one.
    }
  }
  return null;
}

// The stored game of the game just made: null, { saved, otherVersion } or
// { damaged }. The autosave of another version of its story is taken up
// when it has none of its own, and one an earlier page kept in local
// storage too.
async function readStoredGame(made) {
  let saved = null;
  if (made.autosave) {
    const games = await gamesListing();
    try {
      const inStorage = games === null || games.some((game) => game.story === made.autosave.story);
      saved = await made.autosave.read({ inStorage });
    } catch {
      return { damaged: 'the browser storage could not be read' };
    }
    if (saved === null && games !== null) {
      const other = await otherVersionGame(made, games);
      if (other !== null) {
        return other;
      }
    }
  }
  if (saved === null) {
    const earlier = earlierAutosave(made);
    if (earlier === null || earlier.damaged) {
      return earlier;
    }
    saved = {
      ...fromEarlierForm(earlier.game),
      format: stored.AUTOSAVE_FORMAT,
      unsaved: false,
      earlier: earlier.story,
    };
  }
  const taken = takeUp(saved);
  if (taken.damaged || taken.refused) {
    return { damaged: taken.damaged ?? taken.refused };
  }
  return { saved, otherVersion: taken.otherVersion };
}

// Takes up the stored game of the game just made, if it has one. Returns
// the notice to show: [text, offer?] or null. A damaged one is set aside:
// the story then starts afresh, and the page says so.
async function resume(made) {
  const found = await readStoredGame(made);
  if (found === null) {
    return null;
  }
  if (found.damaged) {
    await made.autosave?.remove().catch(() => {});
    saves.removeAutosave(made.story);
    saves.removeAutosave(made.version1Story);
    return [`Your game from last time could not be resumed (${found.damaged}), so the story starts afresh.`];
  }
  const { saved } = found;
  Object.assign(made, { turns: saved.turns, states: saved.states, path: pathOf(saved.turns) });
  if (saved.moved && made.autosave) {
    if ((await made.autosave.sync(made)) === null) {
      await saved.moved.remove().catch(() => {});
    }
  } else if (saved.earlier && made.autosave) {
    if ((await made.autosave.sync(made)) === null) {
      saves.removeAutosave(saved.earlier);
    }
  } else if (saved.unconfirmed && made.autosave) {
    made.autosave.sync(made);
  }
  // A game that had ended is shown ended (the page's notice says so), but
  // for a story edited since: the end it reached may be one no longer.
  if (endOf(made) !== 'none' && !found.otherVersion) {
    return null;
  }
  const edited = found.otherVersion ? ' It was kept with another version of this story.' : '';
  if (saved.unsaved) {
    return [
      `Resumed your game as it was last stored, after turn ${made.turns.length}: the browser storage was full, ` +
        `so the moves after it were not kept.${edited}`,
      'Start afresh',
    ];
  }
  // Said with its turn count: the last turns may not have been stored
  // while even the mark that they were not could not be written.
  if (found.otherVersion) {
    return [
      'Resumed your game from last time, kept with another version of this story. ' +
        `It is as stored after turn ${made.turns.length}.`,
      'Start afresh',
    ];
  }
  return [`Resumed your game from last time, as stored after turn ${made.turns.length}.`, 'Start afresh'];
}

function autosaveFailure(refused) {
  const kept = game.autosave ? game.autosave.stored : 0;
  return `Autosave failed: ${refused}; the stored game ends at turn ${kept}.`;
}

// Stores what the last turn added, in the background, and says so when
// that fails. The time it takes in the turn is measured for make bench.
function autosave() {
  const played = game;
  if (played.autosave) {
    const begun = performance.now();
    played.autosave.sync(played).then((refused) => played === game && reportAutosave(refused));
    performance.measure('greenhold autosave', { start: begun });
  }
}

function reportAutosave(refused) {
  if (refused === 'overtaken') {
    notices.show(
      'This story has been played in another tab since this tab last saved it: moves made here are no longer ' +
        'autosaved. Reload to take up the game as the other tab left it.',
      { offer: 'Reload', action: () => window.location.reload() },
    );
    setStatus('Not autosaved: this story has been played in another tab.');
    return;
  }
  if (refused) {
    // Said once as it starts failing; each turn's status says it again.
    if (!game.autosaveFailed) {
      setStatus(autosaveFailure(refused));
    }
    game.autosaveFailed = refused;
  } else if (game.autosaveFailed) {
    game.autosaveFailed = null;
    setStatus('Autosaved again: every turn so far is stored.');
  }
}

// Lines entered while a game is made ready (its autosave read, at start-up
// or when a story is opened): the engine already plays the new game, which
// is not yet shown, so each is held and played in order once it is.
const held = { ready: false, lines: [] };

// The game in play is shown: the lines held for it are played.
function gameReady() {
  held.ready = true;
  while (held.ready && held.lines.length > 0) {
    enterLine(held.lines.shift());
  }
}

// Makes a game of the given tables (null: the built-in story), takes up its
// autosave and shows it, its title and what was reported while loading,
// then plays the lines entered meanwhile. Returns whether it started, and
// what was reported. Should it fail while the autosave is read, the command
// line takes lines again and those held wait for the caller to show a game
// and call gameReady.
async function play(tables) {
  const { made, game: madeGame, lines } = makeGame(tables);
  if (!made) {
    return { made, lines };
  }
  held.ready = false;
  let notice;
  try {
    notice = await resume(madeGame);
  } catch (error) {
    held.ready = true;
    throw error;
  }
  game = madeGame;
  history.commands = game.turns.filter((turn) => turn.command !== undefined).map((turn) => turn.command);
  history.index = history.commands.length;
  showGame(lines);
  if (notice) {
    const [text, offer] = notice;
    notices.show(text, { offer });
  } else if (endOf(game) !== 'none') {
    notices.ended(endOf(game));
  } else {
    notices.hide();
  }
  gameReady();
  return { made, lines };
}

// Shows the game in play: its title, the log and what loading reported.
function showGame(lines) {
  loadReport.show(lines ?? [], game.tables !== null, 'What the engine said while loading your story');
  $('story-name').textContent = game.tables ? '(your story)' : '';
  $('builtin-story').hidden = game.tables === null;
  $('story-map').hidden = game.tables === null;
  storyLog.show(game.opening, game.turns);
  revealNewest();
}

// --- Playing --------------------------------------------------------------------

// Shows a turn of the session and keeps it: a typed line's echo, or the
// session's note, then what the story said. False, with nothing kept, when
// the session refused it.
function addTurn(result) {
  tell(result.reports);
  if (!result.done) {
    return false;
  }
  const [first, ...rest] = result.said;
  const turn = first.kind === 'echo' ? { command: first.text.slice(1) } : { note: first.text };
  turn.texts = rest.filter((said) => said.kind === 'story').map((said) => said.text);
  turn.step = { state: result.step.state, moves: result.step.moves };
  turn.end = result.end;
  keep(game, result.step);
  game.turns.push(turn);
  storyLog.addTurn(turn);
  revealNewest();
  autosave();
  notices.afterMove(result.typed, { end: result.end, unwinnable: result.unwinnable, warn: warnsUnwinnable() });
  return true;
}

function revealNewest() {
  revealSoon(() => storyLog.newest(), $('bar'), $('foot'));
}

function submit(event) {
  event.preventDefault();
  const line = commandInput.value;
  commandInput.value = '';
  if (held.ready) {
    enterLine(line);
  } else {
    held.lines.push(line);
  }
}

// Enter in the command line plays the line at once. The form's own
// submission, which the browser prepares by going over the whole page (its
// cost grows with the log), is left to the ways of sending a line that are
// not this key; those play it the same way.
function enterKey(event) {
  if (event.key === 'Enter' && !event.isComposing && event.keyCode !== 229) {
    submit(event);
  }
}

function enterLine(line) {
  if (line.trim() !== '') {
    history.commands.push(line);
  }
  history.index = history.commands.length;
  history.draft = '';
  const pageCommand = pageCommandNamed(line);
  if (pageCommand) {
    pageCommand.run();
    return;
  }
  if (addTurn(engine.play(line))) {
    setStatus(game.autosaveFailed ? autosaveFailure(game.autosaveFailed) : '');
  } else {
    setStatus('The story has ended: undo to go back, or restart to play again.');
    revealNewest();
  }
}

function undo() {
  const result = engine.undo(1);
  if (addTurn(result)) {
    setStatus(result.said[0].text);
  } else {
    setStatus('Nothing to undo: this is the start of the story.');
  }
}

function askRestart() {
  restartDialog.showModal();
  $('confirm-restart-no').focus();
}

function restart() {
  addTurn(engine.restart());
  setStatus('The story starts again; undo takes that back.');
}

function save() {
  const refused = saves.writeSave(game.key, engine.save(), Date.now());
  setStatus(refused ? `The game could not be saved: ${refused}.` : 'Saved. Restore brings you back to this point.');
}

// The quick saves Restore tries, in order: the story's own; else those of
// other versions of it, most recently made first, then one kept under the
// fingerprint that saves held before they named rooms.
function quickSaves() {
  const own = saves.readSave(game.key);
  if (own !== null) {
    return [own];
  }
  const earliest = saves.readSave(game.version1Story);
  return [...saves.otherVersionSaves(game.story, game.key), ...(earliest === null ? [] : [earliest])];
}

// Restores the first of the quick saves that the engine takes up.
function restore() {
  const texts = quickSaves();
  if (texts.length === 0) {
    setStatus('There is no saved game of this story to restore.');
    return;
  }
  const reasons = new Set();
  for (const text of texts) {
    const refused = restoreText(text, 'the saved game');
    if (refused === null) {
      return;
    }
    reasons.add(refused);
  }
  setStatus(
    texts.length === 1
      ? `The saved game cannot be restored: ${[...reasons][0]}. Nothing has changed.`
      : `None of the ${texts.length} saved games of this story can be restored: ${[...reasons].join('; ')}. Nothing has changed.`,
  );
}

// Restores a save text as a move (so that undo takes it back), and says
// so, naming `source`. Returns null, or the engine's reason for refusing it
// (nothing has changed).
function restoreText(text, source) {
  const result = engine.restore(text, source);
  if (!addTurn(result)) {
    return result.said[0].text;
  }
  setStatus(result.said.filter((said) => said.kind === 'note').map((said) => said.text).join(' '));
  return null;
}

function openSavedGames() {
  savedGames.open();
}

// The transcript's header: the story, when it was written, and the page's version.
function transcriptHeader() {
  const version = document.querySelector('meta[name="greenhold-version"]')?.content ?? '';
  return [
    `Transcript of ${game.tables ? 'a story of your own' : 'Greenhold'}`,
    `Story: ${game.story}`,
    `Written: ${new Date().toISOString().replace(/\.\d+Z$/, 'Z')}`,
    `Page: Greenhold ${version}`,
    'Every turn since the game began; a move that Undo took back later is marked so.',
  ];
}

function downloadTranscript() {
  const header = transcriptHeader();
  const text = transcriptText(header, game.opening, game.turns, (said) => engine.transcriptLines(said));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  link.download = game.tables ? 'story-transcript.txt' : 'greenhold-transcript.txt';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  setStatus('The transcript is downloading.');
}

// --- A story of the player's own -----------------------------------------------

function chooseStoryFiles() {
  $('story-files').click();
}

// What the page holds of the game in play, to go back to when a story that
// is opened cannot be played: the game as it is in memory, not as stored.
function keepGame() {
  return { kept: game, commands: history.commands.slice() };
}

function reinstate({ kept, commands }) {
  createSession(kept.tables);
  engine.resume(kept.states, kept.path);
  game = kept;
  history.commands = commands;
  history.index = commands.length;
  showGame(null);
}

// The six tables of a story source, or null when it has errors: they are
// shown, each at its line and column, and nothing changes.
async function compiledSource(file) {
  const source = new Uint8Array(await file.arrayBuffer());
  let compiled;
  try {
    compiled = await (await authorPage()).compileSource(file.name, source);
  } catch (error) {
    setStatus(`The story compiler could not be loaded: ${error.message}. Nothing has changed.`);
    return null;
  }
  if (compiled.errors) {
    const count = compiled.errors.length;
    loadReport.show(compiled.errors.map((line) => ({ line, progress: false })), true, 'Your story source has errors');
    setStatus(`${file.name} has ${count} ${count === 1 ? 'error' : 'errors'}, so it cannot be played. Nothing else has changed.`);
    return null;
  }
  return compiled.tables;
}

async function openStory(files) {
  const chosen = chooseTableFiles(files, engine.tableFileNames);
  if (chosen.refused) {
    setStatus(`${chosen.refused}. Nothing has changed.`);
    return;
  }
  let tables;
  try {
    tables = chosen.source ? await compiledSource(chosen.source) : await readTableFiles(chosen.files);
  } catch (error) {
    setStatus(`Your story's files could not be read: ${error.message}. Nothing has changed.`);
    return;
  }
  if (!tables) {
    focusCommand();
    return;
  }
  const findings = await checkedStory(tables);
  const previous = keepGame();
  let outcome;
  try {
    outcome = await play(tables);
  } catch (error) {
    outcome = { made: false, lines: [], error };
  }
  if (!outcome.made) {
    reinstate(previous);
    gameReady();
    loadReport.show(outcome.lines, true, 'Your story could not be played');
    showFindings(findings, 'Your story could not be played: what greenhold-check finds');
    setStatus(
      outcome.error
        ? `Your story could not be played: ${outcome.error.message}. Nothing else has changed.`
        : 'Your story has no room to start in, so it cannot be played. Nothing else has changed.',
    );
    focusCommand();
    return;
  }
  showFindings(findings, 'What greenhold-check finds in your story');
  const refused = database ? await stored.writeOwnStory(database, tables) : 'the browser has no storage for it';
  const refusedLines = LoadReport.refusedCount(outcome.lines);
  const playing = refusedLines > 0 ? `Playing your story, with ${refusedLines} ${refusedLines === 1 ? 'line' : 'lines'} refused` : 'Playing your story';
  setStatus(refused ? `${playing}; it will not be here after a reload: ${refused}.` : `${playing}.`);
  focusCommand();
}

// --- A story of the player's own: greenhold-check's findings and the map --------
// The author's views (author_page.js and what it brings) are loaded only
// when a story of one's own is opened or mapped.

function authorPage() {
  return import('./author_page.js');
}

// greenhold-check's plain check of the tables of a story being opened, made
// before it is played; null when the checker cannot be loaded.
async function checkedStory(tables) {
  try {
    return await (await authorPage()).findingsOf(tables);
  } catch (error) {
    console.info(`greenhold: the checker could not be run: ${error.message}`);
    return null;
  }
}

// Shows the findings in the place of what the engine reported; without
// them, the engine's lines stay.
function showFindings(findings, heading) {
  if (findings) {
    loadReport.showFindings(findings, heading);
  }
}

async function openMap() {
  try {
    const shown = await (await authorPage()).showMap(game.tables, () => {
      commandInput.blur();
      focusCommand();
    });
    if (!shown) {
      setStatus('Your story makes no game, so it has no map.');
    }
  } catch (error) {
    setStatus(`The map could not be drawn: ${error.message}.`);
  }
}

async function playBuiltinStory() {
  saves.forgetOwnStory();
  if (database) {
    await stored.forgetOwnStory(database);
  }
  await play(null);
  setStatus('Playing Greenhold.');
  focusCommand();
}

function acceptDroppedFiles() {
  const page = document.documentElement;
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  page.addEventListener('dragover', (event) => {
    if (carriesFiles(event)) {
      event.preventDefault();
      page.classList.add('dropping');
    }
  });
  page.addEventListener('dragleave', () => page.classList.remove('dropping'));
  page.addEventListener('drop', (event) => {
    page.classList.remove('dropping');
    if (carriesFiles(event) && game) {
      event.preventDefault();
      openStory(event.dataTransfer.files);
    }
  });
}

// --- The command line -----------------------------------------------------------

function focusCommand() {
  commandInput.focus({ preventScroll: true });
}

// Keeps the line as the window's command line would hold it, the caret
// where the player left it.
function retype() {
  const value = commandInput.value;
  const typed = engine.typed(value);
  if (typed !== value) {
    const caret = engine.typed(value.slice(0, commandInput.selectionStart ?? value.length)).length;
    commandInput.value = typed;
    commandInput.setSelectionRange(caret, caret);
  }
}

function recall(event) {
  if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') {
    return;
  }
  event.preventDefault();
  const { commands } = history;
  if (history.index === commands.length) {
    history.draft = commandInput.value;
  }
  const step = event.key === 'ArrowUp' ? -1 : 1;
  history.index = Math.min(Math.max(history.index + step, 0), commands.length);
  commandInput.value = history.index < commands.length ? commands[history.index] : history.draft;
  const end = commandInput.value.length;
  commandInput.setSelectionRange(end, end);
}

// A key that types, pressed while the focus is elsewhere on the page, goes
// to the command line.
function typeAnywhere(event) {
  const target = event.target;
  const typing = event.key.length === 1 && !event.altKey && !event.ctrlKey && !event.metaKey;
  const elsewhere = !(target instanceof HTMLInputElement) && !(target instanceof HTMLButtonElement);
  if (typing && elsewhere && game && !dialogOpen()) {
    focusCommand();
  }
}

// --- Start ----------------------------------------------------------------------

function wire() {
  $('prompt').addEventListener('submit', submit);
  commandInput.addEventListener('input', (event) => {
    if (!event.isComposing) {
      retype();
    }
  });
  commandInput.addEventListener('compositionend', retype);
  commandInput.addEventListener('keydown', recall);
  commandInput.addEventListener('keydown', enterKey);
  document.addEventListener('keydown', onShortcut);
  document.addEventListener('keydown', typeAnywhere);
  $('builtin-story').addEventListener('click', playBuiltinStory);
  $('story-files').addEventListener('change', (event) => {
    const { files } = event.target;
    if (files && files.length > 0) {
      openStory(files).finally(() => {
        event.target.value = '';
      });
    }
  });
  // The dialog gives the focus back to what had it before, and only then
  // says it closed: the command line takes the focus at once. When the
  // dialog hands it back to the command line itself, chromium leaves the
  // line deaf to typing until it is focused anew.
  const closeRestartDialog = () => {
    restartDialog.close();
    commandInput.blur();
    focusCommand();
  };
  $('confirm-restart-yes').addEventListener('click', () => {
    closeRestartDialog();
    restart();
  });
  $('confirm-restart-no').addEventListener('click', closeRestartDialog);
  restartDialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    closeRestartDialog();
  });
  acceptDroppedFiles();
  $('story-map').addEventListener('click', openMap);
  wireMenu($('bar'), $('menu'), focusCommand);
  followResizes(() => storyLog.newest(), $('bar'), $('foot'));
  wireSettings($('settings-form'), setStatus, () => engine.warnUnwinnable(warnsUnwinnable()));
  $('settings-close').addEventListener('click', closeSettings);
  settingsDialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    closeSettings();
  });
  $('notice-undo').addEventListener('click', () => {
    undo();
    focusCommand();
  });
}

function openSettings() {
  settingsDialog.showModal();
  $('theme').focus();
}

// As the restart dialog: the command line takes the focus anew.
function closeSettings() {
  settingsDialog.close();
  commandInput.blur();
  focusCommand();
}

// The story the player last opened, as stored (moved out of local storage,
// where earlier pages kept it), or null. Read while the engine loads: the
// storage as it opens, the number of tables a story has once the engine
// says it.
async function storedOwnStory(opening, tableCount) {
  const { db, fresh } = await opening;
  const fromDatabase = db && !fresh ? stored.readOwnStory(db, tableCount) : null;
  const earlier = saves.readOwnStory(await tableCount);
  if (earlier === null || (db && (await stored.writeOwnStory(db, earlier)) === null)) {
    saves.forgetOwnStory();
  }
  return earlier ?? fromDatabase;
}

// Plays the given story of the player's own (null: none), or else the
// built-in one.
async function playFirstStory(ownTables) {
  if (ownTables) {
    try {
      if ((await play(ownTables)).made) {
        return;
      }
    } catch (error) {
      console.info(`greenhold: the story opened last time failed: ${error.message}`);
    }
    saves.forgetOwnStory();
    if (database) {
      await stored.forgetOwnStory(database);
    }
    setStatus('Your story from last time could not be played, so Greenhold is played.');
  }
  await play(null);
}

async function start() {
  // The storage opens, and the story opened last time is read from it,
  // while the engine loads.
  const loading = Engine.load();
  const opening = stored.openDatabase();
  const ownStory = storedOwnStory(
    opening,
    loading.then((loaded) => loaded.tableFileNames.length),
  ).catch(() => null);
  gamesAtStart = opening.then(({ db, fresh }) => (fresh ? [] : db && stored.storedGames(db)));
  try {
    engine = await loading;
  } catch (error) {
    $('loading').textContent = `The story could not be loaded: ${error.message}`;
    return;
  }
  ({ db: database } = await opening);
  savedGames = new SavedGames({
    keys: () => ({ identity: game.story, key: game.key }),
    saveText: () => engine.save(),
    restoreText,
    fileName: () => (game.tables ? 'story.save' : 'greenhold.save'),
    setStatus,
    dialogClosed: () => {
      commandInput.blur();
      focusCommand();
    },
  });
  // The page's buttons and keys are wired, and the command line takes lines
  // (held until the game is shown), while the game's autosave is read.
  const playing = playFirstStory(await ownStory);
  describePageCommands();
  wire();
  commandInput.disabled = false;
  focusCommand();
  await playing;
  $('title-card').hidden = true;
  focusCommand();
  if (database) {
    stored.removeUnplayed(database, game.autosave.story);
  }
  watchForUpdates(showUpdated);
}

function showUpdated() {
  notices.show('A new version of this page has been taken in. Reload to play on with it; your game is kept.', {
    offer: 'Reload',
    action: () => window.location.reload(),
  });
}

start();
