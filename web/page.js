// The page: starts the engine, plays typed commands and the page's own
// commands (undo, restart, save, restore, transcript, opening a story),
// keeps the autosave, recalls earlier commands, and works offline through
// the service worker. Typed text goes to the story; a page command typed at
// the prompt is one only where the story's vocabulary lacks that word.
import { Engine } from './engine.js';
import { Announcer, StoryLog, transcriptText } from './story_log.js';
import { Notices } from './notices.js';
import { followResizes, revealSoon, wireMenu } from './view.js';
import { warnsUnwinnable, wireSettings } from './preferences.js';
import * as saves from './saves.js';

const $ = (id) => document.getElementById(id);
const commandInput = $('command');
const restartDialog = $('confirm-restart');
const settingsDialog = $('settings-dialog');
const announcer = new Announcer($('announcer'));
const storyLog = new StoryLog($('log'), announcer);
const notices = new Notices(
  { box: $('notice'), text: $('notice-text'), afresh: $('start-afresh'), undo: $('notice-undo') },
  (texts) => announcer.say(texts),
);

let engine = null;
// { story, tables (null: the built-in story), opening, turns, states, path }:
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
  { button: 'transcript', word: 'TRANSCRIPT', key: 'T', run: downloadTranscript },
  { button: 'open-story', key: 'O', run: chooseStoryFiles },
  { button: 'settings', key: 'P', run: openSettings },
];

function dialogOpen() {
  return restartDialog.open || settingsDialog.open;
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

// The lines the engine reported during play go to the console.
function tell(reports) {
  reports.forEach((report) => console.info(`greenhold: ${report.line}`));
}

function setStatus(text) {
  $('status').textContent = text;
}

// Shows the lines the engine reported while loading: all of them for a
// player's own story, only its problems for the built-in one.
function showLoadLines(lines, ownStory, heading) {
  const shown = ownStory ? lines : lines.filter((entry) => !entry.progress);
  $('diagnostic-lines').replaceChildren(
    ...shown.map((entry) => {
      const item = document.createElement('li');
      item.textContent = entry.line;
      return item;
    }),
  );
  $('diagnostics-heading').textContent = heading;
  $('diagnostics').hidden = shown.length === 0;
}

// --- Making and resuming a game --------------------------------------------------

// Makes a game of the built-in story (tables null) or of six table texts.
// Returns whether it started, and the lines reported while loading.
function makeGame(tables) {
  const made = tables ? engine.create(tables) : engine.create();
  const lines = made.made ? made.opening.reports : made.reports;
  game = null;
  if (made.made) {
    const opening = made.opening.said.map((said) => said.text);
    game = { story: made.story, tables, opening, turns: [], states: [], path: [] };
    keep(made.opening.step);
    if (!warnsUnwinnable()) {
      engine.warnUnwinnable(false);
    }
  }
  return { made: made.made, lines };
}

// Follows the session's step: the state it is in and the moves undo can
// take back.
function keep(step) {
  if (step.newState !== null) {
    game.states[step.state] = step.newState;
  }
  game.path.length = step.moves;
  game.path.push(step.state);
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

// Takes up the autosave of the game just made, if it has one. A damaged one
// is set aside: the story then starts afresh, and the page says so.
function resume() {
  const saved = saves.readAutosave(game.story);
  if (saved === null) {
    notices.hide();
    storyLog.show(game.opening, game.turns);
    return;
  }
  const reason = saved.damaged ?? engine.resume(saved.game.states, pathOf(saved.game.turns));
  if (reason) {
    saves.removeAutosave(game.story);
    notices.show(`Your game from last time could not be resumed (${reason}), so the story starts afresh.`);
    storyLog.show(game.opening, game.turns);
    return;
  }
  game.turns = saved.game.turns;
  game.states = saved.game.states;
  game.path = pathOf(game.turns);
  history.commands = game.turns.filter((turn) => turn.command !== undefined).map((turn) => turn.command);
  history.index = history.commands.length;
  storyLog.show(game.opening, game.turns);
  const end = game.turns.at(-1)?.end ?? 'none';
  if (end !== 'none') {
    notices.ended(end);
  } else {
    notices.show('Resumed your game from last time.', { offer: 'Start afresh' });
  }
}

function autosave() {
  const refused = saves.writeAutosave(game.story, {
    opening: game.opening,
    turns: game.turns,
    states: game.states,
  });
  if (refused) {
    setStatus(`Autosave failed: ${refused}.`);
  }
}

// Makes a game of the given tables (null: the built-in story), takes up its
// autosave and shows it. Returns whether it started, and what was reported.
function play(tables) {
  const { made, lines } = makeGame(tables);
  if (!made) {
    return { made, lines };
  }
  showLoadLines(lines, tables !== null, 'What the engine said while loading your story');
  $('story-name').textContent = tables ? '(your story)' : '';
  $('builtin-story').hidden = tables === null;
  history.commands = [];
  history.index = 0;
  resume();
  revealNewest();
  return { made, lines };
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
  turn.step = result.step;
  turn.end = result.end;
  keep(result.step);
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
    setStatus('');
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
  const refused = saves.writeSave(game.story, engine.save());
  setStatus(refused ? `The game could not be saved: ${refused}.` : 'Saved. Restore brings you back to this point.');
}

function restore() {
  const text = saves.readSave(game.story);
  if (text === null) {
    setStatus('There is no saved game of this story to restore.');
    return;
  }
  const result = engine.restore(text, 'the saved game');
  if (!addTurn(result)) {
    setStatus(`The saved game cannot be restored: ${result.said[0].text}. Nothing has changed.`);
    return;
  }
  setStatus(result.said.filter((said) => said.kind === 'note').map((said) => said.text).join(' '));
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

async function openStory(files) {
  const byName = new Map([...files].map((file) => [file.name.toLowerCase(), file]));
  const missing = engine.tableFileNames.filter((name) => !byName.has(name));
  if (missing.length > 0) {
    setStatus(`A story is six table files; missing: ${missing.join(', ')}. Nothing has changed.`);
    return;
  }
  const tables = await Promise.all(
    engine.tableFileNames.map(async (name) => new Uint8Array(await byName.get(name).arrayBuffer())),
  );
  const previous = game.tables;
  const { made, lines } = play(tables);
  if (!made) {
    play(previous);
    showLoadLines(lines, true, 'Your story could not be played');
    setStatus('Your story has no room to start in, so it cannot be played. Nothing else has changed.');
    focusCommand();
    return;
  }
  const refused = saves.writeOwnStory(tables);
  setStatus(refused ? `Playing your story; it will not be here after a reload: ${refused}.` : 'Playing your story.');
  focusCommand();
}

function playBuiltinStory() {
  saves.forgetOwnStory();
  play(null);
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
  document.addEventListener('keydown', onShortcut);
  document.addEventListener('keydown', typeAnywhere);
  $('start-afresh').addEventListener('click', askRestart);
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

function registerServiceWorker() {
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('./sw.js').catch((error) => {
      console.info(`greenhold: no offline play: ${error.message}`);
    });
  }
}

async function start() {
  try {
    engine = await Engine.load();
  } catch (error) {
    $('loading').textContent = `The story could not be loaded: ${error.message}`;
    return;
  }
  describePageCommands();
  wire();
  const ownTables = saves.readOwnStory();
  if (!play(ownTables).made) {
    saves.forgetOwnStory();
    play(null);
  }
  $('title-card').hidden = true;
  commandInput.disabled = false;
  focusCommand();
  if (document.readyState === 'complete') {
    registerServiceWorker();
  } else {
    window.addEventListener('load', registerServiceWorker);
  }
}

start();
