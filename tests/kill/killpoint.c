/* A preload library that kills the game at a chosen step of its file work, to
 * check that a save cut short never costs stored progress.
 *
 * It watches the calls on files under AQ_KILL_DIR whose name contains
 * AQ_KILL_MATCH (default "prefs"), and on that folder itself (its fsync makes
 * a rename last): open, openat, creat, write, pwrite, fsync, fdatasync,
 * ftruncate, flock, close, rename, renameat, renameat2, link, unlink. It knows
 * nothing of how the game saves, only the calls, so it keeps working when
 * the save changes.
 *
 *   AQ_KILL_DIR    the data folder (required; without it nothing is watched)
 *   AQ_KILL_MATCH  the part of a file name that is watched
 *   AQ_KILL_STEP   the kind of call to kill at: open, write, fsync, close,
 *                  rename, lock, unlink, or any (default)
 *   AQ_KILL_AT     kill at the Nth watched call of that kind (1-based; 0 or
 *                  unset: never, only trace)
 *   AQ_KILL_WHEN   before (the call never happens), after (it has happened),
 *                  or half (a write puts down half its bytes first)
 *   AQ_KILL_HOW    exit (_exit(137)) or signal (SIGKILL, the default)
 *   AQ_KILL_TRACE  a file (outside the folder) that gets one line per watched
 *                  call: "<n> <kind> <path>"; after each rename onto a file
 *                  named like the store, also "state <its text on one line>"
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_FDS 1024
#define PATH_LEN 1024

static char watched[MAX_FDS]; /* by descriptor: opened on a watched path */
static char fdPath[MAX_FDS][PATH_LEN];
static int counts[16]; /* by kind; 0 is every kind together */
static int total;

enum { ANY, OPEN, WRITE, FSYNC, CLOSE, RENAME, LOCK, UNLINK };
static const char* const kindNames[] = {"any", "open", "write", "fsync", "close", "rename", "lock", "unlink"};

static const char* Env(const char* name, const char* fallback) {
  const char* v = getenv(name);
  return v && *v ? v : fallback;
}

static void* Real(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) {
    static const char msg[] = "killpoint: a libc call is missing\n";
    ssize_t ignored = write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(99);
  }
  return f;
}

/* The absolute form of `path` relative to `dirfd` (enough for the game's
 * calls: absolute paths, or relative to the working folder). */
static void Absolute(int dirfd, const char* path, char* out) {
  if (path[0] == '/') {
    snprintf(out, PATH_LEN, "%s", path);
    return;
  }
  char base[PATH_LEN] = "";
  if (dirfd != AT_FDCWD && dirfd >= 0 && dirfd < MAX_FDS && watched[dirfd])
    snprintf(base, sizeof base, "%s", fdPath[dirfd]);
  else if (!getcwd(base, sizeof base))
    base[0] = '\0';
  snprintf(out, PATH_LEN, "%s/%s", base, path);
}

static int Watched(const char* absolute) {
  const char* dir = getenv("AQ_KILL_DIR");
  if (!dir || !*dir) return 0;
  size_t n = strlen(dir);
  while (n > 1 && dir[n - 1] == '/') --n;
  if (strncmp(absolute, dir, n) != 0) return 0;
  const char* rest = absolute + n;
  while (*rest == '/') ++rest;
  if (*rest == '\0') return 1; /* the folder itself */
  const char* name = strrchr(absolute, '/');
  name = name ? name + 1 : absolute;
  return strstr(name, Env("AQ_KILL_MATCH", "prefs")) != NULL;
}

static void Trace(const char* line) {
  const char* file = getenv("AQ_KILL_TRACE");
  if (!file || !*file) return;
  int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))Real("open");
  ssize_t (*realWrite)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))Real("write");
  int (*realClose)(int) = (int (*)(int))Real("close");
  int fd = realOpen(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t len = strlen(line);
  ssize_t ignored = realWrite(fd, line, len);
  (void)ignored;
  realClose(fd);
}

static void Die(void) {
  if (strcmp(Env("AQ_KILL_HOW", "signal"), "exit") == 0) _exit(137);
  raise(SIGKILL);
  _exit(137); /* not reached */
}

static int Chosen(void) {
  const char* step = Env("AQ_KILL_STEP", "any");
  for (int k = ANY; k <= UNLINK; ++k)
    if (strcmp(step, kindNames[k]) == 0) return k;
  return ANY;
}

