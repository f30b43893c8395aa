// Preloaded into store_writer by scripts/kill_test.py: counts the writes and syncs made on the
// store's files (the path in STORE_FAULTS_PATH, with its -wal and -shm) and, at call number
// STORE_FAULTS_AT of the kind STORE_FAULTS_KIND, does what a crash or a failing disk would:
//   write-kill   the process dies before the write reaches the file
//   write-tear   half the bytes are written, then the process dies
//   sync-kill    the process dies before the sync
//   sync-eio     the sync fails once with EIO and the process goes on
//   write-enospc that write and every later one fail with ENOSPC: the disk is full
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static const char* g_path;
static size_t g_pathLen;
static const char* g_kind = "";
static long g_at = -1;
static long g_writes, g_syncs;
static int g_ready;

static void Setup(void) {
  if (g_ready) return;
  g_ready = 1;
  g_path = getenv("STORE_FAULTS_PATH");
  g_pathLen = g_path ? strlen(g_path) : 0;
  const char* kind = getenv("STORE_FAULTS_KIND");
  const char* at = getenv("STORE_FAULTS_AT");
  if (kind) g_kind = kind;
  if (at) g_at = atol(at);
}

// True when fd is the store, its -wal or its -shm.
static int IsStoreFile(int fd) {
  Setup();
  if (!g_path) return 0;
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n < 0 || (size_t)n < g_pathLen || memcmp(target, g_path, g_pathLen) != 0) return 0;
  target[n] = 0;
  const char* rest = target + g_pathLen;
  return !*rest || !strcmp(rest, "-wal") || !strcmp(rest, "-shm");
}

static void Die(void) { raise(SIGKILL); }

// 0: go on; 1: the write is to be cut in half before dying; -1: it fails.
static int OnWrite(int fd) {
  if (!IsStoreFile(fd)) return 0;
  ++g_writes;
  if (!strcmp(g_kind, "write-enospc") && g_writes >= g_at) {
    errno = ENOSPC;
    return -1;
  }
  if (g_at != g_writes) return 0;
  if (!strcmp(g_kind, "write-kill")) Die();
  return !strcmp(g_kind, "write-tear");
}

// 0: go on; -1: the sync fails.
static int OnSync(int fd) {
  if (!IsStoreFile(fd)) return 0;
  ++g_syncs;
  if (g_at != g_syncs) return 0;
  if (!strcmp(g_kind, "sync-kill")) Die();
  if (!strcmp(g_kind, "sync-eio")) {
    errno = EIO;
    return -1;
  }
  return 0;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t n) {
  int tear = OnWrite(fd);
  if (tear < 0) return -1;
  ssize_t r = NEXT(write)(fd, buf, tear ? n / 2 : n);
  if (tear) Die();
  return r;
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  int tear = OnWrite(fd);
  if (tear < 0) return -1;
  ssize_t r = NEXT(pwrite)(fd, buf, tear ? n / 2 : n, at);
  if (tear) Die();
  return r;
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  int tear = OnWrite(fd);
  if (tear < 0) return -1;
  ssize_t r = NEXT(pwrite64)(fd, buf, tear ? n / 2 : n, at);
  if (tear) Die();
  return r;
}

int fsync(int fd) { return OnSync(fd) ? -1 : NEXT(fsync)(fd); }
int fdatasync(int fd) { return OnSync(fd) ? -1 : NEXT(fdatasync)(fd); }
