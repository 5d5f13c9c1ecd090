// The map of a story of the player's own, in a dialog: its rooms in columns
// by how many moves each is from the start along the map's exits, each exit
// an arrow labelled with the rule's words and conditions, drawn as SVG with
// DOM calls (a text of the story is only ever a text node); the same rooms
// and exits as a list, which screen readers read; and the map in Graphviz's
// DOT, as greenhold-check --map dot prints it, to download. The map's data
// is greenhold-check's own (story_check.cpp).

const SVG = 'http://www.w3.org/2000/svg';

// The drawing's measures, in pixels: the room names' and the labels' text
// (monospace, style.css) and the spaces between rooms.
const NAME_CHAR = 8.5;
const LABEL_CHAR = 7.3;
const LABEL_LINE = 14;
const BEND = 24; // how far apart the curves of exits between the same rooms pass
const BOX_HEIGHT = 34;
const ROW = 88;
const MARGIN = 24;
const GAP_LEAST = 90;
const GAP_MOST = 340;
const LABEL_MOST = 40; // characters of a label line drawn; the list has them whole

// The nodes of the map: one per room name (the first room of a name, as
// every lookup finds it), one per name an exit gives that no room has, and
// "any room" when an exit leads from wherever the player is.
function mapNodes(map) {
  const nodes = new Map();
  for (const room of map.rooms) {
    if (!nodes.has(room.name)) {
      nodes.set(room.name, { name: room.name, room, exits: [] });
    }
  }
  for (const exit of map.exits) {
    for (const name of [...exit.from, exit.to]) {
      if (!nodes.has(name)) {
        nodes.set(name, { name, room: null, exits: [] });
      }
    }
  }
  const anyRoom = map.exits.some((exit) => exit.from.length === 0) ? { name: 'any room', any: true, exits: [] } : null;
  for (const exit of map.exits) {
    (exit.from.length === 0 ? anyRoom : nodes.get(exit.from[0])).exits.push(exit);
  }
  return { nodes, anyRoom };
}

// Each node's column: its distance in moves from the start (breadth first;
// an exit from any room leads from every room), the nodes the start never
// reaches in a column after the others; and its row, in the order found.
function placeInColumns(map, { nodes, anyRoom }) {
  const start = nodes.get(map.rooms[0].name);
  start.column = 0;
  const found = [start];
  for (let next = 0; next < found.length; next += 1) {
    const node = found[next];
    for (const exit of [...node.exits, ...(anyRoom?.exits ?? [])]) {
      const to = nodes.get(exit.to);
      if (to.column === undefined) {
        to.column = node.column + 1;
        found.push(to);
      }
    }
  }
  const unreached = Math.max(...found.map((node) => node.column)) + 1;
  const columns = [];
  const place = (node, column) => {
    node.column = column;
    columns[column] ??= [];
    node.row = columns[column].length;
    columns[column].push(node);
  };
  found.forEach((node) => place(node, node.column));
  if (anyRoom) {
    place(anyRoom, 0);
  }
  [...nodes.values()].filter((node) => !found.includes(node)).forEach((node) => place(node, unreached));
  return columns.filter(Boolean);
}

function clipped(text) {
  return text.length > LABEL_MOST ? `${text.slice(0, LABEL_MOST - 1)}…` : text;
}

function labelLines(exit) {
  return exit.conditions ? [exit.words, `if ${exit.conditions}`] : [exit.words];
}

function labelWidth(exit) {
  return Math.max(...labelLines(exit).map((line) => clipped(line).length)) * LABEL_CHAR;
}

