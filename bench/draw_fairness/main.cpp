// Measures whether the draws of the program are fair, with the random source and
// the clock the program itself uses, reseeded as the roulette reseeds them.
// One line per figure: its statistic, degrees of freedom and p-value. The exit
// status is 1 when any p-value is below kFailBelow or a set is malformed.

#include "base/Clock.h"
#include "base/DefaultRandomSource.h"
#include "base/SystemClock.h"
#include "predict/DrawEngine.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr double kFailBelow = 1e-4;
constexpr long long kNumberDraws = 10'000'000;
constexpr int kFlashCycle = 8;  // draws between the roulette's flash reseeds
constexpr long long kSets = 2'000'000;
constexpr int kNumbers = kLotoMax;  // 31
constexpr int kRunTrials = 20'000;

// ---------------------------------------------------------------------------
// Regularized upper incomplete gamma Q(a, x) = Γ(a, x) / Γ(a): the series for
// P when x < a + 1 (where Q is not small, so 1 - P loses nothing that matters),
// Lentz's continued fraction for Q otherwise. Relative accuracy near 1e-13.

double logPrefactor(double a, double x)
{
    return a * std::log(x) - x - std::lgamma(a);
}

double lowerSeries(double a, double x)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 100000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * 1e-16)
            break;
    }
    return sum * std::exp(logPrefactor(a, x));
}

double upperContinuedFraction(double a, double x)
{
    constexpr double kTiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::abs(d) < kTiny)
            d = kTiny;
        c = b + an / c;
        if (std::abs(c) < kTiny)
            c = kTiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1.0) < 1e-16)
            break;
    }
    return std::exp(logPrefactor(a, x)) * h;
}

double upperGammaQ(double a, double x)
{
    if (x <= 0.0)
        return 1.0;
    if (x < a + 1.0)
        return 1.0 - lowerSeries(a, x);
    return upperContinuedFraction(a, x);
}

double chiSquarePValue(double statistic, double degrees)
{
    return upperGammaQ(degrees / 2.0, statistic / 2.0);
}

// Checks against closed forms: for a whole number a, Q(a, x) is the Poisson sum
// e^-x * sum_{j<a} x^j / j!; for a = 1/2 it is erfc(sqrt x).
double poissonTail(int a, double x)
{
    double sum = 0.0;
    for (int j = 0; j < a; ++j)
        sum += std::exp(j * std::log(x) - x - std::lgamma(j + 1.0));
    return sum;
}

bool gammaSelfCheck()
{
    bool ok = true;
    const auto check = [&ok](double a, double x, double expected) {
        const double q = upperGammaQ(a, x);
        if (!(std::abs(q - expected) <= 1e-10 * expected)) {
            std::printf("gamma self-check failed: Q(%g, %g) = %.15g, expected %.15g\n", a, x, q, expected);
            ok = false;
        }
    };
    for (const double x : {0.01, 0.5, 2.0, 10.0, 30.0})
        check(0.5, x, std::erfc(std::sqrt(x)));
    for (const int a : {1, 15, 217}) {
        for (const double f : {0.5, 0.8, 0.95, 1.0, 1.05, 1.2, 1.5}) {
            const double x = a * f + 1.0;
            check(a, x, poissonTail(a, x));
        }
    }
    return ok;
}

// ---------------------------------------------------------------------------

struct Report {
    bool failed = false;

    void figure(const char* name, double statistic, double degrees, double p, const char* note = "")
    {
        const bool bad = !(p >= kFailBelow);
        failed = failed || bad;
        std::printf("%-52s chi2 = %14.3f  df = %6.0f  p = %.4f%s%s\n", name, statistic, degrees, p,
                    bad ? "  FAIL" : "", note);
    }
};

double chiSquareUniform(const std::vector<long long>& counts, double expected)
{
    double statistic = 0.0;
    for (const long long c : counts) {
        const double d = static_cast<double>(c) - expected;
        statistic += d * d / expected;
    }
    return statistic;
}

