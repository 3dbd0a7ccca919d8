// Kernel declarations of the platform's Win32 subset: heaps, thread-local slots, files,
// global memory, events and mutexes, waits, time, the last-error value, the program's
// module and command line, and its resources.
//
// Calls behave as their Win32 counterparts document: failures return NULL, FALSE,
// INVALID_HANDLE_VALUE or the documented sentinel and set the calling thread's last-error
// value. A call that control.h's zp_fail_next makes fail reports:
//   HeapCreate, HeapAlloc, GlobalAlloc   NULL, ERROR_NOT_ENOUGH_MEMORY
//   TlsAlloc                             TLS_OUT_OF_INDEXES, ERROR_NO_MORE_ITEMS
//   CreateFileA                          INVALID_HANDLE_VALUE, ERROR_ACCESS_DENIED
//   ReadFile, WriteFile                  FALSE, ERROR_READ_FAULT or ERROR_WRITE_FAULT
#pragma once

// A resource script (zoruvu-rc defines RC_INVOKED) needs none of the C library.
#ifndef RC_INVOKED
#include <stdarg.h>
#include <string.h>
#endif

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Error codes -------------------------------------------------------------------------

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_NOT_READY 21L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_DISCARDED 157L
#define ERROR_NOT_LOCKED 158L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_MR_MID_NOT_FOUND 317L
#define ERROR_ARITHMETIC_OVERFLOW 534L
#define ERROR_NOACCESS 998L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_TIMEOUT 1460L

ZP_API DWORD WINAPI GetLastError(void);
ZP_API void WINAPI SetLastError(DWORD error);

// ---- Shared records ----------------------------------------------------------------------

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Only Offset and OffsetHigh are used: a synchronous read or write at that position.
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

ZP_API BOOL WINAPI CloseHandle(HANDLE object);

// ---- Heaps -------------------------------------------------------------------------------

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GROWABLE 0x00000002
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010
#define HEAP_CREATE_ENABLE_EXECUTE 0x00040000

// A private heap. maximum_size 0 makes it growable; otherwise the sum of its blocks never
// exceeds maximum_size. HeapDestroy frees every block still allocated from it. Every heap
// is serialised (HEAP_NO_SERIALIZE is accepted and ignored).
ZP_API HANDLE WINAPI HeapCreate(DWORD options, SIZE_T initial_size, SIZE_T maximum_size);
ZP_API BOOL WINAPI HeapDestroy(HANDLE heap);
ZP_API LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
ZP_API LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
// HeapFree(heap, 0, NULL) succeeds; a block of another heap fails with ERROR_INVALID_PARAMETER.
ZP_API BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block);
// (SIZE_T)-1 when the block is not one of the heap's.
ZP_API SIZE_T WINAPI HeapSize(HANDLE heap, DWORD flags, LPCVOID block);
// The process heap: always there, never destroyed.
ZP_API HANDLE WINAPI GetProcessHeap(void);

#define PROCESS_HEAP_REGION 0x0001
#define PROCESS_HEAP_UNCOMMITTED_RANGE 0x0002
#define PROCESS_HEAP_ENTRY_BUSY 0x0004
#define PROCESS_HEAP_ENTRY_MOVEABLE 0x0010
#define PROCESS_HEAP_ENTRY_DDESHARE 0x0020

typedef struct _PROCESS_HEAP_ENTRY {
  PVOID lpData;
  DWORD cbData;
  BYTE cbOverhead;
  BYTE iRegionIndex;
  WORD wFlags;
  union {
    struct {
      HANDLE hMem;
      DWORD dwReserved[3];
    } Block;
    struct {
      DWORD dwCommittedSize;
      DWORD dwUnCommittedSize;
      LPVOID lpFirstBlock;
      LPVOID lpLastBlock;
    } Region;
  };
} PROCESS_HEAP_ENTRY, *LPPROCESS_HEAP_ENTRY, *PPROCESS_HEAP_ENTRY;

// Steps through the heap's allocated blocks in address order: start with lpData NULL; each
// call fills the entry with the next block (wFlags PROCESS_HEAP_ENTRY_BUSY). After the last
// block it returns FALSE with ERROR_NO_MORE_ITEMS. This heap reports no regions or free ranges.
ZP_API BOOL WINAPI HeapWalk(HANDLE heap, LPPROCESS_HEAP_ENTRY entry);

