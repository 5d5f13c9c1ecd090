// The page's views for an author, loaded only with a story of the player's
// own (page.js imports this module when one is opened or mapped), with the
// author tools' module (authoring.js), the map (story_map.js) and their
// style sheet (author.css): compiling a source, greenhold-check's findings
// in the load report, the very lines its plain check prints with errors and
// warnings marked apart and the command that prints them, and the map's
// dialog. Every text of a story goes into the page as text.
import { authorTools } from './authoring.js';
import { MapView } from './story_map.js';

// The style sheet, linked once; the views wait for it, so that nothing is
// shown unstyled.
let styled = null;
function styleSheet() {
  styled ??= new Promise((resolve, reject) => {
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = 'author.css';
    link.addEventListener('load', resolve);
    link.addEventListener('error', () => {
      link.remove();
      styled = null;
      reject(new Error('author.css could not be loaded'));
    });
    document.head.append(link);
  });
  return styled;
}

// A story source compiled: { tables } or { errors } (authoring.js).
export async function compileSource(name, bytes) {
  return (await authorTools()).compileSource(name, bytes);
}

// A finding's line, its severity ("error", "warning", "note": the word the
// line holds after its place) marked, the text itself unchanged.
function findingItem({ severity, text }) {
  const item = document.createElement('li');
  item.className = `finding finding-${severity}`;
  const word = `${severity}: `;
  // 1 when the line does not hold the word: it is then shown unmarked.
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

// Where greenhold-check says more: the command that printed these lines,
// and its searches.
function pointerTo(command) {
  return [
    'These are the lines that ',
    code(command),
    command.endsWith(' .') ? ' prints, run in the folder of these six files. ' : ' prints. ',
    'Its searches go further than the page: with ',
    code('--solve'),
    ' it finds the shortest solution, with ',
    code('--dead-ends'),
    ' every state from which the story can no longer be won.',
  ];
}

// greenhold-check's plain check of `tables` (those a source was compiled to
// name its lines), as the load report shows it (load_report.js).
export async function findingsOf(tables) {
  const [tools] = await Promise.all([authorTools(), styleSheet()]);
  const check = tools.check(tables);
  return {
    items: () => findingItems(check.findings),
    summary: check.summary,
    pointer: () => pointerTo(check.command),
  };
}

let mapView = null;

// Shows the map of `tables`; `closed` is called when its dialog closes.
// Returns false when the tables make no game, so have no map.
export async function showMap(tables, closed) {
  const [tools] = await Promise.all([authorTools(), styleSheet()]);
  const map = tools.map(tables);
  if (!map.made) {
    return false;
  }
  mapView ??= new MapView(closed);
  mapView.show(map);
  return true;
}