class FixedDateClock final : public Clock {
public:
    float SecondsOfDay() const override { return 0.0f; }
    Ymd TodayYmd() const override { return m_today; }
    qint64 monotonicNs() const override { return 0; }
    void setToday(Ymd today) { m_today = today; }

private:
    Ymd m_today;
};

// The seed offset of the main window's start choices over a plain profile,
// as a Start press would add it to the clock.
float sampleSeedOffset()
{
    ProfileTexts profile;
    profile[0] = QStringLiteral(u"1975");
    profile[1] = QStringLiteral(u"0930");
    profile[5] = QStringLiteral(u"0216");
    profile[6] = QStringLiteral(u"19990912");
    return static_cast<float>(SeedOffset(WeightChoices{0, 1, 1, 0}, profile));
}

// Index 0 .. C(31,5)-1 of a set of five different numbers, whatever its order.
int subsetIndex(LotoSet set)
{
    std::sort(set.begin(), set.end());
    // Combinatorial number system over the numbers 0..30.
    const auto choose = [](int n, int k) {
        long long r = 1;
        for (int i = 1; i <= k; ++i)
            r = r * (n - k + i) / i;
        return n < k ? 0LL : r;
    };
    long long index = 0;
    for (int i = 0; i < kSetSize; ++i)
        index += choose(set[static_cast<std::size_t>(i)] - 1, i + 1);
    return static_cast<int>(index);
}

void numberFigure(Report& report, DefaultRandomSource& random, const Clock& clock)
{
    std::vector<long long> counts(kNumbers, 0);
    long long outOfRange = 0;
    for (long long i = 0; i < kNumberDraws; ++i) {
        if (i % kFlashCycle == 0)
            random.Reseed(clock.SecondsOfDay());
        const int n = DrawNumber(random);
        if (n < kLotoMin || n > kLotoMax)
            ++outOfRange;
        else
            ++counts[static_cast<std::size_t>(n - 1)];
    }
    const double chi2 = chiSquareUniform(counts, static_cast<double>(kNumberDraws) / kNumbers);
    report.figure("DrawNumber, 10,000,000 draws, 31 bins", chi2, kNumbers - 1, chiSquarePValue(chi2, kNumbers - 1));
    if (outOfRange > 0) {
        std::printf("DrawNumber out of range: %lld  FAIL\n", outOfRange);
        report.failed = true;
    }
}