// ---- Thread-local slots and module notifications -----------------------------------------

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)
#define TLS_MINIMUM_AVAILABLE 64

// Reasons passed to a module's entry (control.h, zp_register_module).
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// A new slot reads NULL on every thread. TlsGetValue clears the last error when it
// succeeds, so that a stored NULL can be told from a failure.
ZP_API DWORD WINAPI TlsAlloc(void);
ZP_API BOOL WINAPI TlsFree(DWORD index);
ZP_API LPVOID WINAPI TlsGetValue(DWORD index);
ZP_API BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);

ZP_API DWORD WINAPI GetCurrentThreadId(void);

// ---- Files -------------------------------------------------------------------------------

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

// Files over POSIX. Backslashes in a path are directory separators, as in Win32. Share
// modes are enforced between the handles of this process: an open that the share mode of
// an existing handle forbids (or whose own share mode forbids an existing handle's access)
// fails with ERROR_SHARING_VIOLATION. A directory cannot be opened (ERROR_ACCESS_DENIED).
// CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS when the file was there.
ZP_API HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share_mode,
                                 LPSECURITY_ATTRIBUTES security, DWORD creation,
                                 DWORD flags_and_attributes, HANDLE template_file);
#ifndef UNICODE
#define CreateFile CreateFileA
#endif
ZP_API DWORD WINAPI GetFileSize(HANDLE file, LPDWORD size_high);
// Reads until `bytes` are read or the end of the file; *bytes_read tells how many (0 at the end).
ZP_API BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD bytes_read,
                            LPOVERLAPPED overlapped);
ZP_API BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD bytes_written,
                             LPOVERLAPPED overlapped);
// Without distance_high the distance is a signed 32-bit value and a position beyond 32 bits
// fails. A negative position fails with ERROR_NEGATIVE_SEEK. Success clears the last error.
ZP_API DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distance_high,
                                   DWORD method);
ZP_API BOOL WINAPI SetEndOfFile(HANDLE file);
ZP_API BOOL WINAPI FlushFileBuffers(HANDLE file);
ZP_API BOOL WINAPI DeleteFileA(LPCSTR name);
#ifndef UNICODE
#define DeleteFile DeleteFileA
#endif

// ---- Directories and attributes ------------------------------------------------------------
//
// Paths the platform gives out (GetCurrentDirectoryA, GetTempPathA, GetModuleFileNameA) are
// the host's, with '/' between folders; every call here takes '/' and '\\' alike. Code that
// looks for the last separator to cut a file name off looks for both.

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

// A directory is FILE_ATTRIBUTE_DIRECTORY, any other file FILE_ATTRIBUTE_ARCHIVE (as a file
// written on Windows is), with FILE_ATTRIBUTE_READONLY for a file this process may not
// write and FILE_ATTRIBUTE_HIDDEN for a name starting with '.', as the host hides them.
// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND (or ERROR_PATH_NOT_FOUND when a folder
// on the way is missing) when there is no such file.
ZP_API DWORD WINAPI GetFileAttributesA(LPCSTR name);
// FALSE with ERROR_ALREADY_EXISTS when the name is taken, ERROR_PATH_NOT_FOUND when a
// folder on the way is missing. The security attributes are not used.
ZP_API BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security);
// Removes an empty directory: FALSE with ERROR_DIR_NOT_EMPTY when it holds anything,
// ERROR_DIRECTORY when the name is a file's.
ZP_API BOOL WINAPI RemoveDirectoryA(LPCSTR name);
// The working directory (the folder relative names are resolved in), without a separator
// at its end. Returns its length without the NUL; when it does not fit in `size` bytes
// (or `buffer` is NULL), the size it needs with the NUL, and the buffer is left as it is.
ZP_API DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer);
// FALSE with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND for a missing folder,
// ERROR_DIRECTORY for a file.
ZP_API BOOL WINAPI SetCurrentDirectoryA(LPCSTR name);
// The folder for temporary files, ending with '/': TMPDIR when it is set, else /tmp/ (a
// relative TMPDIR taken from the working directory). The size rule is
// GetCurrentDirectoryA's. The folder is not checked, as in Win32.
ZP_API DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer);
#ifndef UNICODE
#define GetFileAttributes GetFileAttributesA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetTempPath GetTempPathA
#endif

