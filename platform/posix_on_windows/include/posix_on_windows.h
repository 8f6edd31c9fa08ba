// POSIX calls the Linux platform code makes, standing in on Windows so that code builds and runs
// there unchanged for now. A STOPGAP of the Windows port's first phase: the second phase puts the
// OS's concerns behind one interface with a POSIX and a Win32 side, and this folder goes. Only what
// the platform, the companion and the tests call is here, each as far as they use it; the
// wrappers beside this file (fcntl.h, unistd.h, ...) add it to the system's headers.
#pragma once

#include <sys/types.h>
#include <time.h>

// C++ functions of ours, even where a system header includes this inside its extern "C".
extern "C++" {

// fcntl.h: descriptors that no started program inherits; Windows never blocks on opening a file
// and has no FIFOs or links in its file system.
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
#define O_NONBLOCK 0
#define O_NOFOLLOW 0
#define O_DIRECTORY 0
#define F_GETFL 3
#define F_SETFL 4
int fcntl(int fd, int command, ...);

// sys/stat.h
#define S_ISSOCK(m) 0
#define S_ISLNK(m) 0
int fchmod(int fd, mode_t mode);
int mkdir(const char* path, mode_t mode);  // beside the CRT's mkdir(path)
int mkfifo(const char* path, mode_t mode);
#define AT_FDCWD -100
#define AT_SYMLINK_NOFOLLOW 0x100
int utimensat(int dirFd, const char* path, const struct timespec times[2], int flags);  // AT_FDCWD only
struct tb_stat_stand_in;
struct timeval;
int lutimes(const char* path, const struct timeval* times);  // Windows has no links to keep
int fstatat(int dirFd, const char* name, struct tb_stat_stand_in* st, int flags);
int unlinkat(int dirFd, const char* name, int flags);

// unistd.h, stdlib.h
typedef int uid_t;
typedef int gid_t;
uid_t getuid();
uid_t geteuid();
pid_t getppid();
int fsync(int fd);
int link(const char* existing, const char* name);  // a hard link, as NTFS has them
ssize_t readlink(const char* path, char* buf, size_t size);  // /proc/self/exe only
int mkostemp(char* pattern, int flags);
char* mkdtemp(char* pattern);
int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);
pid_t fork();
int pipe(int ends[2]);  // binary, inherited by no started program
unsigned alarm(unsigned seconds);  // SIGALRM's handler runs on a timer thread when it is due
int chown(const char* path, uid_t owner, gid_t group);  // no POSIX owners: always fails
int lchown(const char* path, uid_t owner, gid_t group);
int setuid(uid_t uid);
int setgid(gid_t gid);

// grp.h
int setgroups(size_t count, const gid_t* groups);

// pwd.h: no accounts database; the environment tells the folders.
struct passwd {
    char* pw_name;
    char* pw_dir;
};
struct passwd* getpwuid(uid_t uid);

// sys/file.h: flock as LockFileEx on the descriptor's file.
#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8
int flock(int fd, int operation);

// signal.h: sigaction over the CRT's signal(); masks mean nothing here.
#ifndef SIGHUP
#define SIGHUP 1
#endif
#define SIGKILL 9
#define SIGPIPE 13
#define SIGCHLD 17
#define SIGALRM 14
#define SIGXFSZ 25
#define SA_SIGINFO 4
typedef unsigned long sigset_t;
struct sigaction {
    void (*sa_handler)(int);
    sigset_t sa_mask;
    int sa_flags;
};
#define SIG_BLOCK 0
#define SIG_UNBLOCK 1
#define SIG_SETMASK 2
int sigaction(int sig, const struct sigaction* act, struct sigaction* old);
int sigemptyset(sigset_t* set);
int sigaddset(sigset_t* set, int sig);
int sigprocmask(int how, const sigset_t* set, sigset_t* old);
int kill(pid_t pid, int sig);  // ends a process this one started; SIGTERM and SIGKILL alike

// sys/prctl.h: a companion learns of its parent's end from getppid() turning 1, as on Linux.
#define PR_SET_PDEATHSIG 1
int prctl(int option, ...);

// spawn.h: CreateProcess, each argument quoted as CommandLineToArgvW reads it back; file actions
// only as far as a new standard input and /dev/null (NUL) for any of the three.
typedef struct {
    int stdinFd;
    bool toNul[3];
} posix_spawn_file_actions_t;
typedef struct {
    int flags;
} posix_spawnattr_t;
#define POSIX_SPAWN_SETPGROUP 2
int posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions);
int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t* actions);
int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int fd, int newFd);
int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd, const char* path, int flags,
                                     mode_t mode);
int posix_spawnattr_init(posix_spawnattr_t* attr);
int posix_spawnattr_destroy(posix_spawnattr_t* attr);
int posix_spawnattr_setflags(posix_spawnattr_t* attr, short flags);
int posix_spawnattr_setpgroup(posix_spawnattr_t* attr, pid_t group);
int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attr, char* const argv[], char* const envp[]);
int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attr, char* const argv[], char* const envp[]);

// sys/wait.h: a started program's end, its exit code as the status's high byte.
#define WNOHANG 1
#define WIFEXITED(s) (((s)&0x7f) == 0)
#define WEXITSTATUS(s) (((s) >> 8) & 0xff)
#define WIFSIGNALED(s) 0
#define WTERMSIG(s) 0
pid_t waitpid(pid_t pid, int* status, int options);

// sys/socket.h: a "socket pair" is a pipe from the first end to the second, all the game asks of it.
#define AF_UNIX 1
#define SOCK_STREAM 1
#define SOCK_CLOEXEC 0
#define MSG_NOSIGNAL 0
#define MSG_DONTWAIT 0
int socketpair(int domain, int type, int protocol, int ends[2]);
#define send tb_send_stand_in  // not winsock's send, which takes a SOCKET
ssize_t send(int fd, const void* buf, size_t size, int flags);

// poll.h: readiness of a pipe's reading end only.
#define POLLIN 1
#define POLLHUP 16
struct pollfd {
    int fd;
    short events;
    short revents;
};
typedef unsigned long nfds_t;
int poll(struct pollfd* fds, nfds_t count, int timeoutMs);

// sys/resource.h: no file size limit to set.
#define RLIMIT_FSIZE 1
typedef unsigned long long rlim_t;
struct rlimit {
    rlim_t rlim_cur;
    rlim_t rlim_max;
};
int setrlimit(int resource, const struct rlimit* limit);
int getrlimit(int resource, struct rlimit* limit);
}
