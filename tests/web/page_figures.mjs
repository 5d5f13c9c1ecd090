// What the page's figures are measured with, in make bench (figures, not
// tests): a probe set in the page before its own scripts run.

// Set in the page before its own scripts run: the moment, after navigation
// began, at which the first room's text is shown and the command line has
// the focus; and for each Enter, when its answer reached the log, when the
// next frame began, and the page's own work to show it (`drawn`): the
// Enter's task with what it left to run at once (the view brought to the
// answer), then the frame that draws the answer from its start to its end,
// without the wait for the display's next frame between them, which is the
// same however long the game.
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
  // Called when the Enter's task has run, before what it left to run at once
  // (the view brought to the answer): the mark of the task's end that this
  // queues runs after that.
  new MutationObserver(() => {
    if (pressed === null) {
      return;
    }
    const key = pressed;
    const answer = { inLog: performance.now() - key.at };
    pressed = null;
    let taskEnd = null;
    queueMicrotask(() => {
      taskEnd = performance.now();
    });
    requestAnimationFrame((time) => {
      answer.frame = performance.now() - key.at;
      answer.firstFrame = time === key.frame;
      const frameStart = Math.max(time, taskEnd);
      const after = new MessageChannel();
      after.port1.onmessage = () => {
        answer.drawn = taskEnd - key.at + (performance.now() - frameStart);
        figures.answers.push(answer);
      };
      after.port2.postMessage(null);
    });
  }).observe(document, { subtree: true, childList: true });
}

// The probe's moment of a focused prompt, once the page has reached it.
export async function readyAt(page, timeout) {
  await page.waitForFunction(() => window.greenholdFigures.ready !== null, { timeout });
  return page.evaluate(() => window.greenholdFigures.ready);
}