// ---- Finding files -------------------------------------------------------------------------

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
#ifndef UNICODE
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef PWIN32_FIND_DATAA PWIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;
#endif

// The files and folders of one folder whose names match the last part of `pattern`, which
// may hold wildcards, compared without regard to case as Win32 compares them: '*' stands
// for any run of characters; '?' for one character, or for none where the name has a '.'
// or ends; a '*' just before a '.' does not run past the name's last '.'; and a '.' that
// ends the pattern, or that only wildcards follow, also stands for the end of a name
// without one. So "*.*" finds every name, "*." the names without an extension, and
// "lev??.dat" finds "lev1.dat" and "lev12.dat". The folder's own "." and ".." match as
// they do in Win32 (a pattern of "*" gives them first). Names come in the order of their
// upper-case forms. The folder part takes no wildcards (ERROR_INVALID_NAME).
// The record holds the attributes (as GetFileAttributesA gives them), the size, the times
// (the creation time where the host's file system keeps one, else the last write) and the
// name; cAlternateFileName is empty (there are no short names). INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when there is no such
// folder.
ZP_API HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found);
// The next match; FALSE with ERROR_NO_MORE_FILES after the last.
ZP_API BOOL WINAPI FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA found);
// Ends a search of FindFirstFileA (not CloseHandle); FALSE with ERROR_INVALID_HANDLE for
// anything else.
ZP_API BOOL WINAPI FindClose(HANDLE search);
#ifndef UNICODE
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#endif

// ---- Global memory -----------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A GMEM_FIXED block's handle is its address. A GMEM_MOVEABLE block is reached through
// GlobalLock, which counts locks; a moveable block of size 0 is discarded and locks to NULL.
ZP_API HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// Grows or shrinks a block. An unlocked moveable block may move; a fixed or locked block
// moves only when flags hold GMEM_MOVEABLE (a fixed block then gets a new handle).
ZP_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
ZP_API LPVOID WINAPI GlobalLock(HGLOBAL memory);
// TRUE while locks remain; FALSE with NO_ERROR when the last lock went, FALSE with
// ERROR_NOT_LOCKED when the block was not locked (a fixed block is never locked).
ZP_API BOOL WINAPI GlobalUnlock(HGLOBAL memory);
// NULL on success, the handle itself when it is not a global block.
ZP_API HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
ZP_API SIZE_T WINAPI GlobalSize(HGLOBAL memory);
ZP_API HGLOBAL WINAPI GlobalHandle(LPCVOID pointer);

// ---- Arithmetic and time -----------------------------------------------------------------

// number * numerator / denominator with a 64-bit product, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit in an int.
ZP_API int WINAPI MulDiv(int number, int numerator, int denominator);
// Milliseconds since an arbitrary start, wrapping at 2^32.
ZP_API DWORD WINAPI GetTickCount(void);
ZP_API ULONGLONG WINAPI GetTickCount64(void);
ZP_API void WINAPI Sleep(DWORD milliseconds);
ZP_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
ZP_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// ---- Dates and times --------------------------------------------------------------------

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 January .. 12 December
  WORD wDayOfWeek;  // 0 Sunday .. 6 Saturday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// The date and time now, from the host's clock: in UTC (GetSystemTime), in the host's time
// zone (GetLocalTime, as the TZ variable sets it), and as a FILETIME in UTC (100-nanosecond
// steps since 1 January 1601).
ZP_API void WINAPI GetSystemTime(LPSYSTEMTIME time);
ZP_API void WINAPI GetLocalTime(LPSYSTEMTIME time);
ZP_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
// Between the two forms, in the same time zone (wDayOfWeek is worked out; the input's is not
// read). FALSE with ERROR_INVALID_PARAMETER for a date or time out of range (before 1601,
// after 30827, a 30 February, an hour of 24, ...) or a FILETIME beyond 0x7FFFFFFFFFFFFFFF.
ZP_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time);
ZP_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time);

// The ANSI code page of the simulated machine (control.h, ZpDisplayConfig::ansi_code_page).
ZP_API UINT WINAPI GetACP(void);

