// The notice just above the prompt, where the player is looking, and said
// to screen readers as it appears: a resumed game, the end of the story, a
// move that left the story impossible to win, a game played on in another
// tab, a new version of the page. Its buttons start afresh (or do what the
// notice offers instead, a reload) and take a move back; what they do is
// the page's.

const ENDED = {
  goal: 'You have reached the end of the story.',
  quit: 'The story has ended.',
};
const AFTER_THE_END = 'Undo to go back, or play it again.';

export class Notices {
  // elements: { box, text, afresh, undo }; announce(texts) tells screen
  // readers; startAfresh() is what the offered button does unless the
  // notice says otherwise.
  constructor(elements, announce, startAfresh) {
    this.elements = elements;
    this.announce = announce;
    this.startAfresh = startAfresh;
    this.action = startAfresh;
    this.shown = null;
    elements.afresh.addEventListener('click', () => this.action());
  }

  // `offer` names the button that starts afresh, or does `action` where one
  // is given; `undoing` names the move the Undo button takes back ('' for
  // none in particular); `spoken` is said after the text (what the buttons
  // offer, which the eye sees on them).
  show(text, { offer, action, undoing, spoken } = {}) {
    const { box, text: line, afresh, undo } = this.elements;
    this.action = action ?? this.startAfresh;
    line.textContent = text;
    afresh.hidden = !offer;
    if (offer) {
      afresh.textContent = offer;
    }
    undo.hidden = undoing === undefined;
    if (undoing !== undefined) {
      undo.textContent = undoing === '' ? 'Undo' : `Undo ${undoing}`;
    }
    box.hidden = false;
    this.shown = text;
    this.announce([spoken ? `${text} ${spoken}` : text]);
  }

  hide() {
    this.elements.box.hidden = true;
    this.shown = null;
  }

  // The story has ended: in its goal, or by a quit. Said once, however many
  // turns are played after reaching the goal.
  ended(end) {
    const text = ENDED[end] ?? ENDED.quit;
    if (this.shown !== text) {
      this.show(text, { offer: 'Play again', undoing: '', spoken: AFTER_THE_END });
    }
  }

  // `move` is what the player typed ('' when not known), as the terminal says it.
  unwinnable(move) {
    this.show(`The story can no longer be won from here. Undo takes back ${move || 'that move'}.`, {
      undoing: move,
    });
  }

  // After a turn: the end of the story (`end` other than 'none'), or the
  // warning that the move left the story impossible to win (when the
  // player wants it), or else no notice: the one shown goes.
  afterMove(move, { end, unwinnable, warn }) {
    if (end !== 'none') {
      this.ended(end);
    } else if (unwinnable && warn) {
      this.unwinnable(move);
    } else {
      this.hide();
    }
  }
}
