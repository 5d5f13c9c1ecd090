// The story as the page shows it: the opening texts and one group per turn
// (its echo ">TEXT" or a note of the page, then the story's answers), put
// into the log element only as text. The echoes and notes are headings, so
// that a screen reader reviewing the log finds each command and where each
// turn begins; only the answers are announced as they come, through a live
// region of their own. Also the session's transcript: everything shown
// since the page opened, undone turns included and marked.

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

// The first line of a turn: its echo, or the page's note in brackets.
function headOf(turn) {
  return turn.command !== undefined ? echoOf(turn.command) : `[${turn.note}]`;
}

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

export class StoryLog {
  constructor(element, announcer) {
    this.element = element;
    this.announcer = announcer;
    this.session = []; // the transcript's lines so far
  }

  // Shows the opening texts and every turn, replacing what was shown, with
  // nothing announced: the player chose to see this (a reload, a restart).
  // `why` is the transcript's note for it, if any.
  show(opening, turns, why) {
    const page = document.createDocumentFragment();
    const opened = document.createElement('div');
    opened.className = 'turn';
    opened.append(...opening.map((text) => paragraph(text)));
    page.append(opened, ...turns.map(turnGroup));
    this.element.replaceChildren(page);
    if (why) {
      this.session.push(`[${why}]`);
    }
    this.session.push(...opening);
    turns.forEach((turn) => this.session.push(headOf(turn), ...turn.texts));
  }

  // Adds a turn and announces its answers.
  addTurn(turn) {
    this.element.append(turnGroup(turn));
    this.session.push(headOf(turn), ...turn.texts);
    this.announcer.say(turn.command !== undefined ? turn.texts : [turn.note, ...turn.texts]);
  }

  // Takes the last turn off the log; the transcript keeps it, marked.
  removeLastTurn(turn) {
    const last = this.element.lastElementChild;
    if (last && last !== this.element.firstElementChild) {
      last.remove();
    }
    this.session.push(`[Undone: ${headOf(turn)}]`);
  }

  newest() {
    return this.element.lastElementChild;
  }

  // A new story, or the same story played afresh: the transcript starts over.
  forgetSession() {
    this.session = [];
  }

  // The session as plain text, one line per paragraph, after a header.
  transcript(header) {
    return `${[...header, '', ...this.session].join('\n')}\n`;
  }
}