// ---- The system: its version and its memory ---------------------------------------------
//
// The platform reports a fixed version, that of Windows XP Professional with Service Pack 3
// (5.1, build 2600, the NT platform), which programs of the era accept: those that want
// Windows 95 or later, NT 4 or later, or DirectX-era NT, all take it.

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001
#define VER_SUITE_SINGLEUSERTS 0x00000100

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;

typedef struct _OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXA, *POSVERSIONINFOEXA, *LPOSVERSIONINFOEXA;
#ifndef UNICODE
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef POSVERSIONINFOA POSVERSIONINFO;
typedef LPOSVERSIONINFOA LPOSVERSIONINFO;
typedef OSVERSIONINFOEXA OSVERSIONINFOEX;
typedef POSVERSIONINFOEXA POSVERSIONINFOEX;
typedef LPOSVERSIONINFOEXA LPOSVERSIONINFOEX;
#endif

// The version packed as Win32 packs it: the major version in the low byte, the minor in the
// next, the build in the high word (its top bit clear: the NT platform), 0x0A280105.
ZP_API DWORD WINAPI GetVersion(void);
// Fills an OSVERSIONINFOA or OSVERSIONINFOEXA by its dwOSVersionInfoSize ("Service Pack 3",
// service pack 3.0, VER_SUITE_SINGLEUSERTS, VER_NT_WORKSTATION); FALSE with
// ERROR_INSUFFICIENT_BUFFER for another size.
ZP_API BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info);
#ifndef UNICODE
#define GetVersionEx GetVersionExA
#endif

typedef struct _MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

// The host's memory as a 32-bit program of the era sees it on a machine with more than it
// can count: every size is at most 2 GiB - 1 (0x7FFFFFFF), so a game that keeps it in a
// DWORD or an int gets a large positive number, never a wrapped one. dwMemoryLoad is the
// percentage of the host's memory in use; the page file is the memory with the swap; the
// virtual space is a 32-bit program's 2 GiB less 128 KiB, of which what this process holds
// is taken. dwLength is set by the call.
ZP_API void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status);

// ---- Events, mutexes and waits -----------------------------------------------------------

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// Named objects are shared within the process: creating a name that exists returns a new
// handle to the existing object and sets ERROR_ALREADY_EXISTS; a name held by an object of
// the other kind fails with ERROR_INVALID_HANDLE.
ZP_API HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manual_reset,
                                  BOOL initial_state, LPCSTR name);
#ifndef UNICODE
#define CreateEvent CreateEventA
#endif
ZP_API BOOL WINAPI SetEvent(HANDLE event);
ZP_API BOOL WINAPI ResetEvent(HANDLE event);
// A mutex is recursive for its owner. When the owner thread ends without releasing it, the
// mutex is abandoned: the next wait that takes it returns WAIT_ABANDONED(_0 + i).
ZP_API HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initial_owner,
                                  LPCSTR name);
#ifndef UNICODE
#define CreateMutex CreateMutexA
#endif
// FALSE with ERROR_NOT_OWNER when the calling thread does not own the mutex.
ZP_API BOOL WINAPI ReleaseMutex(HANDLE mutex);
// Threads (CreateThread) can be waited on too: they are signalled once they have ended.
ZP_API DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds);
ZP_API DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                           DWORD milliseconds);

// ---- Threads and critical sections ---------------------------------------------------------

#define STILL_ACTIVE 259
#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID parameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// Starts `start(parameter)` on a new thread and returns its handle (CloseHandle it; the
// thread runs on without it). Registered modules get DLL_THREAD_ATTACH on the new thread
// before it starts and DLL_THREAD_DETACH after it returns, then its owned mutexes are
// abandoned and its handle is signalled: WaitForSingleObject on it returns once all that is
// done. The routine's result is the exit code. The thread gets at least the host's default
// stack, more when `stack_size` asks for more. With CREATE_SUSPENDED it starts at
// ResumeThread. `thread_id` (may be NULL) receives the id GetCurrentThreadId gives in it.
// NULL with ERROR_INVALID_PARAMETER for a NULL routine, ERROR_NOT_ENOUGH_MEMORY when no
// thread can be made.
ZP_API HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack_size,
                                  LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                  LPDWORD thread_id);
