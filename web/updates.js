// The page's side of its service worker: registers it, and says when a
// newer version of the page than the one shown has been taken in (a new
// build installed, or the served folder edited), so that a reload plays it.
// The first install, on a first visit, is no news. The worker's word is
// listened for as soon as this module runs, before the page is ready to
// say anything, so that none is lost.

const served = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;
let heard = false;
let tell = null;

function updated() {
  heard = true;
  tell?.();
}

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (served) {
      updated();
    }
  });
  navigator.serviceWorker.addEventListener('message', (event) => {
    if (event.data?.greenhold === 'updated') {
      updated();
    }
  });
}

// Called once the page is playable: registers the worker, and tells the one
// in control that it may look for a newer version now; `say()` is called for
// each update taken in, at once for one taken in before.
export function watchForUpdates(say) {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  tell = say;
  navigator.serviceWorker.controller?.postMessage({ greenhold: 'shown' });
  if (heard) {
    say();
  }
  const register = () =>
    navigator.serviceWorker.register('./sw.js').catch((error) => {
      console.info(`greenhold: no offline play: ${error.message}`);
    });
  if (document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register);
  }
}
