/*
 * Hands argument lists to app::ParseCommandLine and compares the options and the error text that
 * come back. A refusal is text in the result and not an exception, so whole tables of arguments
 * and expected words run through one loop. The later tests hold the seconds option and the pointer
 * script's parser to the same idea of a number, and check how numbers are shortened for people to
 * read.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Format.h"
#include "platform/data/DataError.h"
#include "platform/input/PointerScript.h"

namespace {

TEST(CommandLineTest, ParsesEveryFlagWithItsValueAfterASpaceOrAnEqualsSign) {
  // Both spellings are mixed in one call, so a flag that took too much or too little would also
  // spoil the option after it.
  const auto r = app::ParseCommandLine({"--frames", "120", "--data-dir=d", "--seed", "42", "--scene=Yard", "--report",
                                        "r.json", "--screenshot=s.png", "--no-vsync", "--input", "walk.txt", "--assets=a",
                                        "--log-file", "run.log", "--fullscreen", "--resolution=800x600"});
  ASSERT_EQ(r.error, "");
  const app::Options& o = r.options;
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.scene, "Yard");
  EXPECT_EQ(o.report, "r.json");
  // A file name keeps the report off standard output; the next call passes a single dash and
  // expects the opposite.
  EXPECT_FALSE(o.ReportToStdout());
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_TRUE(o.noVsync);
  EXPECT_EQ(o.input, "walk.txt");
  EXPECT_EQ(o.assetsDir, "a");
  EXPECT_EQ(o.logFile, "run.log");
  EXPECT_TRUE(o.fullscreen);
  ASSERT_TRUE(o.resolution);
  EXPECT_EQ(o.resolution->width, 800);
  EXPECT_EQ(o.resolution->height, 600);

  // The closing -- has nothing behind it and is accepted; an argument after it is refused as
  // unexpected, as the next test shows.
  const auto headless = app::ParseCommandLine({"--headless", "--seconds=2.5", "--report", "-", "--"});
  ASSERT_EQ(headless.error, "");
  EXPECT_TRUE(headless.options.headless);
  EXPECT_DOUBLE_EQ(*headless.options.seconds, 2.5);
  EXPECT_TRUE(headless.options.ReportToStdout());
  EXPECT_TRUE(app::ParseCommandLine({"--version"}).options.version);
  EXPECT_TRUE(app::ParseCommandLine({"-h"}).options.help);
  EXPECT_EQ(app::ParseCommandLine({"--boot-into=CoinRunner"}).options.bootInto, "CoinRunner");
  EXPECT_TRUE(app::ParseCommandLine({"--autoplay", "--headless"}).options.autoplay);
}

TEST(CommandLineTest, RefusesBadInputAndContradictionsWithAReason) {
  // Each row gives words that must occur somewhere in the error, so a row may check just the start
  // of a message. In the row with -3 the text is taken as the value of --frames and refused as a
  // number, not read as a flag of its own.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fast"}, "unknown option \"--fast\""},
      {{"--fast=1"}, "unknown option \"--fast\""},
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames="}, "--frames needs a number of frames, not an empty value"},
      {{"--frames", "ten"}, "--frames needs a whole number of frames, not \"ten\""},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--seconds", "1s"}, "--seconds needs a number of seconds, not \"1s\""},
      {{"--seed", "x"}, "--seed needs a whole number"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed", "1", "--seed=2"}, "--seed is given twice"},
      {{"yard"}, "unexpected argument \"yard\""},
      {{"--", "--headless"}, "unexpected argument \"--headless\""},
      {{"--resolution", "800"}, "--resolution needs a size WIDTHxHEIGHT"},
      {{"--resolution", "0x600"}, "--resolution needs a size WIDTHxHEIGHT"},
      {{"--log-file", "-"}, "--log-file needs a file"},
      {{"--screenshot"}, "--screenshot needs a PNG file"},
      {{"--screenshot", "s.png"}, "--screenshot needs --frames N or --seconds S"},
      {{"--frames", "10", "--seconds", "2"}, "--frames and --seconds both say when to stop"},
      {{"--headless", "--frames=1", "--screenshot=s.png"}, "--screenshot is for the window and cannot go with --headless"},
      {{"--headless", "--fullscreen"}, "--fullscreen is for the window"},
      {{"--resolution=640x480", "--headless"}, "--resolution is for the window"},
      {{"--headless", "--no-vsync"}, "--no-vsync is for the window"},
      {{"--boot-into"}, "--boot-into needs a build index or scene name"},
      {{"--boot-into", "CoinRunner", "--scene", "Level1"}, "--boot-into needs the boot scene, which --scene replaces"},
      {{"--autoplay", "--input", "walk.txt"}, "--autoplay and --input both drive the pointer"},
      {{"--autoplay=1"}, "--autoplay takes no value"},
  };
  for (const auto& c : cases) {
    const auto r = app::ParseCommandLine(c.args);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.error << "\ngot: " << r.error;
  }
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingElseOnTheLine) {
  // The rows vary where the winning flag stands: behind an unknown option, before a bad value, or
  // next to the other flag. With both given help wins, so --version --help leaves version false.
  const struct {
    std::vector<std::string> args;
    bool help, version;
  } cases[] = {
      {{"--help", "--bogus"}, true, false},
      {{"--bogus", "-h"}, true, false},
      {{"--version", "--seconds", "abc"}, false, true},
      {{"--frames", "1", "--seconds", "2", "--version", "yard"}, false, true},
      {{"--version", "--help"}, true, false},
      {{"--report", "--help"}, false, false},  // a value, not a flag
      {{"--", "--help"}, false, false},
  };
  for (const auto& c : cases) {
    const auto r = app::ParseCommandLine(c.args);
    EXPECT_EQ(r.options.help, c.help) << c.args.front() << " " << c.args.back();
    EXPECT_EQ(r.options.version, c.version) << c.args.front() << " " << c.args.back();
    // The error has to be empty just where help or version won, even with a wrong option earlier
    // on the line. The other rows check the two flags alone.
    if (c.help || c.version) {
      EXPECT_EQ(r.error, "") << c.args.front();
    }
  }
  EXPECT_EQ(app::ParseCommandLine({"--report", "--help"}).options.report, "--help");
}

TEST(CommandLineTest, SecondsAndPointerScriptTimesReadNumbersAlike) {
  // Plain decimals, a leading point and an exponent pass. The refused forms include ones that
  // strtod would accept, such as 0x10, +1 and inf, so neither parser can lean on it alone.
  const struct {
    const char* text;
    bool number;
  } cases[] = {{"16", true}, {"0.25", true}, {"1e3", true}, {".5", true},  {"0x10", false},
               {"+1", false}, {"1s", false},  {"inf", false}, {"nan", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(app::ParseCommandLine({"--seconds", c.text}).error.empty(), c.number) << c.text;
    bool scripted = true;
    try {
      // The text becomes the time of an otherwise good line, such as "16 down 1 2", so a DataError
      // here comes from the number.
      platform::PointerScript::Parse(std::string(c.text) + " down 1 2\n", "s.txt");
    } catch (const platform::DataError&) {
      scripted = false;
    }
    EXPECT_EQ(scripted, c.number) << c.text;
  }
  // The time 1 is good in this line, which leaves the hexadecimal x position as the reason for the
  // throw.
  EXPECT_THROW(platform::PointerScript::Parse("1 down 0x10 2\n", "s.txt"), platform::DataError) << "positions too";
}

TEST(FormatTest, NumbersForPeopleAreRoundedWithoutTrailingZeros) {
  // Rounding comes first and the zeros go afterwards: to 3 places the value is 18.000, shown as
  // 18.
  EXPECT_EQ(app::RoundedText(18.000000938773155, 3), "18");
  EXPECT_EQ(app::RoundedText(2.5, 2), "2.5");
  EXPECT_EQ(app::RoundedText(0.016666, 2), "0.02");
  // Rounded to 2 places this is negative zero, and its sign must not reach the text.
  EXPECT_EQ(app::RoundedText(-0.0001, 2), "0");
  EXPECT_DOUBLE_EQ(app::Rounded(18.000000938773155, 3), 18.0);
}

}  // namespace