// Lowers the suspend count of a thread made with CREATE_SUSPENDED, which starts at 0; returns
// the count before (0 for a running thread), or (DWORD)-1 with ERROR_INVALID_HANDLE.
ZP_API DWORD WINAPI ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs (or waits to start), then its exit code. FALSE with
// ERROR_INVALID_HANDLE for a handle that is no thread.
ZP_API BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exit_code);

// A critical section is a lock that its owner may take again (each Enter needs its Leave).
// The record is Win32's; the platform keeps the lock in LockCount, the owner's thread id in
// OwningThread and the depth in RecursionCount, and needs no other memory, so a section that
// is all zeros is a free one and DeleteCriticalSection frees nothing. Leaving a section the
// caller does not own changes nothing.
typedef struct _RTL_CRITICAL_SECTION_DEBUG* PRTL_CRITICAL_SECTION_DEBUG;
typedef struct _RTL_CRITICAL_SECTION {
  PRTL_CRITICAL_SECTION_DEBUG DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  HANDLE LockSemaphore;
  ULONG_PTR SpinCount;
} RTL_CRITICAL_SECTION, *PRTL_CRITICAL_SECTION;
typedef RTL_CRITICAL_SECTION CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

ZP_API void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
// As InitializeCriticalSection; a taker tries `spin_count` times before it sleeps. TRUE.
ZP_API BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section,
                                                         DWORD spin_count);
ZP_API void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
// TRUE when the section was free or already the caller's (it is then taken once more).
ZP_API BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
ZP_API void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
ZP_API void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);

// Atomic operations on 32-bit values and pointers, each a full barrier as in Win32.
// Increment and Decrement give the new value; Exchange, CompareExchange and ExchangeAdd the
// value before. CompareExchange stores `exchange` only where the value was `comparand`.
ZP_API LONG WINAPI InterlockedIncrement(LONG volatile* addend);
ZP_API LONG WINAPI InterlockedDecrement(LONG volatile* addend);
ZP_API LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value);
ZP_API LONG WINAPI InterlockedCompareExchange(LONG volatile* destination, LONG exchange,
                                              LONG comparand);
ZP_API LONG WINAPI InterlockedExchangeAdd(LONG volatile* addend, LONG value);
ZP_API PVOID WINAPI InterlockedExchangePointer(PVOID volatile* target, PVOID value);
ZP_API PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* destination,
                                                      PVOID exchange, PVOID comparand);

// ---- The program: its module and command line -------------------------------------------

// The handle of a loaded module. NULL names the program itself: its handle is the hInstance
// that WinMain receives. A name is matched, without regard to case, against the program's
// file name, with or without a ".exe" ending (a name without an extension is looked for
// as given and with ".exe"); other names fail with ERROR_MOD_NOT_FOUND.
ZP_API HMODULE WINAPI GetModuleHandleA(LPCSTR module_name);
#ifndef UNICODE
#define GetModuleHandle GetModuleHandleA
#endif
// The program's command line as Windows gives it: the program name first, then the
// arguments, each quoted by Windows' rules where it holds spaces, tabs or quotes, so that
// a program that splits it the Windows way gets the arguments it was started with. The
// string lives as long as the process.
ZP_API LPSTR WINAPI GetCommandLineA(void);
#ifndef UNICODE
#define GetCommandLine GetCommandLineA
#endif
// The path of the module's file: for NULL (or the program's handle) the program's, as the
// host started it, else the shared object's. The result is the length copied without the
// NUL. When the path does not fit in `size` bytes it is cut to size - 1 bytes and a NUL, the
// result is `size` and the last error ERROR_INSUFFICIENT_BUFFER (with size 0 nothing is
// written). 0 with ERROR_MOD_NOT_FOUND for a handle that is no module.
ZP_API DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
#ifndef UNICODE
#define GetModuleFileName GetModuleFileNameA
#endif
// Ends the process with `exit_code`, as a return from main would: the modules are told
// (DLL_PROCESS_DETACH through the shared library's unloading) and buffered output written.
ZP_API __attribute__((noreturn)) void WINAPI ExitProcess(UINT exit_code);

