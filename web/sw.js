// Keeps the game's files, so it loads and plays with the network gone once it has loaded.
// Every answer from the network replaces the kept copy, so a new build is kept as it is seen;
// a change of CACHE drops older kept copies whole.
const CACHE = "quorvix-1";
const FILES = ["./", "index.html", "page.js", "quorvix.js", "quorvix.wasm", "quorvix.data",
  "manifest.webmanifest", "icon-256.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("quorvix-") && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The network first, so a new build is seen at once; the kept copy when it fails.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})
    .then((kept) => kept || Promise.reject(new Error("offline and not kept: " + request.url)))));
});