// Where every node is drawn: { nodes (with x, y, width), width, height }.
function mapLayout(map) {
  const graph = mapNodes(map);
  const columns = placeInColumns(map, graph);
  let x = MARGIN;
  columns.forEach((column, index) => {
    const width = Math.max(60, ...column.map((node) => node.name.length * NAME_CHAR + 24));
    column.forEach((node) => Object.assign(node, { x, y: MARGIN + node.row * ROW, width }));
    const crossing = column.flatMap((node) => node.exits).filter((exit) => graph.nodes.get(exit.to).column === index + 1);
    const gap = Math.min(GAP_MOST, Math.max(GAP_LEAST, ...crossing.map((exit) => labelWidth(exit) + 40)));
    x += width + gap;
  });
  const drawn = columns.flat();
  const right = Math.max(...drawn.map((node) => node.x + node.width));
  const rows = Math.max(...columns.map((column) => column.length));
  return {
    graph,
    nodes: drawn,
    width: right + GAP_MOST,
    height: MARGIN * 2 + (rows - 1) * ROW + BOX_HEIGHT + 40,
  };
}

function element(name, attributes = {}, text = null) {
  const made = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, String(value));
  }
  if (text !== null) {
    made.textContent = text;
  }
  return made;
}

function roomClass(node) {
  if (node.any) {
    return 'map-room map-any';
  }
  if (!node.room) {
    return 'map-room map-missing';
  }
  const { first, goal, entered } = node.room;
  return ['map-room', first && 'map-start', goal && 'map-goal', !first && !entered && 'map-unentered']
    .filter(Boolean).join(' ');
}

function roomTitle(node) {
  if (node.any) {
    return 'any room: the exits from it lead from wherever the player is';
  }
  return node.room ? `${node.name}, ${node.room.place}` : `${node.name}: no room of this name`;
}

function drawRoom(node) {
  const group = element('g', { class: roomClass(node) });
  group.append(element('title', {}, roomTitle(node)));
  const box = { x: node.x, y: node.y, width: node.width, height: BOX_HEIGHT };
  if (node.any) {
    group.append(element('ellipse', { cx: node.x + node.width / 2, cy: node.y + BOX_HEIGHT / 2, rx: node.width / 2, ry: BOX_HEIGHT / 2 }));
  } else {
    group.append(element('rect', { ...box, rx: 3 }));
    if (node.room?.goal) {
      group.append(element('rect', { x: box.x + 4, y: box.y + 4, width: box.width - 8, height: box.height - 8, rx: 2 }));
    }
  }
  group.append(element('text', { x: node.x + node.width / 2, y: node.y + BOX_HEIGHT / 2, class: 'map-name' }, node.name));
  return group;
}

const middle = (node) => node.y + BOX_HEIGHT / 2;

// The curve of an exit: from the side of its room that faces the room it
// leads to, bent by `bend` pixels (exits between the same rooms apart):
// { path, at(t) } with at(t) the curve's point at t from 0 to 1.
function exitCurve(from, to, bend) {
  if (from === to) {
    const x = from.x + from.width;
    const y = middle(from);
    const reach = x + 50 + bend;
    return {
      path: `M ${x} ${y - 8} C ${reach} ${y - 40} ${reach} ${y + 40} ${x} ${y + 8}`,
      at: (t) => [x + (reach - x) * 0.75 * (1 - Math.abs(2 * t - 1)) + 4, y + (t - 0.5) * 30],
    };
  }
  const sameColumn = from.column === to.column;
  const forward = to.column > from.column;
  const start = [forward || sameColumn ? from.x + from.width : from.x, middle(from)];
  const end = [forward ? to.x : to.x + to.width, middle(to)];
  let control;
  if (sameColumn) {
    control = [Math.max(start[0], end[0]) + 60 + Math.abs(bend) * 2, (start[1] + end[1]) / 2];
  } else {
    const [dx, dy] = [end[0] - start[0], end[1] - start[1]];
    const length = Math.hypot(dx, dy) || 1;
    control = [(start[0] + end[0]) / 2 - (dy / length) * bend * 2, (start[1] + end[1]) / 2 + (dx / length) * bend * 2];
  }
  return {
    path: `M ${start.join(' ')} Q ${control.join(' ')} ${end.join(' ')}`,
    at: (t) => [0, 1].map((axis) => (1 - t) ** 2 * start[axis] + 2 * (1 - t) * t * control[axis] + t ** 2 * end[axis]),
  };
}