// The entry point a program may define instead of main, as on Windows. Linked with the
// package's flags (zoruvu_main), the program starts there with its module handle, no
// previous instance, the command line after the program name (GetCommandLineA without
// its first argument and the blanks after it) and SW_SHOWNORMAL. Declared here so that
// the program's definition gets C linkage, as Windows' headers make it.
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line,
                   int show_command);

// ---- Resources ---------------------------------------------------------------------------
//
// A program's resources are compiled from its .rc script by zoruvu-rc (or the CMake
// function zoruvu_add_resources) into the program, and belong to its module. Names and
// types are strings, matched without regard to case, or numbers made by MAKEINTRESOURCE;
// a string "#123" stands for the number 123. The data are as Win32 keeps them: a bitmap
// without its file header, icons and cursors as separate images and a group directory,
// strings in blocks of 16.

typedef struct HRSRC__* HRSRC;

// NULL with ERROR_RESOURCE_DATA_NOT_FOUND when the module has no resources,
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND when it has none of that
// type or name, ERROR_MOD_NOT_FOUND for a handle that is no module.
ZP_API HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
#ifndef UNICODE
#define FindResource FindResourceA
#endif
// As FindResourceA (whose arguments come in the other order); every resource is of the
// neutral language, so the language is not compared.
ZP_API HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
#ifndef UNICODE
#define FindResourceEx FindResourceExA
#endif
// A handle to the resource's data, which stay in place for the life of the process;
// LockResource gives their address. Resources are read only.
ZP_API HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
ZP_API LPVOID WINAPI LockResource(HGLOBAL resource_data);
ZP_API DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
// Does nothing and returns FALSE, as in Win32: resources need no freeing.
ZP_API BOOL WINAPI FreeResource(HGLOBAL resource_data);
// ---- Memory and strings ------------------------------------------------------------------

#define RtlZeroMemory(destination, length) memset((destination), 0, (length))
#define RtlFillMemory(destination, length, fill) memset((destination), (fill), (length))
#define RtlCopyMemory(destination, source, length) memcpy((destination), (source), (length))
#define RtlMoveMemory(destination, source, length) memmove((destination), (source), (length))
#define ZeroMemory RtlZeroMemory
#define FillMemory RtlFillMemory
// The blocks must not overlap; MoveMemory copies overlapping blocks.
#define CopyMemory RtlCopyMemory
#define MoveMemory RtlMoveMemory

// The length of a NUL-terminated string in bytes; 0 for NULL.
ZP_API int WINAPI lstrlenA(LPCSTR text);
// Copies `source` with its NUL into `destination`; returns `destination`, or NULL when
// either pointer is NULL.
ZP_API LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source);
// Copies at most `length` - 1 bytes of `source` and always ends `destination` with a NUL
// (nothing is written when `length` is 0 or less); returns `destination`, or NULL when
// either pointer is NULL.
ZP_API LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int length);
// Appends `source` to `destination`; returns `destination`, or NULL when either is NULL.
ZP_API LPSTR WINAPI lstrcatA(LPSTR destination, LPCSTR source);
// Compare as Win32's word sort does for the ANSI code page (GetACP): characters are
// weighed in levels. First by kind and letter alone: symbols and punctuation (by code)
// before digits, digits before letters, letters alphabetically with accented letters
// beside their base letter ('e' < 'é' < 'f') and without regard to case; hyphens and
// apostrophes count for nothing at this level, so "coop" and "co-op" sort together. Then
// accents (the unaccented first), then case (lower before upper: "a" < "A" < "b"; not in
// lstrcmpiA), and last the hyphens and apostrophes (a word without them first). Bytes
// outside ASCII in other code pages weigh by their value after ASCII letters. NULL
// compares as an empty string. The result is negative, 0 or positive.
ZP_API int WINAPI lstrcmpA(LPCSTR first, LPCSTR second);
ZP_API int WINAPI lstrcmpiA(LPCSTR first, LPCSTR second);
#ifndef UNICODE
#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#endif

// ---- Initialization files ------------------------------------------------------------------
//
// Private profiles: .ini files of "[section]" lines and "key=value" lines under them, where
// section and key names compare without regard to case, blanks around names and values are
// dropped and lines starting with ';' are comments. `file` is resolved as CreateFileA
// resolves it: a name without a directory is in the working directory (where Win32 would
// look in the Windows directory). Changes replace the file whole through a new file beside
// it, so a failed write leaves the old file as it was.

