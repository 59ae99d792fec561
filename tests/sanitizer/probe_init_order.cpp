// The initialiser of this global reads a global of another file: whichever file's globals
// are made first, that is an order the program must not depend on.
#include <cstdio>

extern int g_value;

namespace {

__attribute__((noinline)) int ReadValue() { return g_value + 1; }

int g_reader = ReadValue();

}  // namespace

int main()
{
    std::printf("%d\n", g_reader);
    return 0;
}
