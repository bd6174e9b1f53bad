// Preload library that lets Debian's 32-bit wine run under qemu's user-mode emulation
// (qemu-i386-static) on a kernel that cannot start 32-bit programs itself.
//
// qemu-user differs from the Linux kernel in four ways that stop wine; each is mended here:
//   1. mmap with MAP_FIXED_NOREPLACE: qemu takes the address as a hint and returns another range
//      instead of failing with EEXIST. wine keeps such ranges as reserved, the top of the address
//      space fills up and startup fails ("failed to map the shared user data").
//      -> mmap/mmap64 unmap a range placed elsewhere and fail with EEXIST.
//   2. Fault context: qemu writes -1 as trap number into the signal context, so wine takes every
//      page fault for an illegal instruction; its error code also lacks the instruction-fetch bit.
//      -> the SIGSEGV/SIGBUS handlers that wine installs are wrapped, and the wrapper rebuilds the
//         trap number (and the fetch bit when the faulting address is the instruction pointer).
//   3. wine's %fs: qemu-user keeps one GDT for all threads, so wine's per-thread GDT entry from
//      set_thread_area(entry -1) is overwritten by the next thread.
//      -> that call fails, and wine falls back to per-thread LDT entries (from 512 up).
//   4. glibc's %gs (its thread pointer) also lives in the shared GDT, and a thread reloading %gs
//      (after a signal, or when wine switches back from Windows code) would get the base of the
//      thread created last.
//      -> every thread moves %gs to an LDT entry of its own below 512 (modify_ldt), the main
//         thread in a constructor and the others first thing in a pthread_create wrapper. Thread
//         creation is serialised: a cloned thread starts with its parent's selector, so the
//         parent goes back to the GDT selector (with its own base written there) for the clone
//         and holds the lock until the child has moved.
//
// Built with `gcc -m32` against the i386 C library alone, with no 32-bit headers: what is needed
// from the system is declared here. scripts/wine32.sh builds it and names it in LD_PRELOAD of the
// 32-bit wine loader.

#include <stddef.h>
#include <stdint.h>

// --- the C library, declared by hand (i386 glibc) ---
typedef long off_t32;
typedef long long off64;
typedef unsigned int pthread_t32;
void* dlsym(void* handle, const char* name);
int* __errno_location(void);
int sched_yield(void);
#define RTLD_NEXT ((void*)-1l)

#define MAP_FAILED_ADDRESS ((void*)-1)
#define MAP_FIXED_NOREPLACE 0x100000
#define EEXIST 17
#define ENOSYS 38
#define SIGBUS 7
#define SIGSEGV 11
#define SA_SIGINFO 4

#define SYS_munmap 91
#define SYS_modify_ldt 123
#define SYS_set_thread_area 243

// The i386 kernel's struct user_desc (set_thread_area, modify_ldt).
struct user_desc
{
    unsigned int entry_number;
    unsigned int base_addr;
    unsigned int limit;
    // seg_32bit:1 contents:2 read_exec_only:1 limit_in_pages:1 seg_not_present:1 useable:1
    unsigned int flags;
};
#define DESC_SEG_32BIT 0x01u
#define DESC_LIMIT_IN_PAGES 0x10u
#define DESC_USEABLE 0x40u

// glibc's i386 struct sigaction: handler, 128-byte mask, flags, restorer.
struct libc_sigaction
{
    void* handler;
    unsigned long mask[32];
    int flags;
    void (*restorer)(void);
};

// The start of the i386 siginfo_t and ucontext_t.
struct siginfo_head
{
    int signo;
    int error;
    int code;
    void* address;
};
enum
{
    REG_TRAPNO = 12,
    REG_ERR = 13,
    REG_EIP = 14
};
struct ucontext_head
{
    unsigned long flags;
    void* link;
    void* stackPointer;
    int stackFlags;
    size_t stackSize;
    int gregs[19];
};

typedef void (*SignalHandler)(int, struct siginfo_head*, void*);

// --- raw system calls (no errno, no TLS: safe in any thread state) ---
static long rawSyscall3(long number, long a, long b, long c)
{
    long result;
    __asm__ volatile("push %%ebx\n\tmov %2, %%ebx\n\tint $0x80\n\tpop %%ebx"
                     : "=a"(result)
                     : "a"(number), "r"(a), "c"(b), "d"(c)
                     : "memory");
    return result;
}

