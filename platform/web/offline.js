// offline.js -- installs the service worker (service-worker.js) once the first frame is shown,
// so that its fetching of the page's files never competes with the page's start
"use strict";

if ("serviceWorker" in navigator) {
  zarkoPage.afterStart(() => {
    navigator.serviceWorker.register("service-worker.js").catch((e) => {
      console.warn("zarko: the page cannot be kept for play without the network: " + e.message);
    });
  });
}