void setFigures(Report& report, DefaultRandomSource& random, const Clock& clock)
{
    const float offset = sampleSeedOffset();
    std::array<std::vector<long long>, kSetSize> atPosition;
    for (auto& counts : atPosition)
        counts.assign(kNumbers, 0);
    std::vector<long long> pairs(kNumbers * kNumbers, 0);
    std::vector<long long> numbers(kNumbers, 0);
    constexpr int kSubsets = 169911;  // C(31, 5)
    std::vector<long long> subsets(kSubsets, 0);
    long long malformed = 0;
    long long repeatedSeeds = 0;
    float previousSeed = std::numeric_limits<float>::quiet_NaN();

    for (long long s = 0; s < kSets; ++s) {
        const float seed = clock.SecondsOfDay() + offset;  // formed in single precision
        repeatedSeeds += seed == previousSeed ? 1 : 0;
        previousSeed = seed;
        random.Reseed(seed);
        const LotoSet set = DrawDistinctFive(random);
        bool ok = true;
        for (std::size_t a = 0; a < set.size(); ++a) {
            ok = ok && set[a] >= kLotoMin && set[a] <= kLotoMax;
            for (std::size_t b = a + 1; b < set.size(); ++b)
                ok = ok && set[a] != set[b];
        }
        if (!ok) {
            ++malformed;
            continue;
        }
        for (std::size_t a = 0; a < set.size(); ++a) {
            const int x = set[a] - 1;
            ++atPosition[a][static_cast<std::size_t>(x)];
            ++numbers[static_cast<std::size_t>(x)];
            for (std::size_t b = a + 1; b < set.size(); ++b) {
                const int y = set[b] - 1;
                ++pairs[static_cast<std::size_t>(std::min(x, y) * kNumbers + std::max(x, y))];
            }
        }
        ++subsets[static_cast<std::size_t>(subsetIndex(set))];
    }
    if (malformed > 0) {
        std::printf("sets with a repeat or a number out of range: %lld  FAIL\n", malformed);
        report.failed = true;
    }
    const double sets = static_cast<double>(kSets - malformed);
    std::printf("reseeds before a set with the same value as the reseed before: %.3f%% (seed offset %.0f)\n",
                100.0 * static_cast<double>(repeatedSeeds) / kSets, static_cast<double>(offset));

    for (int p = 0; p < kSetSize; ++p) {
        char name[80];
        std::snprintf(name, sizeof name, "DrawDistinctFive, position %d, 31 bins", p + 1);
        const double chi2 = chiSquareUniform(atPosition[static_cast<std::size_t>(p)], sets / kNumbers);
        report.figure(name, chi2, kNumbers - 1, chiSquarePValue(chi2, kNumbers - 1));
    }

    // The ten pairs of one set are not independent of each other, so the plain
    // chi-square of the 465 pair counts does not follow the chi-square law with
    // 464 degrees of freedom. Its quadratic form splits into two parts that do:
    // the part carried by how often each number occurs (30 degrees of freedom)
    // and the rest, the pairs beyond single-number frequencies (434). Each part
    // is scaled by its own covariance eigenvalue for a uniform 5-subset of 31.
    constexpr double n = kNumbers;
    constexpr double k = kSetSize;
    constexpr double pi2 = k * (k - 1) / (n * (n - 1));
    constexpr double pi3 = pi2 * (k - 2) / (n - 2);
    constexpr double pi4 = pi3 * (k - 3) / (n - 3);
    constexpr double c0 = pi2 - pi2 * pi2;  // a pair with itself
    constexpr double c1 = pi3 - pi2 * pi2;  // pairs sharing one number
    constexpr double c2 = pi4 - pi2 * pi2;  // disjoint pairs
    constexpr double lambdaPairs = c0 - 2 * c1 + c2;
    constexpr double lambdaNumbers = c0 + (n - 4) * c1 + (3 - n) * c2;

    double total = 0.0;
    std::vector<double> perNumber(kNumbers, 0.0);
    for (int x = 0; x < kNumbers; ++x) {
        for (int y = x + 1; y < kNumbers; ++y) {
            const double d = static_cast<double>(pairs[static_cast<std::size_t>(x * kNumbers + y)]) - sets * pi2;
            total += d * d;
            perNumber[static_cast<std::size_t>(x)] += d;
            perNumber[static_cast<std::size_t>(y)] += d;
        }
    }
    double numberPart = 0.0;
    for (const double s : perNumber)
        numberPart += s * s;
    numberPart /= n - 2;
    const double pairPart = total - numberPart;

    const double rawChi2 = total / (sets * pi2);
    const double pairChi2 = pairPart / (sets * lambdaPairs);
    const double numberChi2 = numberPart / (sets * lambdaNumbers);
    const double pairDegrees = n * (n - 3) / 2;  // 434
    char note[96];
    std::snprintf(note, sizeof note, "  (plain chi2 of the 465 counts %.1f)", rawChi2);
    report.figure("DrawDistinctFive, 465 pairs beyond number frequency", pairChi2, pairDegrees,
                  chiSquarePValue(pairChi2, pairDegrees), note);
    report.figure("DrawDistinctFive, numbers of all positions", numberChi2, n - 1,
                  chiSquarePValue(numberChi2, n - 1));

    // Every set of five equally likely: all C(31,5) = 169,911 sets, about 11.8 each.
    const double subsetChi2 = chiSquareUniform(subsets, sets / kSubsets);
    report.figure("DrawDistinctFive, all 169,911 sets of five", subsetChi2, kSubsets - 1,
                  chiSquarePValue(subsetChi2, kSubsets - 1));
}

