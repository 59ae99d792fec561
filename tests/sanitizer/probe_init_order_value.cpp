// A global made by a dynamic initialiser, read by the initialiser of another file's global.
namespace {

__attribute__((noinline)) int Compute()
{
    volatile int value = 41;
    return value;
}

}  // namespace

extern int g_value;
int g_value = Compute();
