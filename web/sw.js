// Keeps the game's files so that, once loaded, it starts again with no network. The network
// comes first while there is one, so a new build is picked up whole (the code and the page
// must match); the kept copy answers when there is none.
"use strict";
const kCache = "snipwire";
const kFiles = ["./", "index.html", "snipwire.js", "snipwire.wasm", "manifest.webmanifest",
                "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })
                 .then((kept) => kept || Promise.reject(new Error("offline")))));
});
