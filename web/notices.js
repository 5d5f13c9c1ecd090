// The notice just above the prompt, where the player is looking, and said
// to screen readers as it appears: a resumed game, the end of the story, a
// move that left the story impossible to win. Its buttons start afresh
// and take a move back; what they do is the page's.

export class Notices {
  // elements: { box, text, afresh, undo }; announce(texts) tells screen readers.
  constructor(elements, announce) {
    this.elements = elements;
    this.announce = announce;
    this.lasts = false;
  }

  // `offer` names the button that starts afresh, `undoing` the move the Undo
  // button takes back ('' for none in particular). A notice that `lasts`
  // stays until an undo or a restart takes it away; any other goes with the
  // next move.
  show(text, { offer, undoing, lasts = false } = {}) {
    const { box, text: line, afresh, undo } = this.elements;
    line.textContent = text;
    afresh.hidden = !offer;
    if (offer) {
      afresh.textContent = offer;
    }
    undo.hidden = undoing === undefined;
    if (undoing !== undefined) {
      undo.textContent = undoing === '' ? 'Undo' : `Undo ${undoing}`;
    }
    this.lasts = lasts;
    box.hidden = false;
    this.announce([text]);
  }

  hide() {
    this.elements.box.hidden = true;
    this.lasts = false;
  }

  ended() {
    this.show('The story has ended. Undo to go back, or play it again.', {
      offer: 'Play again',
      undoing: '',
      lasts: true,
    });
  }

  // `move` is what the player typed ('' when not known), as the terminal says it.
  unwinnable(move) {
    this.show(`The story can no longer be won from here. Undo takes back ${move || 'that move'}.`, {
      undoing: move,
    });
  }

  // After a move: the end of the story, or the warning that the move left
  // it impossible to win (when the player wants it), or else nothing: a
  // passing notice goes.
  afterMove(move, { ended, unwinnable, warn }) {
    if (ended) {
      this.ended();
    } else if (unwinnable && warn) {
      this.unwinnable(move);
    } else if (!this.lasts) {
      this.hide();
    }
  }
}