void luckyFigures(Report& report, DefaultRandomSource& random)
{
    FixedDateClock clock;
    const QDate first(1900, 1, 1);
    const QDate last(2100, 12, 31);
    std::map<int, int> numberOfKey;  // key sum -> lucky number
    std::vector<int> dayKeys;        // key sum of every day in turn
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const int sum = d.year() + d.month() + d.day();
        dayKeys.push_back(sum);
        if (!numberOfKey.count(sum)) {
            clock.setToday(Ymd{d.year(), d.month(), d.day()});
            numberOfKey[sum] = LuckyNumber(random, clock).number;
        }
    }

    std::vector<long long> counts(kNumbers, 0);
    for (const auto& [sum, number] : numberOfKey)
        ++counts[static_cast<std::size_t>(number - 1)];
    const double keys = static_cast<double>(numberOfKey.size());
    const double chi2 = chiSquareUniform(counts, keys / kNumbers);
    char name[96];
    std::snprintf(name, sizeof name, "LuckyNumber, %zu keys of 1900..2100, 31 bins", numberOfKey.size());
    report.figure(name, chi2, kNumbers - 1, chiSquarePValue(chi2, kNumbers - 1));

    // Longest run of days in a row with the same lucky number. The days reuse
    // the same few hundred keys in a fixed pattern, so a fair source's figure is
    // found by giving every key an independent uniform number many times over
    // the same calendar.
    const int minKey = numberOfKey.begin()->first;
    std::vector<int> dayIndex;
    dayIndex.reserve(dayKeys.size());
    for (const int sum : dayKeys)
        dayIndex.push_back(sum - minKey);
    const auto longestRun = [&dayIndex](const std::vector<int>& numberOf) {
        int longest = 1;
        int run = 1;
        for (std::size_t i = 1; i < dayIndex.size(); ++i) {
            run = numberOf[static_cast<std::size_t>(dayIndex[i])] == numberOf[static_cast<std::size_t>(dayIndex[i - 1])]
                ? run + 1
                : 1;
            longest = std::max(longest, run);
        }
        return longest;
    };
    std::vector<int> actual(static_cast<std::size_t>(numberOfKey.rbegin()->first - minKey + 1), 0);
    for (const auto& [sum, number] : numberOfKey)
        actual[static_cast<std::size_t>(sum - minKey)] = number;
    const int observed = longestRun(actual);

    std::mt19937_64 fair(20261220);
    std::uniform_int_distribution<int> uniform(kLotoMin, kLotoMax);
    std::vector<int> simulated(actual.size());
    std::map<int, int> histogram;
    long long atLeast = 0;
    double sum = 0.0;
    for (int t = 0; t < kRunTrials; ++t) {
        for (int& v : simulated)
            v = uniform(fair);
        const int run = longestRun(simulated);
        ++histogram[run];
        sum += run;
        if (run >= observed)
            ++atLeast;
    }
    const double p = static_cast<double>(atLeast + 1) / (kRunTrials + 1);
    const bool bad = p < kFailBelow;
    report.failed = report.failed || bad;
    std::printf("%-52s run = %d days  fair source: mean %.2f, P(run >= %d) = %.4f (%d trials)%s\n",
                "LuckyNumber, longest run on consecutive days", observed, sum / kRunTrials, observed, p,
                kRunTrials, bad ? "  FAIL" : "");
    std::printf("%-52s", "  fair longest-run distribution:");
    for (const auto& [run, count] : histogram)
        std::printf(" %d:%.4f", run, static_cast<double>(count) / kRunTrials);
    std::printf("\n");
}

}  // namespace

int main()
{
    if (!gammaSelfCheck())
        return 2;
    const auto start = std::chrono::steady_clock::now();
    SystemClock clock;
    DefaultRandomSource random;
    Report report;

    numberFigure(report, random, clock);
    setFigures(report, random, clock);
    luckyFigures(report, random);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s (every p-value at least %.4f required), %.1f s\n", report.failed ? "FAILED" : "fair", kFailBelow,
                seconds);
    return report.failed ? 1 : 0;
}
