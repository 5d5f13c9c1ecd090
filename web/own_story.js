// The files of a story the player opens: one story source (a .story file,
// which the page compiles), or exactly one file of each of the six table
// names (letter case aside), each smaller than the limit the native
// tools keep, read as bytes. Anything else is refused with what is wrong,
// before a byte is read.

// As the native tools: a table file is read only below 16 MB.
export const TABLE_FILE_LIMIT = 16 * 1024 * 1024;

function megabytes(bytes) {
  return `${Math.floor(bytes / (1024 * 1024))} MB`;
}

// What a story source's file name ends with.
export const SOURCE_FILE_ENDING = '.story';

// { files } in table order, { source }: one story source, or { refused }: a
// sentence saying what is wrong.
export function chooseTableFiles(files, tableFileNames) {
  const sources = [...files].filter((file) => file.name.toLowerCase().endsWith(SOURCE_FILE_ENDING));
  if (sources.length > 0) {
    if (files.length > 1) {
      return { refused: `A story source is opened on its own, without other files: open ${sources[0].name} alone` };
    }
    if (sources[0].size >= TABLE_FILE_LIMIT) {
      return { refused: `${sources[0].name} is ${megabytes(sources[0].size)}, and a story source must be smaller than ${megabytes(TABLE_FILE_LIMIT)}` };
    }
    return { source: sources[0] };
  }
  const byName = new Map();
  for (const file of files) {
    const name = file.name.toLowerCase();
    if (!tableFileNames.includes(name)) {
      continue;
    }
    const same = byName.get(name);
    if (same) {
      return { refused: `Two files are named ${name}: ${same.name} and ${file.name}; open only one of them` };
    }
    byName.set(name, file);
  }
  const missing = tableFileNames.filter((name) => !byName.has(name));
  if (missing.length > 0) {
    return { refused: `A story is six table files; missing: ${missing.join(', ')}` };
  }
  const large = tableFileNames.map((name) => byName.get(name)).find((file) => file.size >= TABLE_FILE_LIMIT);
  if (large) {
    return { refused: `${large.name} is ${megabytes(large.size)}, and a table file must be smaller than ${megabytes(TABLE_FILE_LIMIT)}` };
  }
  return { files: tableFileNames.map((name) => byName.get(name)) };
}

export function readTableFiles(files) {
  return Promise.all(files.map(async (file) => new Uint8Array(await file.arrayBuffer())));
}