// Where along its curve a label is tried, the middle first.
const LABEL_PLACES = [0.5, 0.4, 0.6, 0.3, 0.7, 0.22, 0.78];

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The label's box at the first place along the curve where it covers no
// room and no label placed before it (else at the middle).
function placeLabel(curve, lines, taken) {
  const width = Math.max(...lines.map((line) => line.length)) * LABEL_CHAR + 6;
  const height = lines.length * LABEL_LINE + 2;
  const boxAt = (t) => {
    const [x, y] = curve.at(t);
    return { x: x - width / 2, y: y - height / 2, width, height };
  };
  const box = LABEL_PLACES.map(boxAt).find((candidate) => !taken.some((other) => overlaps(candidate, other))) ?? boxAt(0.5);
  taken.push(box);
  return box;
}

function drawExit(exit, curve, taken) {
  const group = element('g', { class: 'map-exit' });
  group.append(element('title', {}, `${exitSentence(exit)} (${exit.place})`));
  group.append(element('path', { d: curve.path, 'marker-end': 'url(#map-arrow)' }));
  // The label on a ground of its own.
  const lines = labelLines(exit).map(clipped);
  const box = placeLabel(curve, lines, taken);
  group.append(element('rect', { ...box, class: 'map-label-ground' }));
  const label = element('text', { class: 'map-label' });
  lines.forEach((line, index) => {
    label.append(element('tspan', { x: box.x + box.width / 2, y: box.y + 1 + (index + 0.5) * LABEL_LINE }, line));
  });
  group.append(label);
  return group;
}

function arrowMarker() {
  const marker = element('marker', {
    id: 'map-arrow', viewBox: '0 0 10 10', refX: 9, refY: 5, markerWidth: 8, markerHeight: 8, orient: 'auto',
  });
  marker.append(element('path', { d: 'M 0 0 L 10 5 L 0 10 z', class: 'map-arrowhead' }));
  const defs = element('defs');
  defs.append(marker);
  return defs;
}

// The drawing: an SVG element, every text in it set as text.
function drawMap(map) {
  const layout = mapLayout(map);
  const svg = element('svg', {
    width: layout.width, height: layout.height, viewBox: `0 0 ${layout.width} ${layout.height}`, class: 'map-svg',
    role: 'img', 'aria-label': `Drawing of the map: ${countText(map)}; the list below names each room and exit`,
  });
  svg.append(arrowMarker());
  const exits = element('g');
  const rooms = element('g');
  // Exits between the same two rooms are bent apart, those of one
  // direction to one side and of the other to the other. No label covers a
  // room, nor, where it can be helped, another label.
  const between = new Map();
  const nodeIndex = new Map(layout.nodes.map((node, index) => [node, index]));
  const taken = layout.nodes.map((node) => ({ x: node.x, y: node.y, width: node.width, height: BOX_HEIGHT }));
  for (const node of layout.nodes) {
    for (const exit of node.exits) {
      const to = layout.graph.nodes.get(exit.to);
      const [a, b] = [nodeIndex.get(node), nodeIndex.get(to)];
      const pair = `${Math.min(a, b)} ${Math.max(a, b)}`;
      const count = between.get(pair) ?? 0;
      between.set(pair, count + 1);
      const side = a <= b ? 1 : -1;
      const curve = exitCurve(node, to, side * (count + (a === b ? 0 : 1)) * BEND);
      exits.append(drawExit(exit, curve, taken));
    }
    rooms.append(drawRoom(node));
  }
  svg.append(exits, rooms);
  return svg;
}

function countText(map) {
  const names = new Set(map.rooms.map((room) => room.name)).size;
  return `${names} ${names === 1 ? 'room' : 'rooms'} and ${map.exits.length} ${map.exits.length === 1 ? 'exit' : 'exits'}`;
}

