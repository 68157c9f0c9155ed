// Preloaded into the Wine process that boots a session before served
// bases: libudev refuses a device folder whose file system is not sysfs,
// and the hidraw fixture's tree, mounted over /sys, lies on an ordinary
// one. For anything under /sys this reports the sysfs magic; everything
// else passes through unchanged.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <sys/statfs.h>
#include <unistd.h>

#define SYSFS_MAGIC 0x62656572

static int UnderSys(const char* path)
{
    return strcmp(path, "/sys") == 0 || strncmp(path, "/sys/", 5) == 0;
}

static int FdUnderSys(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return UnderSys(path);
}

int fstatfs(int fd, struct statfs* buf)
{
    static int (*next)(int, struct statfs*);
    if (!next)
        next = (int (*)(int, struct statfs*))dlsym(RTLD_NEXT, "fstatfs");
    const int result = next(fd, buf);
    if (result == 0 && FdUnderSys(fd))
        buf->f_type = SYSFS_MAGIC;
    return result;
}

int fstatfs64(int fd, struct statfs64* buf)
{
    static int (*next)(int, struct statfs64*);
    if (!next)
        next = (int (*)(int, struct statfs64*))dlsym(RTLD_NEXT, "fstatfs64");
    const int result = next(fd, buf);
    if (result == 0 && FdUnderSys(fd))
        buf->f_type = SYSFS_MAGIC;
    return result;
}

int statfs(const char* path, struct statfs* buf)
{
    static int (*next)(const char*, struct statfs*);
    if (!next)
        next = (int (*)(const char*, struct statfs*))dlsym(RTLD_NEXT, "statfs");
    const int result = next(path, buf);
    if (result == 0 && UnderSys(path))
        buf->f_type = SYSFS_MAGIC;
    return result;
}
