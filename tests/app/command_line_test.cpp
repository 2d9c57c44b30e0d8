#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ParsesEveryFlag) {
  const auto r = app::ParseCommandLine({"--headless", "--frames", "120", "--seconds", "2.5", "--data-dir", "d",
                                        "--seed", "42", "--scene", "Yard", "--report", "r.json", "--screenshot", "s.png",
                                        "--no-vsync"});
  EXPECT_EQ(app::ParseCommandLine({"--boot-into", "CoinRunner"}).options.bootInto, "CoinRunner");
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.scene, "Yard");
  EXPECT_EQ(r.options.report, "r.json");
  EXPECT_EQ(r.options.screenshot, "s.png");
  EXPECT_TRUE(r.options.noVsync);
}

TEST(CommandLineTest, RefusesBadInputWithAReason) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fast"}, "unknown option \"--fast\""},
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "ten"}, "--frames needs a whole number of frames, not \"ten\""},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--seconds", "1s"}, "--seconds needs a number of seconds, not \"1s\""},
      {{"--seed", "x"}, "--seed needs a whole number"},
      {{"--screenshot"}, "--screenshot needs a PNG file"},
      {{"--screenshot", "s.png"}, "--screenshot needs --frames N or --seconds S"},
      {{"--boot-into"}, "--boot-into needs a build index or scene name"},
      {{"--boot-into", "CoinRunner", "--scene", "Yard"}, "--boot-into needs the boot scene, which --scene replaces"},
  };
  for (const auto& c : cases) {
    const auto r = app::ParseCommandLine(c.args);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

}  // namespace
