// The story as the page shows it: the opening texts and one group per turn
// (its echo ">TEXT" or a note of the page, then the story's answers), put
// into the log element only as text. The view follows new text unless the
// player has scrolled up to read. Also the log as a plain-text transcript.

// Whether the bottom of the page is in view (within a few pixels).
function atBottom() {
  const page = document.documentElement;
  return window.innerHeight + window.scrollY >= page.scrollHeight - 4;
}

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

export class StoryLog {
  constructor(element) {
    this.element = element;
    this.group = null;
  }

  // Shows the opening texts and every turn, replacing what was shown, built
  // apart and put in at once: no layout is read while it is built.
  show(opening, turns) {
    const opened = document.createElement('div');
    opened.append(...opening.map((text) => paragraph(text)));
    const groups = turns.map((turn) => {
      const group = this.turnGroup(turn);
      group.append(...turn.texts.map((text) => paragraph(text)));
      return group;
    });
    const page = document.createDocumentFragment();
    page.append(opened, ...groups);
    this.element.replaceChildren(page);
    this.group = this.element.lastElementChild;
    window.scrollTo(0, document.documentElement.scrollHeight);
  }

  // A turn's group: the echo of its command, which screen readers skip (the
  // player knows what they typed), or the page's note.
  turnGroup(turn) {
    const group = document.createElement('div');
    if (turn.command !== undefined) {
      const echo = paragraph(echoOf(turn.command), 'echo');
      echo.setAttribute('aria-hidden', 'true');
      group.append(echo);
    } else {
      group.append(paragraph(turn.note, 'echo note'));
    }
    return group;
  }

  // Starts the group of a turn.
  beginTurn(turn) {
    this.follow(() => {
      this.group = this.turnGroup(turn);
      this.element.append(this.group);
    });
  }

  say(text) {
    this.follow(() => this.group.append(paragraph(text)));
  }

  follow(change) {
    const following = atBottom();
    change();
    if (following) {
      window.scrollTo(0, document.documentElement.scrollHeight);
    }
  }
}

// The log as plain text, in the session's transcript lines: `linesOf(said)`
// breaks one said text ({ kind, text }) into them.
export function transcriptText(opening, turns, linesOf) {
  const lines = [];
  const add = (kind, text) => lines.push(...linesOf({ kind, text }));
  opening.forEach((text) => add('story', text));
  turns.forEach((turn) => {
    if (turn.command !== undefined) {
      add('echo', echoOf(turn.command));
    } else {
      add('note', turn.note);
    }
    turn.texts.forEach((text) => add('story', text));
  });
  return `${lines.join('\n')}\n`;
}
