// The system's sys/stat.h with the POSIX stand-ins of the Windows port's first phase
// (posix_on_windows.h), and a `struct stat` that has st_mtim: the modification time as finely as
// Windows keeps it (100 ns), so a file rewritten within the same second still shows the change.
#pragma once
#include_next <sys/stat.h>
#include "../posix_on_windows.h"

extern "C++" {
struct tb_stat_stand_in {
    _dev_t st_dev;
    _ino_t st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    _dev_t st_rdev;
    _off64_t st_size;
    time_t st_atime;
    time_t st_mtime;
    time_t st_ctime;
    struct timespec st_mtim;
};
int tb_stat_stand_in(const char* path, struct tb_stat_stand_in* st);
int tb_fstat_stand_in(int fd, struct tb_stat_stand_in* st);
}
#define stat tb_stat_stand_in
#define fstat tb_fstat_stand_in
#define lstat tb_stat_stand_in
