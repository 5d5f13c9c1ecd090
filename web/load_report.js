// What is said about a story, shown above the log: for a story the player
// has just opened, greenhold-check's findings (made by author_page.js);
// otherwise the lines the engine reported while loading (all of them for a
// story of the player's own, only its problems for the built-in one). Then
// the lookups that failed during play. The engine's lines are folded as greenhold-check folds
// its findings: after three of one message in one table the rest are
// counted ("... and 12 more like it, up to line 40"), and after 500 lines of
// one table the rest are only counted. A line never turns into markup.

const REPEATS_SHOWN = 3;
const SHOWN_PER_TABLE = 500;
const LOCATED = /^([a-z_]+\.txt):(\d+): (.*)$/;

function withCommas(count) {
  return count.toLocaleString('en-US');
}

// A count of lines folded away, from the first line number to the last.
function counted(folded, file, line) {
  const count = folded ?? { file, count: 0, first: line, last: line };
  count.count += 1;
  count.last = Math.max(count.last, line);
  return count;
}

// The lines to show, folded.
export function foldLines(lines) {
  const shown = []; // { text, folded: the count of its repeats folded after it }
  const repeats = new Map(); // file and message -> { seen, entry }
  const overflow = new Map(); // file -> count
  const perTable = new Map(); // file -> lines shown
  for (const line of lines) {
    const located = LOCATED.exec(line);
    if (!located) {
      shown.push({ text: line });
      continue;
    }
    const [, file, number, message] = located;
    const lineNumber = Number(number);
    const inTable = perTable.get(file) ?? 0;
    if (inTable >= SHOWN_PER_TABLE) {
      overflow.set(file, counted(overflow.get(file), file, lineNumber));
      continue;
    }
    const key = `${file}\n${message}`;
    const repeat = repeats.get(key) ?? { seen: 0, entry: null };
    repeats.set(key, repeat);
    repeat.seen += 1;
    if (repeat.seen > REPEATS_SHOWN) {
      repeat.entry.folded = counted(repeat.entry.folded, file, lineNumber);
      continue;
    }
    perTable.set(file, inTable + 1);
    repeat.entry = { text: line };
    shown.push(repeat.entry);
  }
  const result = [];
  for (const { text, folded } of shown) {
    result.push(text);
    if (folded) {
      result.push(`${folded.file}:${folded.first}: ... and ${withCommas(folded.count)} more like it, up to line ${folded.last}`);
    }
  }
  for (const { file, count, first, last } of overflow.values()) {
    result.push(`${file}: ... and ${withCommas(count)} more lines not shown, from line ${first} up to line ${last}`);
  }
  return result;
}

function listItems(texts) {
  const fragment = document.createDocumentFragment();
  for (const text of texts) {
    const item = document.createElement('li');
    item.textContent = text;
    fragment.append(item);
  }
  return fragment;
}

// The diagnostics section of the page.
export class LoadReport {
  constructor({ section, heading, list, summary, pointer }) {
    this.section = section;
    this.heading = heading;
    this.list = list;
    this.summary = summary;
    this.pointer = pointer;
    this.during = [];
    this.loaded = [];
    this.findings = null;
    this.ownStory = false;
    // What the pointer says without findings: the page's own words.
    this.pointerText = [...pointer.childNodes].map((node) => node.cloneNode(true));
  }

  // entries: [{ line, progress }] as reported while loading.
  show(entries, ownStory, heading) {
    const lines = entries.filter((entry) => ownStory || !entry.progress).map((entry) => entry.line);
    this.ownStory = ownStory;
    this.loaded = foldLines(lines);
    this.findings = null;
    this.during = [];
    this.heading.textContent = heading;
    this.render();
  }

  // greenhold-check's findings of the story in play, in the place of what
  // the engine reported: { items() and pointer(), which make their nodes
  // anew at each call, and summary, a text }.
  showFindings(findings, heading) {
    this.findings = findings;
    this.heading.textContent = heading;
    this.render();
  }

  // A lookup that failed during play: shown for a story of the player's own.
  reportDuringPlay(line) {
    if (!this.ownStory) {
      return false;
    }
    this.during.push(`while playing: ${line}`);
    this.render();
    return true;
  }

  render() {
    const { findings } = this;
    const during = listItems(foldLines(this.during));
    this.list.replaceChildren(findings ? findings.items() : listItems(this.loaded), during);
    this.summary.textContent = findings ? findings.summary : '';
    this.summary.hidden = !findings;
    this.pointer.replaceChildren(...(findings ? findings.pointer() : this.pointerText.map((node) => node.cloneNode(true))));
    this.pointer.hidden = !this.ownStory;
    this.section.hidden = !findings && this.list.childElementCount === 0;
  }

  // How many lines the engine refused while loading.
  static refusedCount(entries) {
    return entries.filter((entry) => / line refused$/.test(entry.line)).length;
  }
}
