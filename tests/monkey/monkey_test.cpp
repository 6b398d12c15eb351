// Random keys from the main menu break nothing: a short fixed-seed part in
// `make test`; `make soak` runs a million keys with the same code. Settings
// from the environment: TONARK_MONKEY_STREAMS, TONARK_MONKEY_KEYS (per
// stream), TONARK_MONKEY_SEED (of the first stream).
//
// A failing stream is cut down to the keys that still fail and kept in
// tests/monkey/regressions/, where every later run replays it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "monkey/monkey.h"

namespace tonark::monkey {
namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(TONARK_SOURCE_DIR) + "/samples";
const fs::path kRegressions = fs::path(TONARK_SOURCE_DIR) / "tests" / "monkey" / "regressions";
constexpr int kTimeLimit_s = 120;

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

TEST(Monkey, RandomKeysBreakNothing) {
  const int streams = Setting("TONARK_MONKEY_STREAMS", 6);
  const int keys = Setting("TONARK_MONKEY_KEYS", 400);
  const int firstSeed = Setting("TONARK_MONKEY_SEED", 1);
  long long keysRun = 0;
  for (int s = 0; s < streams; ++s) {
    const unsigned seed = static_cast<unsigned>(firstSeed + s);
    const std::vector<Token> tokens = MakeStream(seed, keys);
    const StreamResult result = RunStream(tokens, kSamples, kTimeLimit_s);
    keysRun += keys;
    if (result.ok) continue;
    const std::vector<Token> kept = Minimise(tokens, kSamples, kTimeLimit_s);
    const fs::path file = kRegressions / ("seed-" + std::to_string(seed) + ".keys");
    std::ofstream(file, std::ios::binary) << Join(kept) << "\n";
    ADD_FAILURE() << "seed " << seed << ": " << result.problem << "\nkept in " << file
                  << " (" << kept.size() << " keys): " << Join(kept);
  }
  std::printf("%lld keys in %d streams\n", keysRun, streams);
}

TEST(Monkey, KeptFailuresStayMended) {
  for (const auto& entry : fs::directory_iterator(kRegressions)) {
    if (entry.path().extension() != ".keys") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), {});
    const StreamResult result = RunStream({script}, kSamples, kTimeLimit_s);
    EXPECT_TRUE(result.ok) << entry.path() << ": " << result.problem;
  }
}

}  // namespace
}  // namespace tonark::monkey
