#pragma once

#include <algorithm>

namespace quelvo::bench {

// The times of a benchmark's iterations, in milliseconds: their sum (for
// the mean), the longest and how many.
struct Tempos
{
    double somaMs = 0;
    double maxMs = 0;
    int vezes = 0;

    void conta(double ms)
    {
        somaMs += ms;
        maxMs = std::max(maxMs, ms);
        ++vezes;
    }
};

} // namespace quelvo::bench
