// Reads a local variable through its address after its function has returned.
#include <cstdio>

namespace {

int* volatile g_kept = nullptr;

__attribute__((noinline)) void Keep(int* p) { g_kept = p; }

__attribute__((noinline)) void KeepLocalAddress()
{
    int local = 42;
    Keep(&local);
}

}  // namespace

int main()
{
    KeepLocalAddress();
    std::printf("%d\n", *g_kept);
    return 0;
}
