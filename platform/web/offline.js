// offline.js -- installs the service worker (service-worker.js) once the page has loaded, so
// that its fetching of the page's files never competes with the first frame
"use strict";

if ("serviceWorker" in navigator) {
  addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js").catch((e) => {
      console.warn("zarko: the page cannot be kept for play without the network: " + e.message);
    });
  }, { once: true });
}
