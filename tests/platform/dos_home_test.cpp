// The program's home: which folder it is, creating it, and putting the help
// file into it.
#include "platform/home.h"

#include "support/dos_tree.h"

namespace tonark {
namespace {

// Precedence runs in order, and the first applicable rule wins: the option, then the first
// environment field as it stands, then the second field with "/tonark" if it is absolute, then the
// third with "/.local/share/tonark". With everything empty the result is empty.
TEST(HomeFolderTest, ChosenFromOptionEnvironmentAndUserFolder) {
  struct Case {
    std::string option;
    HomeEnvironment environment;
    std::string home;
  } cases[] = {
      {"/opt/h", {"/t", "/x", "/u"}, "/opt/h"},
      {"", {"/t", "/x", "/u"}, "/t"},
      {"", {"", "/x", "/u"}, "/x/tonark"},
      {"", {"", "relative", "/u"}, "/u/.local/share/tonark"},  // ignored, as XDG says
      {"", {"", "", "/u"}, "/u/.local/share/tonark"},
      {"", {"", "", ""}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseHomeFolder(c.option, c.environment), c.home);
}

using HomeTest = testing::DosTree;

// CreateHomeFolder returns an empty text on success and an error text otherwise. It makes the
// missing parents and accepts a folder that already exists. It fails for a path that is a file, a
// path under a file, or an empty path.
TEST_F(HomeTest, CreatedOnFirstStart) {
  std::string nested = (root_ / "a" / "b" / "tonark").string();
  EXPECT_EQ(CreateHomeFolder(nested), "");
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(CreateHomeFolder(nested), "");  // and used as it is afterwards
  Write(root_ / "file", "x");
  EXPECT_NE(CreateHomeFolder((root_ / "file").string()), "");
  EXPECT_NE(CreateHomeFolder((root_ / "file" / "sub").string()), "");
  EXPECT_NE(CreateHomeFolder(""), "");
}

// Empty help text writes nothing. The presence check ignores case, so a user's tonark.hlp counts
// as present and is kept.
TEST_F(HomeTest, HelpFileInstalledOnlyWhenMissing) {
  EXPECT_EQ(InstallHelpFile(""), HelpInstall::kNotBuiltIn);
  EXPECT_FALSE(std::filesystem::exists(Home("TONARK.HLP")));
  EXPECT_EQ(InstallHelpFile("help\r\n"), HelpInstall::kInstalled);
  EXPECT_EQ(Read(Home("TONARK.HLP")), "help\r\n");
  EXPECT_EQ(InstallHelpFile("newer\r\n"), HelpInstall::kPresent);
  EXPECT_EQ(Read(Home("TONARK.HLP")), "help\r\n");  // a user's file is never replaced
  std::filesystem::remove(Home("TONARK.HLP"));
  Write(Home("tonark.hlp"), "mine");
  EXPECT_EQ(InstallHelpFile("help\r\n"), HelpInstall::kPresent);
  EXPECT_EQ(Read(Home("tonark.hlp")), "mine");
  // The English file beside it, under its own name.
  EXPECT_EQ(InstallHelpFile("english\r\n", "TONARKE.HLP"), HelpInstall::kInstalled);
  EXPECT_EQ(Read(Home("TONARKE.HLP")), "english\r\n");
  EXPECT_EQ(Read(Home("tonark.hlp")), "mine");
}

// The first non-empty variable among LC_ALL, LC_MESSAGES and LANG decides the language. So LC_ALL
// "C" wins over Japanese settings below it, and LC_MESSAGES "ja_JP.SJIS" wins over LANG "C".
TEST(HelpLanguage, JapaneseOnlyForAJapaneseLocale) {
  struct Case {
    const char *lcAll, *lcMessages, *lang, *language;
  } cases[] = {
      {"", "", "ja_JP.UTF-8", "ja"},      {"", "", "ja", "ja"},
      {"", "ja_JP.SJIS", "C", "ja"},      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"},
      {"", "", "", "en"},                 {"", "", "en_US.UTF-8", "en"},
      {"POSIX", "", "", "en"},            {"ja_JP.UTF-8", "", "", "ja"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpLanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.language)
        << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
  }
  EXPECT_EQ(HelpFileName("ja"), "TONARK.HLP");
  EXPECT_EQ(HelpFileName("en"), "TONARKE.HLP");
}

}  // namespace
}  // namespace tonark
