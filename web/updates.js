// The page's side of its service worker: registers it, and says when a
// newer version of the page than the one shown has been taken in (a new
// build installed, or the served folder edited), so that a reload plays it.
// The first install, on a first visit, is no news.

export function watchForUpdates(tell) {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  const { serviceWorker } = navigator;
  const servedByWorker = serviceWorker.controller !== null;
  serviceWorker.addEventListener('controllerchange', () => {
    if (servedByWorker) {
      tell();
    }
  });
  serviceWorker.addEventListener('message', (event) => {
    if (event.data?.greenhold === 'updated') {
      tell();
    }
  });
  const register = () =>
    serviceWorker.register('./sw.js').catch((error) => {
      console.info(`greenhold: no offline play: ${error.message}`);
    });
  if (document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register);
  }
}
