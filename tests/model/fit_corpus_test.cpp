// Every curve of the fit corpus (model/fit_corpus.h) fits, to the residual
// sum recorded before the second chance learnt to stop early: the
// iteration's own results to the digit, the second chance's within 1 %.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/fit_corpus.h"
#include "model/parameter_calculation.h"

namespace tonark {
namespace {

// One row per corpus curve, in the order FitCorpus builds them: each film with its root-2 twin and
// cuts, then the strips, the logistic step and the sorted samples. Rows are matched to curves by
// position, and the name at each position is checked.
struct RecordedFit {
  // Must equal the CorpusCurve name exactly, with the ", first 12" and ", root 2" suffixes
  // FitCorpus appends; strip names come from to_string substrings, so 0.5 reads "0.5" and 0.2
  // reads "0.20".
  const char* name;
  // The residual sum the fit reached, compared to a relative 1e-12 for iteration rows and within 1
  // % for second-chance rows.
  double sumOfSquares;
  // Which path of the fit gave the result. It is compared exactly, and it also picks the tolerance
  // applied to the sum.
  FitMethod method;
  int iterations;  // of the program's iteration
};

// Short aliases that keep each table row on one line.
constexpr FitMethod kIteration = FitMethod::kIteration;
constexpr FitMethod kSecondChance = FitMethod::kSecondChance;

// As every curve was fitted when the second chance still ran all its starts.
const RecordedFit kRecorded[] = {
    {"4 min", 0.00024714448676575913, kIteration, 7},
    {"4 min, root 2", 0.00024714448676495677, kIteration, 7},
    {"4 min, first 12", 3.67697992472533e-05, kIteration, 126},
    {"4 min, first 12, root 2", 3.6769855685141592e-05, kIteration, 156},
    {"4 min, first 15", 0.00016664468396272581, kIteration, 55},
    {"4 min, first 15, root 2", 0.00016664468170220383, kIteration, 26},
    {"4 min, first 18", 0.00017408519502146432, kIteration, 26},
    {"4 min, first 18, root 2", 0.00017408519502145822, kIteration, 29},
    {"4 min 3e", 0.00034429068216974742, kIteration, 31},
    {"4 min 3e, root 2", 0.00034429068216746328, kIteration, 36},
    {"4 min 3e, first 12", 9.0528980161652049e-05, kSecondChance, 300},
    {"4 min 3e, first 12, root 2", 9.0528980132061258e-05, kSecondChance, 300},
    {"4 min 3e, first 15", 9.5004190468749375e-05, kIteration, 20},
    {"4 min 3e, first 15, root 2", 9.5004190468750974e-05, kIteration, 25},
    {"4 min 3e, first 18", 0.00023531662126464868, kSecondChance, 18},
    {"4 min 3e, first 18, root 2", 0.00023531662126465193, kSecondChance, 12},
    {"5.5 min", 0.00089640915995421841, kIteration, 13},
    {"5.5 min, root 2", 0.00089640915995868131, kIteration, 17},
    {"5.5 min, first 12", 8.2375872374100377e-05, kSecondChance, 300},
    {"5.5 min, first 12, root 2", 7.6981516699934304e-05, kSecondChance, 300},
    {"5.5 min, first 15", 0.00058282109264024473, kSecondChance, 300},
    {"5.5 min, first 15, root 2", 0.00058282109249636763, kSecondChance, 300},
    {"5.5 min, first 18", 0.0007363926781741079, kIteration, 33},
    {"5.5 min, first 18, root 2", 0.00073639267815803081, kIteration, 39},
    {"5.5 min 3e", 0.00020729288057314688, kIteration, 11},
    {"5.5 min 3e, root 2", 0.00020729288057309668, kSecondChance, 8},
    {"5.5 min 3e, first 12", 6.4993252972184222e-05, kIteration, 45},
    {"5.5 min 3e, first 12, root 2", 6.499325297217914e-05, kIteration, 58},
    {"5.5 min 3e, first 15", 0.00010946753521657801, kIteration, 8},
    {"5.5 min 3e, first 15, root 2", 0.00010946753521635342, kIteration, 19},
    {"5.5 min 3e, first 18", 0.00017238177766475509, kIteration, 11},
    {"5.5 min 3e, first 18, root 2", 0.00017238177763382494, kIteration, 17},
    {"7.5 min", 0.00049068157418029465, kIteration, 8},
    {"7.5 min, root 2", 0.00049068157418181752, kIteration, 12},
    {"7.5 min, first 12", 3.7242481600206838e-05, kSecondChance, 62},
    {"7.5 min, first 12, root 2", 3.7242481600209507e-05, kSecondChance, 96},
    {"7.5 min, first 15", 7.083860943915889e-05, kIteration, 46},
    {"7.5 min, first 15, root 2", 7.083860945199896e-05, kIteration, 41},
    {"7.5 min, first 18", 0.00015934895186120796, kIteration, 26},
    {"7.5 min, first 18, root 2", 0.00015934895185969441, kIteration, 33},
    {"7.5 min 3e", 0.00030285619836928319, kIteration, 16},
    {"7.5 min 3e, root 2", 0.00030285619836932921, kIteration, 20},
    {"7.5 min 3e, first 12", 0.00012545540815349644, kIteration, 140},
    {"7.5 min 3e, first 12, root 2", 0.00012488686599363634, kSecondChance, 300},
    {"7.5 min 3e, first 15", 0.00024946848120749944, kSecondChance, 60},
    {"7.5 min 3e, first 15, root 2", 0.0002494684811102863, kSecondChance, 71},
    {"7.5 min 3e, first 18", 0.00027633561566336637, kIteration, 17},
    {"7.5 min 3e, first 18, root 2", 0.00027633561566311592, kIteration, 11},
    {"11 min", 0.00038390806061794195, kSecondChance, 22},
    {"11 min, root 2", 0.00038390806061803075, kIteration, 18},
    {"11 min, first 12", 6.7790689190312933e-05, kSecondChance, 50},
    {"11 min, first 12, root 2", 6.7790689159529627e-05, kSecondChance, 65},
    {"11 min, first 15", 8.6486047633272501e-05, kIteration, 82},
    {"11 min, first 15, root 2", 8.6486046404477671e-05, kSecondChance, 300},
    {"11 min, first 18", 0.00025202105608926025, kSecondChance, 5},
    {"11 min, first 18, root 2", 0.00025202105612284894, kIteration, 33},
    {"11 min 3e", 0.00069210777790212213, kIteration, 20},
    {"11 min 3e, root 2", 0.00069210777790196069, kIteration, 29},
    {"11 min 3e, first 12", 0.00017415673883139509, kIteration, 28},
    {"11 min 3e, first 12, root 2", 0.00017415923072497091, kIteration, 40},
    {"11 min 3e, first 15", 0.00039918036590612984, kIteration, 40},
    {"11 min 3e, first 15, root 2", 0.00039918035633215758, kIteration, 55},
    {"11 min 3e, first 18", 0.00063327104834599792, kIteration, 14},
    {"11 min 3e, first 18, root 2", 0.00063327104831853247, kIteration, 25},
    {"17 min", 0.00078731998171187052, kIteration, 17},
    {"17 min, root 2", 0.00078731998171170973, kIteration, 19},
    {"17 min, first 12", 4.0396249032652346e-05, kSecondChance, 300},
    {"17 min, first 12, root 2", 4.0396249052139911e-05, kSecondChance, 300},
    {"17 min, first 15", 0.00023207787186162716, kIteration, 164},
    {"17 min, first 15, root 2", 0.00023214072138377692, kIteration, 173},
    {"17 min, first 18", 0.00046859215184824149, kIteration, 25},
    {"17 min, first 18, root 2", 0.00046859215185019197, kIteration, 27},
    {"17 min 3e", 0.0010182264576175852, kIteration, 15},
    {"17 min 3e, root 2", 0.0010182264575846528, kIteration, 18},
    {"17 min 3e, first 12", 0.00019158118659268601, kSecondChance, 300},
    {"17 min 3e, first 12, root 2", 0.00019158118680254291, kSecondChance, 300},
    {"17 min 3e, first 15", 0.00026775793167473755, kIteration, 17},
    {"17 min 3e, first 15, root 2", 0.00026775793167523997, kIteration, 19},
    {"17 min 3e, first 18", 0.00060975647590635418, kIteration, 53},
    {"17 min 3e, first 18, root 2", 0.00060975647631061186, kIteration, 60},
    {"22 min", 0.0014491939488094582, kIteration, 11},
    {"22 min, root 2", 0.0014491939488092825, kIteration, 15},
    {"22 min, first 12", 6.1652362044685964e-05, kSecondChance, 300},
    {"22 min, first 12, root 2", 6.1652361964040621e-05, kSecondChance, 300},
    {"22 min, first 15", 0.0001983921823809638, kIteration, 48},
    {"22 min, first 15, root 2", 0.00019839218311143049, kIteration, 53},
    {"22 min, first 18", 0.00060341865734910331, kIteration, 16},
    {"22 min, first 18, root 2", 0.00060341865734691896, kSecondChance, 16},
    {"22 min 3e", 0.0014729597002244362, kIteration, 10},
    {"22 min 3e, root 2", 0.0014729597002039057, kIteration, 14},
    {"22 min 3e, first 12", 0.00010103464161665233, kIteration, 43},
    {"22 min 3e, first 12, root 2", 0.00010103464161660243, kIteration, 48},
    {"22 min 3e, first 15", 0.000383495684149898, kIteration, 17},
    {"22 min 3e, first 15, root 2", 0.00038349568414866776, kIteration, 20},
    {"22 min 3e, first 18", 0.00099233088862223096, kIteration, 13},
    {"22 min 3e, first 18, root 2", 0.00099233088862878387, kIteration, 15},
    {"strip 9 pairs, g 0.5, toe 0.20", 2.0578418463874661e-05, kSecondChance, 7},
    {"strip 9 pairs, g 0.5, toe 0.20, root 2", 2.0578418463930132e-05, kIteration, 197},
    {"strip 9 pairs, g 0.5, toe 0.35", 6.6925901874162245e-06, kSecondChance, 8},
    {"strip 9 pairs, g 0.5, toe 0.35, root 2", 6.6925901874970645e-06, kIteration, 75},
    {"strip 9 pairs, g 0.7, toe 0.20", 3.6769049908707893e-06, kIteration, 59},
    {"strip 9 pairs, g 0.7, toe 0.20, root 2", 3.6769049908700303e-06, kIteration, 227},
    {"strip 9 pairs, g 0.7, toe 0.35", 3.633526199708025e-06, kSecondChance, 17},
    {"strip 9 pairs, g 0.7, toe 0.35, root 2", 3.6335261997793041e-06, kIteration, 179},
    {"strip 9 pairs, g 1.0, toe 0.20", 1.6338944894727663e-06, kIteration, 155},
    {"strip 9 pairs, g 1.0, toe 0.20, root 2", 1.6338944894726592e-06, kSecondChance, 300},
    {"strip 9 pairs, g 1.0, toe 0.35", 1.9318422586264206e-05, kSecondChance, 7},
    {"strip 9 pairs, g 1.0, toe 0.35, root 2", 1.9318422684117322e-05, kIteration, 143},
    {"strip 12 pairs, g 0.5, toe 0.20", 9.8325738915504269e-05, kIteration, 9},
    {"strip 12 pairs, g 0.5, toe 0.20, root 2", 9.8325738912636079e-05, kIteration, 53},
    {"strip 12 pairs, g 0.5, toe 0.35", 5.4417860883163914e-05, kSecondChance, 22},
    {"strip 12 pairs, g 0.5, toe 0.35, root 2", 5.4417860883752717e-05, kIteration, 55},
    {"strip 12 pairs, g 0.7, toe 0.20", 7.1040193596243946e-05, kSecondChance, 30},
    {"strip 12 pairs, g 0.7, toe 0.20, root 2", 7.1040193596254842e-05, kIteration, 76},
    {"strip 12 pairs, g 0.7, toe 0.35", 4.4728385903725122e-05, kIteration, 25},
    {"strip 12 pairs, g 0.7, toe 0.35, root 2", 4.4728385903177634e-05, kIteration, 70},
    {"strip 12 pairs, g 1.0, toe 0.20", 7.7179832553657919e-05, kIteration, 20},
    {"strip 12 pairs, g 1.0, toe 0.20, root 2", 7.7179832553757612e-05, kIteration, 75},
    {"strip 12 pairs, g 1.0, toe 0.35", 7.1330772265627735e-06, kIteration, 53},
    {"strip 12 pairs, g 1.0, toe 0.35, root 2", 7.1330772265634198e-06, kIteration, 24},
    {"strip 15 pairs, g 0.5, toe 0.20", 5.7845782296288254e-05, kSecondChance, 7},
    {"strip 15 pairs, g 0.5, toe 0.20, root 2", 5.7845782298610812e-05, kIteration, 116},
    {"strip 15 pairs, g 0.5, toe 0.35", 5.1609447990403929e-05, kSecondChance, 7},
    {"strip 15 pairs, g 0.5, toe 0.35, root 2", 5.1609448258622895e-05, kIteration, 55},
    {"strip 15 pairs, g 0.7, toe 0.20", 6.866742828490545e-05, kIteration, 18},
    {"strip 15 pairs, g 0.7, toe 0.20, root 2", 6.8667428284905464e-05, kSecondChance, 12},
    {"strip 15 pairs, g 0.7, toe 0.35", 9.5940587986743136e-05, kSecondChance, 1},
    {"strip 15 pairs, g 0.7, toe 0.35, root 2", 9.5940587986742621e-05, kIteration, 23},
    {"strip 15 pairs, g 1.0, toe 0.20", 7.5969824042405754e-05, kIteration, 16},
    {"strip 15 pairs, g 1.0, toe 0.20, root 2", 7.5969824041509715e-05, kIteration, 46},
    {"strip 15 pairs, g 1.0, toe 0.35", 0.00011481222150830313, kIteration, 75},
    {"strip 15 pairs, g 1.0, toe 0.35, root 2", 0.00011481222150823645, kIteration, 40},
    {"strip 21 pairs, g 0.5, toe 0.20", 0.00010610902999664889, kSecondChance, 17},
    {"strip 21 pairs, g 0.5, toe 0.20, root 2", 0.0001061090299966488, kIteration, 9},
    {"strip 21 pairs, g 0.5, toe 0.35", 8.5534935327304565e-05, kSecondChance, 59},
    {"strip 21 pairs, g 0.5, toe 0.35, root 2", 8.5534935327302397e-05, kIteration, 65},
    {"strip 21 pairs, g 0.7, toe 0.20", 0.00011141632748173081, kIteration, 9},
    {"strip 21 pairs, g 0.7, toe 0.20, root 2", 0.00011141632748172314, kIteration, 10},
    {"strip 21 pairs, g 0.7, toe 0.35", 4.2576453527673458e-05, kIteration, 70},
    {"strip 21 pairs, g 0.7, toe 0.35, root 2", 4.2576453527635301e-05, kIteration, 85},
    {"strip 21 pairs, g 1.0, toe 0.20", 0.00019452397831449836, kIteration, 10},
    {"strip 21 pairs, g 1.0, toe 0.20, root 2", 0.00019452397831449313, kIteration, 11},
    {"strip 21 pairs, g 1.0, toe 0.35", 8.5948904962289768e-05, kIteration, 38},
    {"strip 21 pairs, g 1.0, toe 0.35, root 2", 8.5948904962288101e-05, kSecondChance, 3},
    {"strip 30 pairs, g 0.5, toe 0.20", 0.0002001675303748924, kSecondChance, 5},
    {"strip 30 pairs, g 0.5, toe 0.20, root 2", 0.00020016753037489354, kSecondChance, 21},
    {"strip 30 pairs, g 0.5, toe 0.35", 0.00015595584868347348, kIteration, 59},
    {"strip 30 pairs, g 0.5, toe 0.35, root 2", 0.00015595584868291609, kSecondChance, 36},
    {"strip 30 pairs, g 0.7, toe 0.20", 0.0003549020538848807, kIteration, 15},
    {"strip 30 pairs, g 0.7, toe 0.20, root 2", 0.00035490205388038104, kSecondChance, 300},
    {"strip 30 pairs, g 0.7, toe 0.35", 0.00014544480583749095, kSecondChance, 8},
    {"strip 30 pairs, g 0.7, toe 0.35, root 2", 0.00014544480583749035, kSecondChance, 300},
    {"strip 30 pairs, g 1.0, toe 0.20", 0.00039555928330785192, kIteration, 9},
    {"strip 30 pairs, g 1.0, toe 0.20, root 2", 0.00039555928330749923, kIteration, 58},
    {"strip 30 pairs, g 1.0, toe 0.35", 0.00025943713734657493, kIteration, 64},
    {"strip 30 pairs, g 1.0, toe 0.35, root 2", 0.00025943713734652147, kSecondChance, 300},
    {"strip 40 pairs, g 0.5, toe 0.20", 0.00029086893606750211, kIteration, 14},
    {"strip 40 pairs, g 0.5, toe 0.20, root 2", 0.00029086893606378893, kSecondChance, 300},
    {"strip 40 pairs, g 0.5, toe 0.35", 0.00026013522275378546, kIteration, 74},
    {"strip 40 pairs, g 0.5, toe 0.35, root 2", 0.00026013522922330032, kIteration, 137},
    {"strip 40 pairs, g 0.7, toe 0.20", 0.00027098075478870028, kIteration, 13},
    {"strip 40 pairs, g 0.7, toe 0.20, root 2", 0.00027098075478829186, kSecondChance, 14},
    {"strip 40 pairs, g 0.7, toe 0.35", 0.00026587737769472568, kIteration, 41},
    {"strip 40 pairs, g 0.7, toe 0.35, root 2", 0.00026587737769469798, kSecondChance, 8},
    {"strip 40 pairs, g 1.0, toe 0.20", 0.00064298831510895048, kIteration, 23},
    {"strip 40 pairs, g 1.0, toe 0.20, root 2", 0.00064298831509725812, kSecondChance, 300},
    {"strip 40 pairs, g 1.0, toe 0.35", 0.00032408061453635765, kIteration, 55},
    {"strip 40 pairs, g 1.0, toe 0.35, root 2", 0.0003240806145338681, kSecondChance, 61},
    {"strip 50 pairs, g 0.5, toe 0.20", 0.00033210291891008781, kIteration, 35},
    {"strip 50 pairs, g 0.5, toe 0.20, root 2", 0.00033210291890741053, kSecondChance, 300},
    {"strip 50 pairs, g 0.5, toe 0.35", 0.00018588159750433186, kIteration, 33},
    {"strip 50 pairs, g 0.5, toe 0.35, root 2", 0.00018588159750433094, kSecondChance, 30},
    {"strip 50 pairs, g 0.7, toe 0.20", 0.00065591225549462234, kIteration, 21},
    {"strip 50 pairs, g 0.7, toe 0.20, root 2", 0.00065591225548449232, kSecondChance, 43},
    {"strip 50 pairs, g 0.7, toe 0.35", 0.00028939223290441231, kIteration, 61},
    {"strip 50 pairs, g 0.7, toe 0.35, root 2", 0.00028939223290428583, kSecondChance, 38},
    {"strip 50 pairs, g 1.0, toe 0.20", 0.00044376651029106814, kIteration, 17},
    {"strip 50 pairs, g 1.0, toe 0.20, root 2", 0.00044376651028995933, kSecondChance, 12},
    {"strip 50 pairs, g 1.0, toe 0.35", 0.00044216226888640708, kIteration, 64},
    {"strip 50 pairs, g 1.0, toe 0.35, root 2", 0.0004421622688318697, kSecondChance, 16},
    {"logistic step", 1.2329803503967084e-30, kSecondChance, 300},
    {"sample LOWCONT.TNK", 5.2118230800877514e-06, kIteration, 50},
    {"sample MEDICAL.TNK", 0.00085585559528459536, kIteration, 56},
    {"sample REPEAT.TNK", 0.0020488382925176979, kIteration, 25},
    {"sample WEDGE21.TNK", 0.00033285764347962076, kIteration, 31},
};

// A sum this small meets every density to the digits a data file keeps.
constexpr double kExactSum = 1e-12;

// For every corpus curve the fit must converge, take the recorded path with the recorded iteration
// count, and land on the recorded sum within that path's tolerance. After the loop, the table's
// own count of second-chance rows is pinned.
TEST(FitCorpus, EveryCurveFitsToItsRecordedSum) {
  // Reads the film CSV and the samples directory under the source tree. Sample files that fail to
  // parse, have fewer than 9 pairs or start at exposure 0 are left out, so changing the samples
  // changes the corpus size.
  const std::vector<testing::CorpusCurve> corpus = testing::FitCorpus(TONARK_SOURCE_DIR);
  // Twelve films × four cuts × two typings give 96 curves, the strips 7 × 3 × 2 × 2 = 84, and the
  // logistic step 1; with the four sample rows of the table that makes 185.
  ASSERT_EQ(corpus.size(), std::size(kRecorded));
  int secondChances = 0;
  // The loop walks by index so that corpus[k] pairs with kRecorded[k].
  for (std::size_t k = 0; k < corpus.size(); ++k) {
    const testing::CorpusCurve& c = corpus[k];
    const RecordedFit& recorded = kRecorded[k];
    // A fatal assert: after one mismatch, every later row would be compared with the wrong curve,
    // so the test stops here.
    ASSERT_EQ(c.name, recorded.name);
    // Filled by the fit; the test checks only the returned summary, not these values.
    ModelParameters parameters;
    // Starting at kFitFailed means only a status that the call itself writes can pass the
    // convergence check.
    int fitStatus = kFitFailed;
    // The fog is the first density for films, strips and the step, and the data file's own fog for
    // samples.
    const ParameterCalculation fit =
        CalculateParameterFit(c.curve.exposures, c.curve.densities, c.curve.pointCount,
                              c.fogDensity, parameters, fitStatus);
    // This holds for every row, including those where the plain iteration gives way to the second
    // chance.
    EXPECT_EQ(fitStatus, kFitConverged) << c.name;
    EXPECT_EQ(fit.method, recorded.method) << c.name;
    // The iteration count is compared exactly for both paths, so a change that alters the number
    // of steps fails here even when the sum still matches.
    EXPECT_EQ(fit.iterations, recorded.iterations) << c.name;
    if (recorded.method == kIteration) {
      // A relative tolerance of 1e-12: for "4 min", 0.00024714448676575913, this allows about
      // ±2.5e-16.
      EXPECT_NEAR(fit.sumOfSquares, recorded.sumOfSquares, 1e-12 * recorded.sumOfSquares) << c.name;
      // Iteration rows skip the second-chance checks below and are not counted.
      continue;
    }
    // The count follows recorded.method, not fit.method, so the total checks the table itself; a
    // path that differs from the table is already reported above.
    ++secondChances;
    // A relative tolerance means nothing near zero. The logistic step, recorded at about 1.2e-30,
    // only has to stay below kExactSum.
    if (recorded.sumOfSquares < kExactSum) {
      EXPECT_LT(fit.sumOfSquares, kExactSum) << c.name;
    } else {
      // One percent of the recorded sum: for "4 min 3e, first 12", 9.0528980161652049e-05, this
      // allows about ±9.1e-07.
      EXPECT_NEAR(fit.sumOfSquares, recorded.sumOfSquares, 0.01 * recorded.sumOfSquares) << c.name;
    }
    // Checked only on second-chance rows; iteration rows never look at secondChanceStarts.
    EXPECT_GE(fit.secondChanceStarts, 2) << c.name;  // two starts agreed, at least
  }
  // Pins the number of kSecondChance rows in kRecorded, so adding or retagging a row means
  // updating this count as well.
  EXPECT_EQ(secondChances, 59);
}

}  // namespace
}  // namespace tonark
