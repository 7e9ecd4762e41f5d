// Holds a file open the way the game holds a save while it writes it: read
// and write access, only read sharing (no delete sharing). Used by the
// Windows save tests as "another program".
//   windows_holder FILE READY_MARK
// Opens FILE, then creates READY_MARK and waits until it is ended.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const HANDLE held = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "windows_holder: cannot open the file (%lu)\n", ::GetLastError());
        return 1;
    }
    const HANDLE mark = ::CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark == INVALID_HANDLE_VALUE)
        return 1;
    ::CloseHandle(mark);
    ::Sleep(60000);  // ended by the test long before
    ::CloseHandle(held);
    return 0;
}
