// What the page's figures are measured with, in make bench (figures, not
// tests): a probe set in the page before its own scripts run.

// Set in the page before its own scripts run: the moment, after navigation
// began, at which the first room's text is shown and the command line has
// the focus; and for each Enter, when its answer reached the log and when
// the next frame began.
export function instrument() {
  window.greenholdFigures = { ready: null, answers: [] };
  const figures = window.greenholdFigures;
  const check = () => {
    if (figures.ready === null && document.querySelector('#log p') && document.activeElement?.id === 'command') {
      figures.ready = performance.now();
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true });
  document.addEventListener('focusin', check);
  // The frame after Enter and the frame after the answer are one frame when
  // their animation-frame callbacks get the same frame time.
  let pressed = null;
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      pressed = { at: event.timeStamp, frame: null };
      const waiting = pressed;
      requestAnimationFrame((time) => {
        waiting.frame = time;
      });
    }
  }, true);
  new MutationObserver(() => {
    if (pressed === null) {
      return;
    }
    const key = pressed;
    const answer = { inLog: performance.now() - key.at };
    pressed = null;
    requestAnimationFrame((time) => {
      answer.frame = performance.now() - key.at;
      answer.firstFrame = time === key.frame;
      figures.answers.push(answer);
    });
  }).observe(document, { subtree: true, childList: true });
}

// The probe's moment of a focused prompt, once the page has reached it.
export async function readyAt(page, timeout) {
  await page.waitForFunction(() => window.greenholdFigures.ready !== null, { timeout });
  return page.evaluate(() => window.greenholdFigures.ready);
}