/* Counts a watched call; true when it is the one to kill at. */
static int Step(int kind, const char* path) {
  ++total;
  ++counts[kind];
  char line[PATH_LEN + 64];
  snprintf(line, sizeof line, "%d %s %s\n", total, kindNames[kind], path);
  Trace(line);
  int at = atoi(Env("AQ_KILL_AT", "0"));
  if (at <= 0) return 0;
  int chosen = Chosen();
  return (chosen == ANY ? total : (chosen == kind ? counts[kind] : -1)) == at;
}

static int When(const char* name) { return strcmp(Env("AQ_KILL_WHEN", "before"), name) == 0; }

static void Remember(int fd, const char* absolute) {
  if (fd < 0 || fd >= MAX_FDS) return;
  watched[fd] = 1;
  snprintf(fdPath[fd], PATH_LEN, "%s", absolute);
}

static int WatchedFd(int fd) { return fd >= 0 && fd < MAX_FDS && watched[fd]; }

/* After a rename onto the store, its text as the next launch would read it. */
static void TraceState(const char* target) {
  if (!getenv("AQ_KILL_TRACE")) return;
  const char* name = strrchr(target, '/');
  name = name ? name + 1 : target;
  if (strcmp(name, "prefs.json") != 0) return;
  int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))Real("open");
  ssize_t (*realRead)(int, void*, size_t) = (ssize_t(*)(int, void*, size_t))Real("read");
  int (*realClose)(int) = (int (*)(int))Real("close");
  int fd = realOpen(target, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char text[8192];
  ssize_t n = realRead(fd, text, sizeof text - 1);
  realClose(fd);
  if (n < 0) n = 0;
  text[n] = '\0';
  char line[8192 + 16] = "state ";
  size_t at = strlen(line);
  for (ssize_t i = 0; i < n && at + 2 < sizeof line; ++i) line[at++] = text[i] == '\n' ? ' ' : text[i];
  line[at++] = '\n';
  line[at] = '\0';
  Trace(line);
}

/* ------------------------------------------------------------ the calls */

static int OpenCommon(int dirfd, const char* path, int flags, mode_t mode, int useAt) {
  static int (*realOpen)(const char*, int, ...);
  static int (*realOpenat)(int, const char*, int, ...);
  if (!realOpen) realOpen = (int (*)(const char*, int, ...))Real("open");
  if (!realOpenat) realOpenat = (int (*)(int, const char*, int, ...))Real("openat");
  char absolute[PATH_LEN];
  Absolute(useAt ? dirfd : AT_FDCWD, path, absolute);
  const int watch = Watched(absolute);
  const int kill = watch && Step(OPEN, absolute);
  if (kill && !When("after")) Die();
  int fd = useAt ? realOpenat(dirfd, path, flags, mode) : realOpen(path, flags, mode);
  if (watch)
    Remember(fd, absolute);
  else if (fd >= 0 && fd < MAX_FDS)
    watched[fd] = 0;
  if (kill) Die();
  return fd;
}

/* The mode argument, there only when the flags create a file. */
#define MODE_ARG(mode)                 \
  mode_t mode = 0;                     \
  if (flags & (O_CREAT | O_TMPFILE)) { \
    va_list ap;                        \
    va_start(ap, flags);               \
    mode = (mode_t)va_arg(ap, int);    \
    va_end(ap);                        \
  }

int open(const char* path, int flags, ...) {
  MODE_ARG(mode)
  return OpenCommon(AT_FDCWD, path, flags, mode, 0);
}
int open64(const char* path, int flags, ...) {
  MODE_ARG(mode)
  return OpenCommon(AT_FDCWD, path, flags, mode, 0);
}
int openat(int dirfd, const char* path, int flags, ...) {
  MODE_ARG(mode)
  return OpenCommon(dirfd, path, flags, mode, 1);
}
int openat64(int dirfd, const char* path, int flags, ...) {
  MODE_ARG(mode)
  return OpenCommon(dirfd, path, flags, mode, 1);
}
int creat(const char* path, mode_t mode) { return OpenCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, 0); }

ssize_t write(int fd, const void* buf, size_t count) {
  static ssize_t (*real)(int, const void*, size_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t))Real("write");
  if (!WatchedFd(fd) || !Step(WRITE, fdPath[fd])) return real(fd, buf, count);
  if (When("half")) {
    ssize_t ignored = real(fd, buf, count / 2);
    (void)ignored;
    Die();
  }
  if (When("before")) Die();
  ssize_t n = real(fd, buf, count);
  Die();
  return n;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static ssize_t (*real)(int, const void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))Real("pwrite");
  if (!WatchedFd(fd) || !Step(WRITE, fdPath[fd])) return real(fd, buf, count, offset);
  if (When("half")) {
    ssize_t ignored = real(fd, buf, count / 2, offset);
    (void)ignored;
    Die();
  }
  if (When("before")) Die();
  ssize_t n = real(fd, buf, count, offset);
  Die();
  return n;
}

