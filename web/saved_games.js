// The saved games of a story, beside its autosave: any number, each under
// the name the player gives it, kept in the browser's storage; and saves as
// files, in the engine's save text (the same file greenhold-play writes with
// /save and reads with /restore). The dialog lists them, the story's own
// version's first, then those of its other versions (which the engine may
// take up) and those earlier pages kept, each marked so; a save goes to the
// story's own version. The page does the restoring.
import * as saves from './saves.js';

// As greenhold-play: a save file is read only below 1 MB.
export const SAVE_FILE_LIMIT = 1024 * 1024;

const $ = (id) => document.getElementById(id);

// Wires the dialog. `page` gives: keys() ({ identity, key }: the story's
// identity, and the key of its version, which its saves are kept under),
// saveText() (the game now), restoreText(text, source) -> null (restored,
// and said so) or the reason it was refused, fileName() (the name a save
// file is offered under), setStatus(text), and dialogClosed().
export class SavedGames {
  constructor(page) {
    this.page = page;
    this.dialog = $('saved-games');
    this.list = $('saved-games-list');
    this.nameInput = $('save-name');
    this.fileInput = $('save-file-input');
    $('save-named').addEventListener('click', () => this.saveNamed());
    $('save-name-form').addEventListener('submit', (event) => {
      event.preventDefault();
      this.saveNamed();
    });
    $('save-to-file').addEventListener('click', () => this.saveToFile());
    $('restore-from-file').addEventListener('click', () => this.fileInput.click());
    this.fileInput.addEventListener('change', () => {
      const [file] = this.fileInput.files ?? [];
      if (file) {
        this.restoreFromFile(file).finally(() => {
          this.fileInput.value = '';
        });
      }
    });
    $('saved-games-close').addEventListener('click', () => this.close());
    // Closed at once, Escape included, so that the command line has the
    // focus before the next key.
    this.dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.close();
    });
  }

  open() {
    this.render();
    this.nameInput.value = '';
    this.dialog.showModal();
    this.nameInput.focus();
  }

  close() {
    this.dialog.close();
    this.page.dialogClosed();
  }

  // Says what happened in the dialog, and on the page once it is closed.
  tell(text) {
    $('saved-games-status').textContent = text;
    this.page.setStatus(text);
  }

  // The named saves listed: [{ story (the key they are kept under), kept
  // (null for the story's own version, else how the entry says where it
  // is from), games }].
  lists() {
    const { identity, key } = this.page.keys();
    const others = saves.otherVersionNamedSaves(identity, key).map(({ story, earlier, games }) => ({
      story,
      kept: earlier ? 'kept by an earlier page' : 'another version',
      games,
    }));
    return [{ story: key, kept: null, games: saves.readNamedSaves(key) }, ...others];
  }

  render() {
    const items = this.lists().flatMap(({ story, kept, games }) => games.map((game) => this.item(story, kept, game)));
    this.list.replaceChildren(...items);
    $('saved-games-empty').hidden = items.length > 0;
  }

  item(story, kept, game) {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.className = 'save-name';
    name.textContent = game.name;
    const when = document.createElement('time');
    when.dateTime = new Date(game.savedAt).toISOString();
    when.textContent = new Date(game.savedAt).toLocaleString();
    const what = kept ? `${game.name}, ${kept}` : game.name;
    const restore = document.createElement('button');
    restore.type = 'button';
    restore.textContent = 'Restore';
    restore.setAttribute('aria-label', `Restore ${what}`);
    restore.addEventListener('click', () => this.restoreNamed(story, game.name));
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Delete';
    remove.setAttribute('aria-label', `Delete ${what}`);
    remove.addEventListener('click', () => this.removeNamed(story, game.name));
    item.append(name, ' ');
    if (kept) {
      const from = document.createElement('span');
      from.className = 'save-kept';
      from.textContent = `(${kept})`;
      item.append(from, ' ');
    }
    item.append(when, ' ', restore, ' ', remove);
    return item;
  }

  saveNamed() {
    const name = this.nameInput.value.trim();
    if (name === '') {
      this.tell('Give the saved game a name first.');
      this.nameInput.focus();
      return;
    }
    const refused = saves.writeNamedSave(this.page.keys().key, name, this.page.saveText(), Date.now());
    this.tell(refused ? `The game could not be saved: ${refused}.` : `Saved as ${name}.`);
    this.nameInput.value = '';
    this.render();
  }

  restoreNamed(story, name) {
    const game = saves.readNamedSaves(story).find((entry) => entry.name === name);
    if (!game) {
      this.tell(`There is no saved game named ${name} any more.`);
      this.render();
      return;
    }
    this.restore(game.text, name);
  }

  removeNamed(story, name) {
    saves.removeNamedSave(story, name);
    this.tell(`Deleted the saved game ${name}.`);
    this.render();
    this.nameInput.focus();
  }

  restore(text, what) {
    const refused = this.page.restoreText(text, what);
    if (refused) {
      this.tell(`${what} cannot be restored: ${refused}. Nothing has changed.`);
      return;
    }
    this.close();
  }

  saveToFile() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([this.page.saveText()], { type: 'text/plain;charset=utf-8' }));
    link.download = this.page.fileName();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    this.tell(`The saved game is downloading as ${link.download}.`);
  }

  async restoreFromFile(file) {
    if (file.size >= SAVE_FILE_LIMIT) {
      this.tell(`${file.name} cannot be restored: it is larger than the limit of 1 MB. Nothing has changed.`);
      return;
    }
    let text;
    try {
      text = await file.text();
    } catch (error) {
      this.tell(`${file.name} cannot be read: ${error.message}. Nothing has changed.`);
      return;
    }
    this.restore(text, file.name);
  }
}
