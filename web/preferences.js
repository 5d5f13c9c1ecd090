// The player's settings: the colours (as the system says, dark or light),
// the text size, and whether a move that leaves the story impossible to win
// is warned of. They are kept in the browser's storage beside the games and
// put on the page as attributes of its root before the story is shown; the
// settings dialog changes them.

const KEY = 'greenhold:preferences';
const CHOICES = {
  theme: ['system', 'dark', 'light'],
  textSize: ['small', 'normal', 'large'],
};
const DEFAULTS = { theme: 'system', textSize: 'normal', warnUnwinnable: true };

// What is stored, each setting checked: anything unknown reads as its default.
function readStored() {
  let stored = null;
  try {
    stored = JSON.parse(window.localStorage.getItem(KEY));
  } catch {
    stored = null;
  }
  const settings = { ...DEFAULTS };
  if (stored !== null && typeof stored === 'object') {
    for (const [name, allowed] of Object.entries(CHOICES)) {
      if (allowed.includes(stored[name])) {
        settings[name] = stored[name];
      }
    }
    if (typeof stored.warnUnwinnable === 'boolean') {
      settings.warnUnwinnable = stored.warnUnwinnable;
    }
  }
  return settings;
}

const settings = readStored();

function apply() {
  const root = document.documentElement;
  root.dataset.theme = settings.theme;
  root.dataset.textSize = settings.textSize;
}

// Returns null, or why the browser did not keep the settings.
function store() {
  try {
    window.localStorage.setItem(KEY, JSON.stringify(settings));
    return null;
  } catch {
    return 'the browser did not keep them';
  }
}

export function warnsUnwinnable() {
  return settings.warnUnwinnable;
}

// Shows the settings in the dialog's controls and keeps what the player
// changes there; `told(text)` hears when they could not be kept, and
// `changed()` after every change.
export function wireSettings(form, told, changed) {
  form.elements.theme.value = settings.theme;
  form.elements.textSize.value = settings.textSize;
  form.elements.warnUnwinnable.checked = settings.warnUnwinnable;
  form.addEventListener('change', () => {
    settings.theme = form.elements.theme.value;
    settings.textSize = form.elements.textSize.value;
    settings.warnUnwinnable = form.elements.warnUnwinnable.checked;
    apply();
    const refused = store();
    if (refused) {
      told(`The settings apply to this visit only: ${refused}.`);
    }
    changed();
  });
}

apply();
