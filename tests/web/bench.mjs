// The browser page's figures, printed by make bench (figures, not tests):
// the gzipped transfer size of its html, scripts, WebAssembly and style
// sheet; the time from navigation to the first room's text with the command
// line focused, in headless chromium on localhost; and the time from Enter
// to the answer on screen; a first visit over a slow link. Given a second folder (an earlier build of the
// page), its load times are measured beside this one's, loads of the two
// taking turns, and their ratio printed.
// Usage: node tests/web/bench.mjs [SITE_DIR [BASELINE_SITE_DIR]]
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { instrument, readyAt } from './page_figures.mjs';
import { launch, serve, siteDir as defaultSite, walkthrough } from './support.mjs';

const site = process.argv[2] ?? defaultSite;
const baselineSite = process.argv[3];
const LOADS = 15;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const ms = (value) => `${value.toFixed(1)} ms`;

// The author's tools (the story compiler, the checker, their page script and
// styles) are fetched only when a story of one's own is opened, so a visit
// carries the rest alone.
const onDemand = (name) => name.startsWith('author');

function transferSize() {
  const files = readdirSync(site).filter((name) => /\.(html|js|wasm|css)$/.test(name)).sort();
  const total = { visit: 0, onDemand: 0 };
  console.log('web: transfer size, gzip -9, images aside');
  for (const name of readdirSync(join(site, 'img')).sort()) {
    console.log(`  img/${name.padEnd(18)} ${String(readFileSync(join(site, 'img', name)).length).padStart(7)} B (an image, as stored)`);
  }
  for (const name of files) {
    const raw = readFileSync(join(site, name));
    const packed = gzipSync(raw, { level: 9 }).length;
    total[onDemand(name) ? 'onDemand' : 'visit'] += packed;
    const note = onDemand(name) ? ' (when a story of one\'s own is opened)' : '';
    console.log(`  ${name.padEnd(22)} ${String(raw.length).padStart(7)} B -> ${String(packed).padStart(6)} B${note}`);
  }
  console.log(`  a visit: ${(total.visit / 1024).toFixed(1)} KB gzipped (goal: at most 150 KB)`);
  console.log(`  and when a story of one's own is opened: ${(total.onDemand / 1024).toFixed(1)} KB more`);
}

// One first visit and one next visit (from the service worker) of a fresh
// profile; pushes the two times.
async function visitTwice(browser, url, cold, warm) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(instrument);
  for (const times of [cold, warm]) {
    await page.goto(url);
    times.push(await readyAt(page, 20000));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await page.evaluate(() => localStorage.clear());
  }
  await context.close();
}

async function loadTimes(browser, sites) {
  const measured = sites.map(() => ({ cold: [], warm: [] }));
  for (let i = 0; i < LOADS; i += 1) {
    for (const [index, url] of sites.entries()) {
      await visitTwice(browser, url, measured[index].cold, measured[index].warm);
    }
  }
  console.log('web: navigation to the first room\'s text and a focused command line (headless chromium, localhost)');
  for (const [kind, name] of [['cold', 'first visit'], ['warm', 'next visit (service worker)']]) {
    const times = measured[0][kind];
    console.log(`  ${name.padEnd(28)} median ${ms(median(times))}, best ${ms(Math.min(...times))}, worst ${ms(Math.max(...times))} over ${times.length} loads (goal: at most 150 ms)`);
    if (measured.length > 1) {
      const before = measured[1][kind];
      const ratio = median(times) / median(before);
      console.log(`  ${''.padEnd(28)} the earlier build, loads taking turns: median ${ms(median(before))}; this build ${Math.abs(100 * (ratio - 1)).toFixed(1)} % ${ratio >= 1 ? 'slower' : 'faster'} (goal: at most 10 % slower)`);
    }
  }
}

// A first visit over a slow link (400 kbit/s each way, 150 ms of latency),
// as the static server sends the files (uncompressed): the time to a
// playable page and how many of the bytes were the title card's.
async function slowLinkTimes(browser, url, which) {
  const times = [];
  let bytes = { total: 0, card: 0 };
  for (let i = 0; i < 3; i += 1) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(instrument);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 50000, uploadThroughput: 50000,
    });
    const received = { total: 0, card: 0 };
    const urls = new Map();
    cdp.on('Network.responseReceived', (event) => urls.set(event.requestId, event.response.url));
    cdp.on('Network.loadingFinished', (event) => {
      received.total += event.encodedDataLength;
      if (/\/img\/title\./.test(urls.get(event.requestId) ?? '')) {
        received.card += event.encodedDataLength;
      }
    });
    await page.goto(url);
    times.push(await readyAt(page, 60000));
    await page.waitForNetworkIdle({ idleTime: 500, timeout: 60000 }).catch(() => {});
    bytes = received;
    await context.close();
  }
  console.log(`web: a first visit at 400 kbit/s with 150 ms latency, files as the static server sends them${which}`);
  console.log(`  to a playable page          median ${ms(median(times))} over ${times.length} loads; ${(bytes.total / 1024).toFixed(0)} KB received, of which the title card ${(bytes.card / 1024).toFixed(0)} KB`);
}

async function answerTimes(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(instrument);
  await page.goto(url);
  await page.waitForFunction(() => window.greenholdFigures.ready !== null);
  const commands = walkthrough();
  for (const command of commands) {
    await page.keyboard.type(command);
    await page.keyboard.press('Enter');
    await page.waitForFunction((count) => window.greenholdFigures.answers.length >= count, {}, commands.indexOf(command) + 1);
  }
  const answers = await page.evaluate(() => window.greenholdFigures.answers);
  await context.close();
  const inLog = answers.map((answer) => answer.inLog);
  const frame = answers.map((answer) => answer.frame);
  console.log(`web: Enter to the answer, over the ${answers.length} walkthrough commands (one frame is 16.7 ms at 60 Hz)`);
  console.log(`  in the log                   median ${ms(median(inLog))}, worst ${ms(Math.max(...inLog))}`);
  const first = answers.filter((answer) => answer.firstFrame).length;
  console.log(`  to the frame that shows it   median ${ms(median(frame))}, worst ${ms(Math.max(...frame))}`);
  console.log(`  shown in the first frame after Enter: ${first} of ${answers.length} (goal: all)`);
}

transferSize();
const servers = [await serve(site), ...(baselineSite ? [await serve(baselineSite)] : [])];
const chromium = await launch();
try {
  await loadTimes(chromium.browser, servers.map((server) => server.url));
  for (const [index, server] of servers.entries()) {
    await slowLinkTimes(chromium.browser, server.url, index === 0 ? '' : ', the earlier build');
  }
  await answerTimes(chromium.browser, servers[0].url);
} finally {
  await chromium.close();
  await Promise.all(servers.map((server) => server.stop()));
}
