// Directory reading for the Windows build: the three POSIX functions that the common folder walk
// calls, over the system's file search. Stands in for the toolchain's own <dirent.h>, whose
// entries carry no type.
#pragma once

#ifdef __cplusplus
extern "C"
{
#endif

/** Entry types in d_type: the file-mode bits of a device, a folder and anything else. */
#define DT_UNKNOWN 0
#define DT_CHR 0x2000
#define DT_DIR 0x4000
#define DT_REG 0x8000

    struct dirent
    {
        char d_name[261]; /* as the system reports it, always terminated */
        int d_namlen;     /* length of d_name */
        int d_type;       /* DT_CHR, DT_DIR or DT_REG */
    };

    /** An open listing; it holds the entry that readdir gives back. */
    typedef struct TavoDirectoryListing DIR;

    /** Opens the folder for listing; null with errno set: ENOENT (null name, folder that cannot be
        searched), ENAMETOOLONG (name of 257 characters or more, or a full path over 259), ENOMEM. */
    DIR* opendir(const char* name);
    /** The next entry ("." and ".." included where the system lists them), or null at the end or on
        an error. The entry is overwritten by the next call. Thread of the listing. */
    struct dirent* readdir(DIR* dir);
    /** Ends the listing and frees it: 0, or -1 with errno EBADF for a null listing. */
    int closedir(DIR* dir);

#ifdef __cplusplus
}
#endif
