// What is said about a story, shown above the log: for a story the player
// has just opened, greenhold-check's findings, the very lines its plain
// check prints, errors and warnings marked apart, with the command that
// prints them and the searches it can run beyond; otherwise the lines the
// engine reported while loading (all of them for a story of the player's
// own, only its problems for the built-in one). Then the lookups that
// failed during play. The engine's lines are folded as greenhold-check folds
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

// A finding's line, its severity ("error", "warning", "note": the word the
// line holds after its place) marked, the text itself unchanged.
function findingItem({ severity, text }) {
  const item = document.createElement('li');
  item.className = `finding finding-${severity}`;
  const word = `${severity}: `;
  // 1 when the line holds no such word (it always does).
  const start = text.startsWith(word) ? 0 : text.indexOf(`: ${word}`) + 2;
  if (start === 1) {
    item.textContent = text;
    return item;
  }
  const mark = document.createElement('strong');
  mark.className = 'severity';
  mark.textContent = severity;
  item.append(text.slice(0, start), mark, text.slice(start + severity.length));
  return item;
}

function findingItems(findings) {
  const fragment = document.createDocumentFragment();
  for (const finding of findings) {
    fragment.append(findingItem(finding));
  }
  return fragment;
}

function code(text) {
  const element = document.createElement('code');
  element.textContent = text;
  return element;
}

// Where greenhold-check says more: after its findings, the command that
// printed them and its searches; else the command to run.
function pointerTo(check) {
  if (!check) {
    return [
      'Every finding, with its file and line: ',
      code('greenhold-check --tables FOLDER'),
      ', run on the folder of these six files.',
    ];
  }
  return [
    'These are the lines that ',
    code(check.command),
    check.command.endsWith(' .') ? ' prints, run in the folder of these six files. ' : ' prints. ',
    'Its searches go further than the page: with ',
    code('--solve'),
    ' it finds the shortest solution, with ',
    code('--dead-ends'),
    ' every state from which the story can no longer be won.',
  ];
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
    this.check = null;
    this.ownStory = false;
  }

  // entries: [{ line, progress }] as reported while loading.
  show(entries, ownStory, heading) {
    const lines = entries.filter((entry) => ownStory || !entry.progress).map((entry) => entry.line);
    this.ownStory = ownStory;
    this.loaded = foldLines(lines);
    this.check = null;
    this.during = [];
    this.heading.textContent = heading;
    this.render();
  }

  // greenhold-check's plain check of the story in play ({ findings,
  // summary, command }), in the place of what the engine reported.
  showFindings(check, heading) {
    this.check = check;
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
    const during = listItems(foldLines(this.during));
    if (this.check) {
      this.list.replaceChildren(findingItems(this.check.findings), during);
    } else {
      this.list.replaceChildren(listItems(this.loaded), during);
    }
    this.summary.textContent = this.check ? this.check.summary : '';
    this.summary.hidden = !this.check;
    this.pointer.replaceChildren(...pointerTo(this.check));
    this.pointer.hidden = !this.ownStory;
    this.section.hidden = !this.check && this.list.childElementCount === 0;
  }

  // How many lines the engine refused while loading.
  static refusedCount(entries) {
    return entries.filter((entry) => / line refused$/.test(entry.line)).length;
  }
}
