/*
 * Feeds argument lists to ParseOptions and checks both outcomes: the filled Options for good
 * input, and no value plus a message for bad input. The message texts are part of what is pinned
 * here, so rewording one in the parser means changing the table of bad options too. The help text
 * is checked separately, by the pieces it must contain.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ParseOptions needs a string to write to, so a local one takes the message and is copied out when
// the caller passed a pointer.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string* error = nullptr) {
  std::string message;
  std::optional<Options> options = ParseOptions(args, message);
  if (error != nullptr)
    *error = message;
  return options;
}

TEST(OptionsTest, ValuesComeAfterTheOptionOrAfterAnEqualsSign) {
  // Both lists state the same settings, and each mixes the two forms for the repeated --open, so A
  // and B must be collected in order whichever form they use.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--dt", "0.5", "--scene", "Demo", "--open", "A", "--open=B",
                                 "--data-dir", "d=1", "--window-size", "1093x1944"},
        std::vector<std::string>{"--dt=0.5", "--scene=Demo", "--open=A", "--open", "B",
                                 "--data-dir=d=1", "--window-size=1093x1944"}}) {
    SCOPED_TRACE(args[0]);
    const std::optional<Options> options = Parse(args);
    ASSERT_TRUE(options);
    EXPECT_DOUBLE_EQ(*options->run.dt, 0.5);
    EXPECT_EQ(options->run.scene, "Demo");
    EXPECT_EQ(options->run.open, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(*options->run.dataDir, "d=1") << "only the first = splits";
    EXPECT_EQ(*options->run.windowSize, glm::ivec2(1093, 1944));
  }
  // Here -v has to set the same flag as --verbose, and a frame count of 0 is a valid value, not a
  // missing one.
  const std::optional<Options> flags = Parse({"--headless", "--version", "--frames=0", "-v"});
  ASSERT_TRUE(flags);
  EXPECT_TRUE(flags->run.headless);
  EXPECT_TRUE(flags->version);
  EXPECT_TRUE(flags->verbose);
  EXPECT_FALSE(flags->help);
  EXPECT_EQ(*flags->run.frames, 0);
}

TEST(OptionsTest, BadOptionsSayWhatIsExpected) {
  // Each case pairs the arguments with the start of the expected message. NaN has a case of its
  // own because it compares false with both ends of a range.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--seed"}, "--seed needs a value"},
      {{"--seed=x"}, "--seed expects a number"},
      {{"--dt", "0"}, "--dt expects seconds in (0, 1]"},
      {{"--dt=nan"}, "--dt expects seconds in (0, 1]"},
      {{"--frames=-1"}, "--frames expects a count >= 0"},
      {{"--window-size=729"}, "--window-size expects WIDTHxHEIGHT in pixels"},
      {{"--window-size=0x1296"}, "--window-size expects WIDTHxHEIGHT in pixels"},
      {{"--window-size=729x-5"}, "--window-size expects WIDTHxHEIGHT in pixels"},
      {{"--window-size=729x1296x3"}, "--window-size expects WIDTHxHEIGHT in pixels"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--audio-out", "a.wav"}, "--audio-out needs --headless"},
      {{"--verbose=yes"}, "--verbose takes no value"},
      {{"--fly"}, "unknown option --fly; the options are: --headless, --verbose, --version"},
      {{"--fly=high"}, "unknown option --fly=high"},
      {{"-x"}, "unknown option -x"},
      {{"extra"}, "unexpected \"extra\": quorvix takes options only"},
      {{"--seed", "7", "Demo"}, "unexpected \"Demo\""},
      {{""}, "unexpected \"\""},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args[0]);
    std::string error;
    EXPECT_FALSE(Parse(args, &error));
    // rfind with position 0 matches at the very start or not at all, so text after the listed part
    // may vary.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

TEST(OptionsTest, HelpNamesTheScenesWindowTypesAndDataFolder) {
  const std::string help =
      HelpText({"Demo", "Start"}, {"MainPanel", "GMPanel"}, std::filesystem::path("/home/p/q"));
  for (const char* part :
       {"--assets DIR", "--audio-out FILE", "--version", "-v, --verbose",
        "scenes (--scene): Demo, Start", "window types (--open): MainPanel, GMPanel",
        "data folder: /home/p/q", "exit codes:", "  2  a bad option"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
