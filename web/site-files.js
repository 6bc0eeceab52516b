// Files the site serves on their own that the game reads as well, fetched
// into the game's file system before main() instead of packed a second time
// into index.data: the backdrop the page draws around the canvas
// (web/shell.html), which the game draws behind its screens. The service
// worker keeps it for offline visits like the rest of the site.
(function () {
  const shared = [['/assets/svg', 'background.svg', 'background.svg']];
  Module.preRun = [].concat(Module.preRun || [], () => {
    for (const [dir, name, url] of shared) {
      FS.mkdirTree(dir);
      FS.createPreloadedFile(dir, name, url, true, false, undefined,
                             () => console.error(`aqueduct: cannot fetch ${url} into ${dir}`));
    }
  });
})();
