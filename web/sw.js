// The service worker of Greenhold's page: keeps every file of the page in a
// cache, so that the page plays offline once it has been opened, and
// answers from that cache first. The build writes in its version and the
// SHA-256 digest of every file; an install takes only files that match them
// (a build half uploaded, or cut short, is refused whole, and the one before
// goes on serving). After each visit, once the page is playable, the worker
// asks the server for its files again, in the background: a new sw.js is a
// new build, installed as above; the same sw.js with other files is a folder
// edited where it is served, whose files are then kept as they are served.
// Either way the page is told, and says so.
const VERSION = '@CACHE_VERSION@';
const DIGESTS = {
  @CACHED_DIGESTS@
};
const FILES = Object.keys(DIGESTS);
const PREFIX = `greenhold ${self.registration.scope} `;
const BUILD_CACHE = `${PREFIX}${VERSION}`;
// Which cache is in use, and the digests of its files and of this worker.
const CURRENT = `${PREFIX}current`;
const CURRENT_KEY = './current-files.json';
const SETTLE_MS = 1000;
const TELL_AGAIN_MS = 2000;
// The look at the server after a visit waits until the page says it is
// playable, or this long at most, so that its fetches and digests do not
// slow the page's load.
const CHECK_WAIT_MS = 3000;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function digestOf(bytes) {
  return hex(await crypto.subtle.digest('SHA-256', bytes));
}

// Fetches a file from the server itself, never from the HTTP cache unchecked.
async function fetchFresh(file, mode) {
  const response = await fetch(new Request(file, { cache: mode }));
  if (!response.ok) {
    throw new Error(`${file}: the server answered ${response.status}`);
  }
  const bytes = await response.arrayBuffer();
  return { file, bytes, headers: response.headers, digest: await digestOf(bytes) };
}

function stored({ bytes, headers }) {
  const kept = new Headers();
  for (const name of ['content-type', 'last-modified']) {
    if (headers.get(name)) {
      kept.set(name, headers.get(name));
    }
  }
  return new Response(bytes, { headers: kept });
}

async function fill(name, fetched) {
  const cache = await caches.open(name);
  await Promise.all(fetched.map((entry) => cache.put(entry.file, stored(entry))));
}

async function setCurrent(current) {
  const cache = await caches.open(CURRENT);
  await cache.put(CURRENT_KEY, new Response(JSON.stringify(current), { headers: { 'content-type': 'application/json' } }));
}

let current = null;
async function readCurrent() {
  if (current === null) {
    const response = await (await caches.open(CURRENT)).match(CURRENT_KEY);
    const kept = response ? await response.json() : null;
    current = kept && kept.version === VERSION ? kept : { version: VERSION, cache: BUILD_CACHE, digests: DIGESTS, worker: null };
  }
  return current;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const fetched = await Promise.all(FILES.map((file) => fetchFresh(file, 'reload')));
      const wrong = fetched.filter((entry) => entry.digest !== DIGESTS[entry.file]).map((entry) => entry.file);
      if (wrong.length > 0) {
        throw new Error(`not this build's files: ${wrong.join(', ')}`);
      }
      await fill(BUILD_CACHE, fetched);
      const worker = await fetchFresh('./sw.js', 'reload');
      await setCurrent({ version: VERSION, cache: BUILD_CACHE, digests: DIGESTS, worker: worker.digest });
      await self.skipWaiting();
    })(),
  );
});

async function keepOnly(name) {
  const names = await caches.keys();
  await Promise.all(
    names.filter((other) => other.startsWith(PREFIX) && other !== name && other !== CURRENT).map((other) => caches.delete(other)),
  );
}

// Tells the open pages that a newer version has been taken in; again a
// moment later, for a page that was still loading the first time.
async function tellPages(reason) {
  for (const delay of [0, TELL_AGAIN_MS]) {
    await new Promise((resolve) => setTimeout(resolve, delay));
    const pages = await self.clients.matchAll({ type: 'window' });
    pages.forEach((page) => page.postMessage({ greenhold: 'updated', reason }));
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      current = null;
      const { cache } = await readCurrent();
      const replaced = (await caches.keys()).some((name) => name.startsWith(PREFIX) && name !== cache && name !== CURRENT);
      await keepOnly(cache);
      await self.clients.claim();
      if (replaced) {
        await tellPages('installed');
      }
    })(),
  );
});

// Compares the server's files with the ones in use, after a visit.
async function checkServer() {
  const inUse = await readCurrent();
  const worker = await fetchFresh('./sw.js', 'no-cache');
  if (inUse.worker !== null && worker.digest !== inUse.worker) {
    await self.registration.update();
    return;
  }
  const fetched = await Promise.all(FILES.map((file) => fetchFresh(file, 'no-cache')));
  const same = (entries) => entries.every((entry) => entry.digest === inUse.digests[entry.file]);
  if (same(fetched)) {
    return;
  }
  // Files still being uploaded change between two looks: take them at a
  // later visit.
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const again = await Promise.all(FILES.map((file) => fetchFresh(file, 'no-cache')));
  if (again.some((entry, index) => entry.digest !== fetched[index].digest)) {
    return;
  }
  const digests = Object.fromEntries(fetched.map((entry) => [entry.file, entry.digest]));
  const name = `${PREFIX}${VERSION} as served ${(await digestOf(new TextEncoder().encode(JSON.stringify(digests)))).slice(0, 16)}`;
  await fill(name, fetched);
  current = { version: VERSION, cache: name, digests, worker: worker.digest };
  await setCurrent(current);
  await keepOnly(name);
  await tellPages('edited');
}

// Visits whose look at the server waits for their page: called as a page
// says it is playable.
const waitingForPages = new Set();

function pageShownOrLater() {
  return new Promise((resolve) => {
    const go = () => {
      clearTimeout(timer);
      waitingForPages.delete(go);
      resolve();
    };
    const timer = setTimeout(go, CHECK_WAIT_MS);
    waitingForPages.add(go);
  });
}

self.addEventListener('message', (event) => {
  if (event.data?.greenhold === 'shown') {
    [...waitingForPages].forEach((go) => go());
  }
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') {
    return;
  }
  event.respondWith(
    readCurrent()
      .then((inUse) => caches.open(inUse.cache))
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)),
  );
  if (request.mode === 'navigate') {
    event.waitUntil(pageShownOrLater().then(checkServer).catch(() => {}));
  }
});
