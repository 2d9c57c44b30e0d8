/*
 * Builds small WAV files in memory and checks the length in seconds that WavSeconds reads from
 * them. Format and Chunk make the parts and Riff wraps them. The cases cover intact files, sizes
 * that disagree with the bytes present, and files that must give no length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/backend/web/WavFile.h"

using platform::web::WavSeconds;

namespace {

// Lowest byte first, whatever the machine: 44100 is 0xAC44 and becomes 44 AC 00 00.
std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The size is passed apart from the body so that a case can declare a size the body does not have.
std::string Chunk(const std::string& id, uint32_t size, const std::string& body) { return id + Le32(size) + body; }

/// A PCM format chunk: 16-bit samples at `rate`, `channels` channels.
std::string Format(uint32_t rate, uint16_t channels) {
  // Two bytes a sample: 44100 * 1 * 2 = 88200 bytes a second in mono, so 88200 bytes of data last
  // one second.
  const uint32_t byteRate = rate * channels * 2;
  std::string body = std::string("\x01\x00", 2) + std::string(1, static_cast<char>(channels)) + std::string(1, '\0') + Le32(rate) +
                     Le32(byteRate) + std::string(1, static_cast<char>(channels * 2)) + std::string(1, '\0') + std::string("\x10\x00", 2);
  return Chunk("fmt ", 16, body);
}

// The 4 counts the "WAVE" tag, which lies inside the declared size.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

TEST(WavSecondsTest, TheLengthComesFromTheDataChunkAndTheByteRate) {
  const std::string second(44100 * 2, '\0');
  const struct {
    const char* what;
    std::string file;
    std::optional<float> seconds;
  } cases[] = {
      {"mono, one second", Riff(Format(44100, 1) + Chunk("data", 88200, second)), 1.0f},
      {"stereo: the same bytes are half as long", Riff(Format(44100, 2) + Chunk("data", 88200, second)), 0.5f},
      {"an odd-sized chunk before the data, padded", Riff(Format(44100, 1) + Chunk("LIST", 3, "abc") + '\0' + Chunk("data", 88200, second)),
       1.0f},
      {"a data size larger than the file: what is there", Riff(Format(44100, 1) + Chunk("data", 0xFFFFFFF0u, second)), 1.0f},
      {"no format before the data", Riff(Chunk("data", 88200, second)), std::nullopt},
      {"a chunk that runs past the end", Riff(Format(44100, 1) + Chunk("LIST", 0xFFFFFFF8u, "abc")), std::nullopt},
      {"not a WAV file", "OggS" + std::string(64, '\0'), std::nullopt},
      {"too short", "RIFF", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<float> seconds = WavSeconds(c.file);
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.what;
    if (seconds) {
      EXPECT_NEAR(*seconds, *c.seconds, 1e-6f) << c.what;
    }
  }
}

}  // namespace
