/* A preloaded library that makes chosen file operations fail, to see what the program does
 * when a disk fills or fails half-way through a save.
 *
 *   LD_PRELOAD=libvelcaro_faultinject.so
 *   VELCARO_FAULT_MATCH=/some/folder/   only operations on paths containing this text count
 *   VELCARO_FAULT_SKIP=TEXT             ...and not containing this one
 *   VELCARO_FAULT_OPS=write,fsync,close,rename   which operations count (default: all four)
 *   VELCARO_FAULT_AT=N                  the N-th counted operation fails (1-based; 0: none)
 *   VELCARO_FAULT_FROM=1                every counted operation from the N-th on fails
 *   VELCARO_FAULT_ERRNO=ENOSPC|EIO      the error given (default ENOSPC)
 *   VELCARO_FAULT_REPORT=FILE           at exit, writes "COUNT FAILED" (operations counted,
 *                                        failures given) to FILE
 *   VELCARO_FAULT_TRACE=1               names each counted operation on the standard error
 *
 * "write" covers write, pwrite, writev and the stdio writes (fwrite, fputs, fputc, fflush),
 * "fsync" fsync and fdatasync, "close" close and fclose, "rename" rename and renameat. A
 * failed close or fclose still closes, as the kernel does. Without VELCARO_FAULT_MATCH nothing
 * counts, so that the terminal, the display and the libraries' own files are left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { OP_WRITE = 1, OP_FSYNC = 2, OP_CLOSE = 4, OP_RENAME = 8 };

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int configured;
static const char* match;
static const char* skip;
static int ops = OP_WRITE | OP_FSYNC | OP_CLOSE | OP_RENAME;
static long at;
static int from;
static int code = ENOSPC;
static long counted;
static long failed;
static int trace;
static __thread int inside; /* our own calls (readlink, the report) do not count */

static void configure(void) {
    if (configured)
        return;
    configured = 1;
    match = getenv("VELCARO_FAULT_MATCH");
    if (match && !*match)
        match = NULL;
    skip = getenv("VELCARO_FAULT_SKIP");
    if (skip && !*skip)
        skip = NULL;
    const char* s = getenv("VELCARO_FAULT_OPS");
    if (s && *s) {
        ops = 0;
        if (strstr(s, "write"))
            ops |= OP_WRITE;
        if (strstr(s, "fsync"))
            ops |= OP_FSYNC;
        if (strstr(s, "close"))
            ops |= OP_CLOSE;
        if (strstr(s, "rename"))
            ops |= OP_RENAME;
    }
    s = getenv("VELCARO_FAULT_AT");
    at = s ? strtol(s, NULL, 10) : 0;
    s = getenv("VELCARO_FAULT_FROM");
    from = s && *s == '1';
    s = getenv("VELCARO_FAULT_TRACE");
    trace = s && *s == '1';
    s = getenv("VELCARO_FAULT_ERRNO");
    if (s && strcmp(s, "EIO") == 0)
        code = EIO;
}

/* Does this path count? */
static int matches(const char* path) {
    return match && path && strstr(path, match) != NULL && !(skip && strstr(path, skip) != NULL);
}

static int fd_matches(int fd) {
    if (!match || fd < 0)
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return matches(path);
}

static const char* op_name(int op) {
    return op == OP_WRITE   ? "write"
           : op == OP_FSYNC ? "fsync"
           : op == OP_CLOSE ? "close"
                            : "rename";
}

/* Counts one operation of kind `op` on a matching file; non-zero when it must fail. */
static int should_fail(int op, int matching) {
    if (inside || !matching)
        return 0;
    pthread_mutex_lock(&lock);
    configure();
    int fail = 0;
    if (ops & op) {
        ++counted;
        fail = at > 0 && (counted == at || (from && counted > at));
        if (fail)
            ++failed;
        if (trace) {
            char line[96];
            const int n = snprintf(line, sizeof line, "faultinject: %ld %s%s\n", counted,
                                   op_name(op), fail ? " FAILS" : "");
            (void)syscall(SYS_write, 2, line, (size_t)n);
        }
    }
    pthread_mutex_unlock(&lock);
    return fail;
}

static int counts_fd(int op, int fd) {
    if (inside)
        return 0;
    configure();
    if (!(ops & op) || !match)
        return 0;
    inside = 1;
    const int m = fd_matches(fd);
    inside = 0;
    return should_fail(op, m);
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t count) {
    if (counts_fd(OP_WRITE, fd)) {
        errno = code;
        return -1;
    }
    return REAL(write)(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    if (counts_fd(OP_WRITE, fd)) {
        errno = code;
        return -1;
    }
    return REAL(pwrite)(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    if (counts_fd(OP_WRITE, fd)) {
        errno = code;
        return -1;
    }
    return REAL(pwrite64)(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int n) {
    if (counts_fd(OP_WRITE, fd)) {
        errno = code;
        return -1;
    }
    return REAL(writev)(fd, iov, n);
}

int fsync(int fd) {
    if (counts_fd(OP_FSYNC, fd)) {
        errno = code;
        return -1;
    }
    return REAL(fsync)(fd);
}

int fdatasync(int fd) {
    if (counts_fd(OP_FSYNC, fd)) {
        errno = code;
        return -1;
    }
    return REAL(fdatasync)(fd);
}

int close(int fd) {
    const int fail = counts_fd(OP_CLOSE, fd);
    const int rc = REAL(close)(fd);
    if (fail) {
        errno = code;
        return -1;
    }
    return rc;
}

static int stream_fails(int op, FILE* stream) {
    return stream && counts_fd(op, fileno(stream));
}

size_t fwrite(const void* ptr, size_t size, size_t n, FILE* stream) {
    if (stream_fails(OP_WRITE, stream)) {
        errno = code;
        return 0;
    }
    return REAL(fwrite)(ptr, size, n, stream);
}

int fputs(const char* s, FILE* stream) {
    if (stream_fails(OP_WRITE, stream)) {
        errno = code;
        return EOF;
    }
    return REAL(fputs)(s, stream);
}

int fputc(int c, FILE* stream) {
    if (stream_fails(OP_WRITE, stream)) {
        errno = code;
        return EOF;
    }
    return REAL(fputc)(c, stream);
}

int fflush(FILE* stream) {
    if (stream_fails(OP_WRITE, stream)) {
        errno = code;
        return EOF;
    }
    return REAL(fflush)(stream);
}

int fclose(FILE* stream) {
    const int fail = stream_fails(OP_CLOSE, stream);
    const int rc = REAL(fclose)(stream);
    if (fail) {
        errno = code;
        return EOF;
    }
    return rc;
}

int rename(const char* oldpath, const char* newpath) {
    if (!inside) {
        configure();
        if (should_fail(OP_RENAME, matches(oldpath) || matches(newpath))) {
            errno = code;
            return -1;
        }
    }
    return REAL(rename)(oldpath, newpath);
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
    if (!inside) {
        configure();
        if (should_fail(OP_RENAME, matches(oldpath) || matches(newpath))) {
            errno = code;
            return -1;
        }
    }
    return REAL(renameat)(olddirfd, oldpath, newdirfd, newpath);
}

__attribute__((destructor)) static void report(void) {
    const char* file = getenv("VELCARO_FAULT_REPORT");
    if (!file || !*file)
        return;
    inside = 1;
    char line[64];
    const int n = snprintf(line, sizeof line, "%ld %ld\n", counted, failed);
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        (void)syscall(SYS_write, fd, line, (size_t)n);
        (void)syscall(SYS_close, fd);
    }
}
