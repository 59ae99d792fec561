// Prints the field limit and the reader's line bound, for run.sh to size its seeds
// and inputs from the program's own numbers:
//   max_value_length <characters>
//   max_line_bytes <bytes>
#include "profile/ProfileFormat.h"

#include <cstdio>

int main()
{
    std::printf("max_value_length %lld\nmax_line_bytes %lld\n", static_cast<long long>(ProfileFormat::kMaxValueLength),
                static_cast<long long>(ProfileFormat::kMaxLineBytes));
    return 0;
}
