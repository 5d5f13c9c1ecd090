// What the player sees of the page: after each Enter (and each page command
// that changes the story) the newest turn and the prompt are brought into
// view between the sticky bar at the top and the sticky foot at the bottom;
// at any other time the view stays where the player scrolled. Also the
// menu that folds the toolbar away on narrow screens.

// The part of the view that the bar and the foot leave to the story.
function storyRoom(bar, foot) {
  const top = bar.getBoundingClientRect().bottom;
  const bottom = window.innerHeight - foot.offsetHeight;
  return { top, bottom };
}

// Scrolls so that `group` (the newest turn) lies whole just above the foot,
// with as much of the earlier story above it as fits; a turn taller than
// the room left is shown from its start. One layout read per call.
export function reveal(group, bar, foot) {
  if (!group) {
    return;
  }
  const room = storyRoom(bar, foot);
  const box = group.getBoundingClientRect();
  const shift = box.height <= room.bottom - room.top ? box.bottom - room.bottom : box.top - room.top;
  if (Math.abs(shift) >= 1) {
    window.scrollBy({ top: shift, behavior: 'instant' });
  }
}

// Reveals the newest turn once the change under way is complete (the
// notices and the status above and below the prompt included), however
// many parts of it asked. `newest()` finds the turn.
let revealing = false;
export function revealSoon(newest, bar, foot) {
  if (revealing) {
    return;
  }
  revealing = true;
  queueMicrotask(() => {
    revealing = false;
    reveal(newest(), bar, foot);
  });
}

// Whether the newest turn's end is in the room between the bar and the foot.
function following(newest, bar, foot) {
  const group = newest();
  if (!group) {
    return true;
  }
  const room = storyRoom(bar, foot);
  const bottom = group.getBoundingClientRect().bottom;
  return bottom > room.top && bottom <= room.bottom + 2;
}

// When the view changes size (a phone's keyboard opening, a window made
// smaller), a player who was reading the newest turn keeps it in view; one
// who had scrolled up to read stays where they are.
export function followResizes(newest, bar, foot) {
  let wasFollowing = true;
  let checking = false;
  window.addEventListener(
    'scroll',
    () => {
      if (!checking) {
        checking = true;
        requestAnimationFrame(() => {
          checking = false;
          wasFollowing = following(newest, bar, foot);
        });
      }
    },
    { passive: true },
  );
  window.addEventListener('resize', () => {
    if (wasFollowing) {
      revealSoon(newest, bar, foot);
    }
  });
}

// The menu button shows and hides the toolbar where the toolbar is folded
// (the style sheet decides where); a choice in it, Escape or a click
// elsewhere folds it again. `done()` hands the focus back.
export function wireMenu(bar, menuButton, done) {
  const setOpen = (open) => {
    bar.classList.toggle('open', open);
    menuButton.setAttribute('aria-expanded', String(open));
  };
  menuButton.addEventListener('click', () => {
    const open = !bar.classList.contains('open');
    setOpen(open);
    if (open) {
      bar.querySelector('.controls button:not([hidden])')?.focus();
    } else {
      done();
    }
  });
  bar.addEventListener('click', (event) => {
    if (event.target !== menuButton && event.target.closest('.controls button')) {
      setOpen(false);
    }
  });
  bar.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && bar.classList.contains('open')) {
      event.preventDefault();
      setOpen(false);
      done();
    }
  });
  document.addEventListener('pointerdown', (event) => {
    if (!bar.contains(event.target)) {
      setOpen(false);
    }
  });
}