static void* nextSymbol(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

// --- 1. MAP_FIXED_NOREPLACE ---
typedef void* (*MmapFunction)(void*, size_t, int, int, int, off_t32);
typedef void* (*Mmap64Function)(void*, size_t, int, int, int, off64);

static void* withoutReplacement(void* wanted, size_t length, int flags, void* result)
{
    if ((flags & MAP_FIXED_NOREPLACE) && result != MAP_FAILED_ADDRESS && result != wanted)
    {
        rawSyscall3(SYS_munmap, (long)result, (long)length, 0);
        *__errno_location() = EEXIST;
        return MAP_FAILED_ADDRESS;
    }
    return result;
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t32 offset)
{
    static MmapFunction next;
    if (!next)
        next = (MmapFunction)nextSymbol("mmap");
    return withoutReplacement(address, length, flags, next(address, length, protection, flags, fd, offset));
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64 offset)
{
    static Mmap64Function next;
    if (!next)
        next = (Mmap64Function)nextSymbol("mmap64");
    return withoutReplacement(address, length, flags, next(address, length, protection, flags, fd, offset));
}

// --- 2. the fault context ---
static SignalHandler g_faultHandlers[32];

static void faultHandler(int signal, struct siginfo_head* info, void* context)
{
    int* gregs = ((struct ucontext_head*)context)->gregs;
    if (gregs[REG_TRAPNO] == -1)
    {
        // SI_KERNEL (no address) is how a general protection fault arrives; the rest are page faults.
        gregs[REG_TRAPNO] = (signal == SIGSEGV && info->code == 0x80) ? 13 : 14;
        if (gregs[REG_TRAPNO] == 14 && (uintptr_t)info->address == (uintptr_t)gregs[REG_EIP])
            gregs[REG_ERR] |= 0x10; // instruction fetch
    }
    g_faultHandlers[signal](signal, info, context);
}

typedef int (*SigactionFunction)(int, const struct libc_sigaction*, struct libc_sigaction*);

int sigaction(int signal, const struct libc_sigaction* action, struct libc_sigaction* old)
{
    static SigactionFunction next;
    if (!next)
        next = (SigactionFunction)nextSymbol("sigaction");
    const int wrapped = (signal == SIGSEGV || signal == SIGBUS);
    SignalHandler previous = wrapped ? g_faultHandlers[signal] : 0;
    int result;
    if (wrapped && action && (action->flags & SA_SIGINFO))
    {
        struct libc_sigaction ours = *action;
        ours.handler = (void*)faultHandler;
        g_faultHandlers[signal] = (SignalHandler)action->handler;
        result = next(signal, &ours, old);
    }
    else
        result = next(signal, action, old);
    if (result == 0 && old && previous && old->handler == (void*)faultHandler)
        old->handler = (void*)previous;
    return result;
}

// --- 3. wine's %fs: no shared GDT entry ---
typedef long (*SyscallFunction)(long, long, long, long, long, long, long);

long syscall(long number, long a, long b, long c, long d, long e, long f)
{
    static SyscallFunction next;
    if (number == SYS_set_thread_area && a && ((struct user_desc*)a)->entry_number == (unsigned int)-1)
    {
        *__errno_location() = ENOSYS;
        return -1;
    }
    if (!next)
        next = (SyscallFunction)nextSymbol("syscall");
    return next(number, a, b, c, d, e, f);
}

// --- 4. glibc's %gs: an LDT entry per thread ---
// Entries 1..511 are ours (wine's own LDT entries start at 512); they are not reused.
#define FIRST_GS_ENTRY 1u
#define LAST_GS_ENTRY 511u
static unsigned int g_nextEntry = FIRST_GS_ENTRY;
static volatile int g_creating;

static unsigned short currentGs(void)
{
    unsigned short selector;
    __asm__ volatile("mov %%gs, %0" : "=r"(selector));
    return selector;
}

static void loadGs(unsigned short selector)
{
    __asm__ volatile("mov %0, %%gs" : : "r"(selector) : "memory");
}

/** The thread's own thread pointer: glibc's thread control block starts with a pointer to itself. */
static unsigned int threadBase(void)
{
    unsigned int base;
    __asm__ volatile("mov %%gs:0, %0" : "=r"(base));
    return base;
}

static struct user_desc dataDescriptor(unsigned int entry, unsigned int base)
{
    struct user_desc desc = {entry, base, 0xfffff, DESC_SEG_32BIT | DESC_LIMIT_IN_PAGES | DESC_USEABLE};
    return desc;
}

/** Moves the calling thread's %gs to an LDT entry of its own; keeps the GDT one when none is left. */
static void moveGsToLdt(void)
{
    const unsigned short selector = currentGs();
    if (selector & 4)
        return; // already in the LDT
    const unsigned int entry = __sync_fetch_and_add(&g_nextEntry, 1);
    if (entry > LAST_GS_ENTRY)
        return;
    struct user_desc desc = dataDescriptor(entry, threadBase());
    if (rawSyscall3(SYS_modify_ldt, 1, (long)&desc, sizeof desc) == 0)
        loadGs((unsigned short)((entry << 3) | 7));
}

/** glibc's GDT selector (the one every clone writes its thread pointer through); 0 while unmoved. */
static unsigned short g_gdtSelector;

__attribute__((constructor)) static void moveMainThread(void)
{
    const unsigned short selector = currentGs();
    if (selector & 4)
        return;
    moveGsToLdt();
    if (currentGs() & 4)
        g_gdtSelector = selector;
}

typedef int (*PthreadCreateFunction)(pthread_t32*, const void*, void* (*)(void*), void*);

struct ThreadStart
{
    void* (*routine)(void*);
    void* argument;
    volatile int started;
};

static void* startThread(void* argument)
{
    struct ThreadStart* start = (struct ThreadStart*)argument;
    void* (*routine)(void*) = start->routine;
    void* routineArgument = start->argument;
    moveGsToLdt();
    __sync_synchronize();
    start->started = 1; // the parent frees the creation lock (and the start record)
    return routine(routineArgument);
}

int pthread_create(pthread_t32* thread, const void* attributes, void* (*routine)(void*), void* argument)
{
    static PthreadCreateFunction next;
    if (!next)
        next = (PthreadCreateFunction)nextSymbol("pthread_create");
    if (!g_gdtSelector)
        return next(thread, attributes, routine, argument); // %gs never left the GDT

    while (__sync_lock_test_and_set(&g_creating, 1))
        sched_yield();
    // The clone writes the child's thread pointer into the GDT entry of the selector the parent
    // holds: hold the GDT selector for it, with the parent's own base written there first.
    const unsigned short ldtSelector = currentGs();
    struct user_desc desc = dataDescriptor(g_gdtSelector >> 3, threadBase());
    rawSyscall3(SYS_set_thread_area, (long)&desc, 0, 0);
    loadGs(g_gdtSelector);

    struct ThreadStart start = {routine, argument, 0};
    const int result = next(thread, attributes, startThread, &start);

    loadGs(ldtSelector);
    if (result == 0)
        while (!start.started)
            sched_yield();
    __sync_lock_release(&g_creating);
    return result;
}