/* Counts a call on `fd` when it is watched and dies before it when that
 * is the one; true when it is to die after it. */
static int Around(int kind, int fd) {
  if (!WatchedFd(fd)) return 0;
  const int kill = Step(kind, fdPath[fd]);
  if (kill && !When("after")) Die();
  return kill;
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))Real("fsync");
  const int kill = Around(FSYNC, fd), r = real(fd);
  if (kill) Die();
  return r;
}
int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))Real("fdatasync");
  const int kill = Around(FSYNC, fd), r = real(fd);
  if (kill) Die();
  return r;
}
int close(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))Real("close");
  const int kill = Around(CLOSE, fd);
  if (fd >= 0 && fd < MAX_FDS) watched[fd] = 0;
  const int r = real(fd);
  if (kill) Die();
  return r;
}
int flock(int fd, int operation) {
  static int (*real)(int, int);
  if (!real) real = (int (*)(int, int))Real("flock");
  const int kill = Around(LOCK, fd), r = real(fd, operation);
  if (kill) Die();
  return r;
}
int ftruncate(int fd, off_t length) {
  static int (*real)(int, off_t);
  if (!real) real = (int (*)(int, off_t))Real("ftruncate");
  const int kill = Around(WRITE, fd), r = real(fd, length);
  if (kill) Die();
  return r;
}

/* A folder listing closes its descriptor inside the C library, out of our
 * sight: forget it here, or a later file given the same number would count. */
int closedir(DIR* dir) {
  static int (*real)(DIR*);
  if (!real) real = (int (*)(DIR*))Real("closedir");
  const int fd = dirfd(dir);
  if (fd >= 0 && fd < MAX_FDS) watched[fd] = 0;
  return real(dir);
}

static int RenameCommon(int fromDir, const char* from, int toDir, const char* to, unsigned flags, int useAt) {
  static int (*realRename)(const char*, const char*);
  static int (*realRenameat2)(int, const char*, int, const char*, unsigned);
  if (!realRename) realRename = (int (*)(const char*, const char*))Real("rename");
  char a[PATH_LEN], b[PATH_LEN];
  Absolute(useAt ? fromDir : AT_FDCWD, from, a);
  Absolute(useAt ? toDir : AT_FDCWD, to, b);
  const int watch = Watched(a) || Watched(b);
  const int kill = watch && Step(RENAME, b);
  if (kill && !When("after")) Die();
  int r;
  if (useAt) {
    if (!realRenameat2) realRenameat2 = (int (*)(int, const char*, int, const char*, unsigned))Real("renameat2");
    r = realRenameat2(fromDir, from, toDir, to, flags);
  } else {
    r = realRename(from, to);
  }
  if (watch && r == 0) TraceState(b);
  if (kill) Die();
  return r;
}

int rename(const char* from, const char* to) { return RenameCommon(AT_FDCWD, from, AT_FDCWD, to, 0, 0); }
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  return RenameCommon(fromDir, from, toDir, to, 0, 1);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  return RenameCommon(fromDir, from, toDir, to, flags, 1);
}

static int PathCall(const char* name, int kind, const char* path, int (*call)(void*, const char*), void* real) {
  (void)name;
  char absolute[PATH_LEN];
  Absolute(AT_FDCWD, path, absolute);
  const int kill = Watched(absolute) && Step(kind, absolute);
  if (kill && !When("after")) Die();
  int r = call(real, path);
  if (kill) Die();
  return r;
}

static int CallUnlink(void* real, const char* path) { return ((int (*)(const char*))real)(path); }

int unlink(const char* path) {
  static void* real;
  if (!real) real = Real("unlink");
  return PathCall("unlink", UNLINK, path, CallUnlink, real);
}

int link(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (!real) real = (int (*)(const char*, const char*))Real("link");
  char b[PATH_LEN];
  Absolute(AT_FDCWD, to, b);
  const int kill = Watched(b) && Step(RENAME, b);
  if (kill && !When("after")) Die();
  int r = real(from, to);
  if (r == 0 && kill) TraceState(b);
  if (kill) Die();
  return r;
}