// Copies the key's value (single or double quotes around it dropped) into `buffer`. Without
// the key, the default (NULL: "") without its trailing blanks, and GetLastError gives
// ERROR_FILE_NOT_FOUND. A NULL `key` lists the section's keys, a NULL `section` the file's
// sections, as NUL-terminated names followed by one more NUL. Text that does not fit is
// cut: the result is then size - 1 for a value and size - 2 for a list (whose last name is
// cut and ends with two NULs). The result counts the characters copied without the last NUL.
ZP_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value,
                                             LPSTR buffer, DWORD size, LPCSTR file);
// The key's value read as a number: leading blanks, a sign, decimal digits or 0x and
// hexadecimal ones; anything after them is ignored and no digits give 0. Without the key,
// the default.
ZP_API UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value,
                                        LPCSTR file);
// The section's lines ("key=value", comments and empty lines left out) as a list, cut as
// GetPrivateProfileStringA cuts lists.
ZP_API DWORD WINAPI GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size,
                                              LPCSTR file);
ZP_API DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file);
// Sets the key (adding the section at the end of the file and the key at the end of the
// section when they are new, and creating the file); a NULL `value` deletes the key, a NULL
// `key` the section with all its lines. All three NULL flushes, which returns FALSE as in
// Win32 (there is nothing to flush: every change is written at once).
ZP_API BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                              LPCSTR file);
#ifndef UNICODE
#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define WritePrivateProfileString WritePrivateProfileStringA
#endif

// ---- Debug output ----------------------------------------------------------------------------

// Writes the text to standard error, as a debugger would show it; a NULL text writes nothing.
ZP_API void WINAPI OutputDebugStringA(LPCSTR text);
#ifndef UNICODE
#define OutputDebugString OutputDebugStringA
#endif

// ---- Local memory ----------------------------------------------------------------------------

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Local blocks are global blocks (as in 32-bit Win32): the same calls with the same flags.
ZP_API HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
ZP_API HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags);
ZP_API LPVOID WINAPI LocalLock(HLOCAL memory);
ZP_API BOOL WINAPI LocalUnlock(HLOCAL memory);
// NULL on success, the handle itself when it is not a block.
ZP_API HLOCAL WINAPI LocalFree(HLOCAL memory);
ZP_API SIZE_T WINAPI LocalSize(HLOCAL memory);

// ---- Message texts ---------------------------------------------------------------------------

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define MAKELANGID(primary, sub) ((((WORD)(sub)) << 10) | (WORD)(primary))

// The text of a message: FORMAT_MESSAGE_FROM_SYSTEM looks the code up among the Win32
// error codes the platform sets and the HRESULTs of DirectDraw, COM and OLE (texts Win32's
// own FormatMessage does not have for DirectDraw's codes; on Windows, name those with a
// table of your own), each ending with "\r\n" as Win32's do; FORMAT_MESSAGE_FROM_STRING
// formats `source`. Every language gives the English text. Inserts %1 to %99 (with an
// optional !printf format!, "s" by default) come from `arguments` (a va_list*, or with
// FORMAT_MESSAGE_ARGUMENT_ARRAY a DWORD_PTR array); %n is a line break, %0 ends the text,
// %% and %. give the character; FORMAT_MESSAGE_IGNORE_INSERTS leaves inserts as they are. A
// nonzero FORMAT_MESSAGE_MAX_WIDTH_MASK part makes each of the text's own line breaks a
// blank (so a system text ends with one, as in Win32); lines are not wrapped. With FORMAT_MESSAGE_ALLOCATE_BUFFER `buffer` is an LPSTR* that receives a
// LocalAlloc block of at least `size` bytes, which the caller frees with LocalFree.
// Returns the characters stored without the NUL; 0 on failure with ERROR_MR_MID_NOT_FOUND
// (an unknown code), ERROR_INSUFFICIENT_BUFFER or ERROR_INVALID_PARAMETER (no buffer, no
// source, an insert without arguments).
ZP_API DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id,
                                   DWORD language_id, LPSTR buffer, DWORD size,
                                   va_list* arguments);
#ifndef UNICODE
#define FormatMessage FormatMessageA
#endif

#ifdef __cplusplus
}
#endif