function exitSentence(exit) {
  return `${exit.words} leads to ${exit.to}${exit.conditions ? `, if ${exit.conditions}` : ''}`;
}

function listItem(text, children = null) {
  const item = document.createElement('li');
  item.textContent = text;
  if (children) {
    const list = document.createElement('ul');
    list.append(...children);
    item.append(list);
  }
  return item;
}

function roomNotes(room) {
  return [room.first && 'the start', room.goal && 'the goal', !room.first && !room.entered && 'no rule leads here']
    .filter(Boolean);
}

function exitItems(exits) {
  return exits.length === 0
    ? [listItem('no exit leads out')]
    : exits.map((exit) => listItem(`${exitSentence(exit)} (${exit.place})`));
}

// The map as a list: every room with what is known of it and its exits,
// then the exits from any room.
function mapListItems(map) {
  const { nodes, anyRoom } = mapNodes(map);
  const items = [...nodes.values()].map((node) => {
    const notes = node.room ? [...roomNotes(node.room), node.room.place] : ['no room has this name'];
    return listItem(`${node.name} (${notes.join('; ')})`, exitItems(node.exits));
  });
  if (anyRoom) {
    items.push(listItem('From any room', exitItems(anyRoom.exits)));
  }
  return items;
}

function mapSummary(map) {
  return `${countText(map)}, each room in a column by how many moves it is from the start. ` +
    'The start is drawn bold, the goal with a double border, a room no rule leads to dashed.';
}

function html(name, attributes = {}, text = null) {
  const made = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, value);
  }
  if (text !== null) {
    made.textContent = text;
  }
  return made;
}

// The dialog, made once: its heading, what the drawing shows, the drawing
// (a region that scrolls, reached with the keyboard), the list, and its
// buttons.
function mapDialog() {
  const dialog = html('dialog', {
    id: 'map-dialog', class: 'confirm map-dialog', 'aria-labelledby': 'map-heading', 'aria-describedby': 'map-summary',
  });
  const buttons = html('div', { class: 'confirm-buttons' });
  buttons.append(
    html('button', { type: 'button', id: 'map-download' }, 'Download the map as DOT'),
    html('button', { type: 'button', id: 'map-close' }, 'Close'),
  );
  dialog.append(
    html('h2', { id: 'map-heading' }, 'Map of your story'),
    html('p', { id: 'map-summary', class: 'map-summary' }),
    html('div', { id: 'map-drawing', class: 'map-drawing', role: 'region', 'aria-label': 'Drawing of the map', tabindex: '0' }),
    html('h3', { id: 'map-list-heading', class: 'map-list-heading' }, 'Rooms and their exits'),
    html('ul', { id: 'map-list', class: 'map-list', 'aria-labelledby': 'map-list-heading' }),
    buttons,
  );
  document.body.append(dialog);
  return dialog;
}

// The dialog: shows a map ({ rooms, exits, dot }) and offers its DOT.
// `closed` is called once it has closed.
export class MapView {
  constructor(closed) {
    this.dialog = mapDialog();
    this.dot = '';
    const close = () => {
      this.dialog.close();
      closed();
    };
    this.part('map-download').addEventListener('click', () => this.downloadDot());
    this.part('map-close').addEventListener('click', close);
    this.dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close();
    });
  }

  part(id) {
    return this.dialog.querySelector(`#${id}`);
  }

  show(map) {
    this.part('map-summary').textContent = mapSummary(map);
    this.part('map-drawing').replaceChildren(drawMap(map));
    this.part('map-list').replaceChildren(...mapListItems(map));
    this.dot = map.dot;
    this.dialog.showModal();
    this.part('map-drawing').focus({ preventScroll: true });
  }

  downloadDot() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([this.dot], { type: 'text/vnd.graphviz' }));
    link.download = 'story-map.dot';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }
}
