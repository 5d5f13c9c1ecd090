// The story as the page shows it: the opening texts and one group per turn
// (its echo ">TEXT" or the session's note, then the story's answers), put
// into the log element only as text. The echoes and notes are headings, so
// that a screen reader reviewing the log finds each command and where each
// turn begins; only the answers are announced as they come, through a live
// region of their own. A move that a later undo took back stays in the log,
// marked. Also the log as a plain-text transcript.

function paragraph(text, className) {
  const p = document.createElement('p');
  if (className) {
    p.className = className;
  }
  p.textContent = text;
  return p;
}

export function echoOf(command) {
  return `>${command}`;
}

const TAKEN_BACK = 'taken back by Undo';

function turnGroup(turn) {
  const group = document.createElement('div');
  group.className = 'turn';
  const head =
    turn.command !== undefined ? paragraph(echoOf(turn.command), 'echo') : paragraph(turn.note, 'echo note');
  head.setAttribute('role', 'heading');
  head.setAttribute('aria-level', '2');
  group.append(head, ...turn.texts.map((text) => paragraph(text)));
  return group;
}

function markTakenBack(group) {
  group.classList.add('undone');
  group.firstElementChild.setAttribute('aria-description', TAKEN_BACK);
}

// Follows which turns are moves still standing: a turn whose step adds one
// to the moves undo can take back is a move; a step with fewer moves than
// stand (an undo) takes the latest ones back.
class Moves {
  constructor() {
    this.standing = [];
  }

  // The indices of the turns that `turn` (number `index`) took back.
  after(index, turn) {
    const takenBack = [];
    while (this.standing.length > turn.step.moves) {
      takenBack.push(this.standing.pop());
    }
    if (turn.step.moves === this.standing.length + 1) {
      this.standing.push(index);
    }
    return takenBack;
  }
}

// The indices of the turns that a later turn took back.
function takenBackOf(turns) {
  const moves = new Moves();
  return new Set(turns.flatMap((turn, index) => moves.after(index, turn)));
}

// Says texts to screen readers: each announcement is a new child of the
// live region (so that the same words twice are heard twice), and only the
// last few are kept.
export class Announcer {
  constructor(element) {
    this.element = element;
  }

  say(texts) {
    const said = texts.filter((text) => text !== '');
    if (said.length === 0) {
      return;
    }
    const entry = document.createElement('div');
    entry.append(...said.map((text) => paragraph(text)));
    this.element.append(entry);
    while (this.element.childElementCount > 3) {
      this.element.firstElementChild.remove();
    }
  }
}

// The log's groups are kept in parts of PART_GROUPS (the opening's group
// first), each laid out on its own (style.css), so that what an Enter lays
// out is the newest part and one box per earlier part, however long the
// game. A group stays where it was put: nothing the player is reading,
// selecting or reviewing with a screen reader moves in the document.
const PART_GROUPS = 100;

function partOf(groups) {
  const part = document.createElement('div');
  part.className = 'part';
  part.append(...groups);
  return part;
}

export class StoryLog {
  constructor(element, announcer) {
    this.element = element;
    this.announcer = announcer;
    this.moves = new Moves();
    this.groups = [];
  }

  // Shows the opening texts and every turn, replacing what was shown, with
  // nothing announced: the player chose to see this (a reload, a new story).
  show(opening, turns) {
    const opened = document.createElement('div');
    opened.className = 'turn';
    opened.append(...opening.map((text) => paragraph(text)));
    this.groups = [opened, ...turns.map(turnGroup)];
    this.moves = new Moves();
    turns.forEach((turn, index) => this.moves.after(index, turn).forEach((taken) => this.markTurnTakenBack(taken)));
    const parts = [];
    for (let first = 0; first < this.groups.length; first += PART_GROUPS) {
      parts.push(partOf(this.groups.slice(first, first + PART_GROUPS)));
    }
    this.element.replaceChildren(...parts);
  }

  // Adds a turn, marks the moves it took back, and announces what the
  // story said (the page's status line says the session's note).
  addTurn(turn) {
    const group = turnGroup(turn);
    if (this.groups.length % PART_GROUPS === 0) {
      this.element.append(partOf([group]));
    } else {
      this.element.lastElementChild.append(group);
    }
    const index = this.groups.length - 1;
    this.groups.push(group);
    this.moves.after(index, turn).forEach((taken) => this.markTurnTakenBack(taken));
    this.announcer.say(turn.texts);
  }

  // Marks turn `index` taken back (its group follows the opening's).
  markTurnTakenBack(index) {
    markTakenBack(this.groups[index + 1]);
  }

  newest() {
    return this.groups.at(-1);
  }
}

// The log as plain text after `header`, in the session's transcript lines:
// `linesOf(said)` breaks one said text ({ kind, text }) into them. The
// first line of a move that a later undo took back says so.
export function transcriptText(header, opening, turns, linesOf) {
  const lines = [...header, ''];
  const add = (kind, text) => lines.push(...linesOf({ kind, text }));
  const takenBack = takenBackOf(turns);
  opening.forEach((text) => add('story', text));
  turns.forEach((turn, index) => {
    const first = lines.length;
    if (turn.command !== undefined) {
      add('echo', echoOf(turn.command));
    } else {
      add('note', turn.note);
    }
    if (takenBack.has(index) && lines.length > first) {
      lines[first] += `   [${TAKEN_BACK}]`;
    }
    turn.texts.forEach((text) => add('story', text));
  });
  return `${lines.join('\n')}\n`;
}
