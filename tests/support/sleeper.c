/* A stand-in for the game in tests: a program that only waits, the seconds given (60 unless
   told), and is then gone. */
#include <stdlib.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 60;
#if defined(_WIN32)
    Sleep((DWORD)seconds * 1000);
#else
    sleep((unsigned)seconds);
#endif
    return 0;
}
