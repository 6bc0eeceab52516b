// The site kept for offline play. scripts/web-site writes the build's
// version (a hash of every file below) and the file list into this copy;
// a new build is a new version: its files are fetched into a cache of their
// own while the old one still serves, and the old cache goes once the new
// worker takes over. Answers come from the cache first (the address's
// ?arg=... options ignored), the network only for what is not in it.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'aqueduct-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(
    caches.keys()
      .then(keys => Promise.all(keys.filter(k => k.startsWith('aqueduct-') && k !== CACHE).map(k => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(event.request, { ignoreSearch: true }))
    .then(hit => hit || fetch(event.request)));
});
