// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft file codec: the bytes written, the records read, and every value the workshop
// can reach surviving a save and an open.
#include "aircraft/aircraft_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "workshop/workshop_layout.h"

namespace {

using akf::Encoding;

std::string Text(const std::array<char, akf::kFileSize>& bytes) {
  return std::string(bytes.data(), bytes.size());
}
std::string Record(const std::string& file, int record) {
  return file.substr(size_t(record - 1) * 5, 3);
}

TEST(AircraftFile, TheDefaultDesignIsWrittenByteForByte) {
  std::string want = "001\r\n001\r\n001\r\n";
  for (int i = 0; i < 15; ++i) want += "000\r\n";
  EXPECT_EQ(Text(akf::BuildFile({})), want);
  akf::Shape read;
  read.fuselageModel = 5;
  ASSERT_TRUE(akf::ParseFile(std::span<const char>(want.data(), want.size()), &read));
  EXPECT_EQ(read, akf::Shape{});
}

// Each change goes to its own record: sizes x, z, y and the vertical position per group,
// then the three fore/aft positions.
TEST(AircraftFile, EachChangeHasItsRecordAndEncoding) {
  akf::Shape s;
  s.fuselageModel = 8;
  s.wingModel = 5;
  s.stabModel = 2;
  s.sizeChange = {0.05f, 0.1f, 0.25f, 0.2f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f};
  s.positionChange = {-0.15f, 0.55f, 0.15f, -0.1f, 0.6f, -2.45f};
  const std::string f = Text(akf::BuildFile(s));
  const char* want[18] = {"008", "005", "002", "001", "005", "002", "011", "004", "007",
                          "006", "102", "008", "010", "009", "149", "003", "203", "212"};
  for (int r = 1; r <= 18; ++r) EXPECT_EQ(Record(f, r), want[r - 1]) << "record " << r;
  akf::Shape back;
  ASSERT_TRUE(akf::ParseFile(std::span<const char>(f.data(), f.size()), &back));
  EXPECT_EQ(back.fuselageModel, 8);
  EXPECT_EQ(back.wingModel, 5);
  EXPECT_EQ(back.stabModel, 2);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back.sizeChange[i], s.sizeChange[i], 1e-6) << i;
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(back.positionChange[i], s.positionChange[i], 1e-6) << i;
}

TEST(AircraftFile, EncodingsCountNearestStepsWithinWhatTheRecordHolds) {
  const struct {
    float v;
    int a, b;
  } cases[] = {
      {0.0f, 0, 0},           {-0.0f, 0, 0},    {0.05f, 1, 201},       {-0.05f, 101, 1},
      {-0.95f, 119, 19},      {-1.0f, 120, 20}, {2.4499989f, 49, 249}, {2.4999988f, 49, 250},
      {-2.4999988f, 149, 49}, {0.0124f, 0, 0},  {-0.0124f, 0, 0},      {7.45e-9f, 0, 0},
      {1e9f, 49, 250},        {-1e9f, 149, 49}, {NAN, 0, 0},           {INFINITY, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(akf::EncodeChange(c.v, Encoding::A), c.a) << c.v;
    EXPECT_EQ(akf::EncodeChange(c.v, Encoding::B), c.b) << c.v;
  }
  // Twenty-three single-precision steps lie a hair below 1.15 and still count 23.
  float v = 0;
  for (int i = 0; i < 23; ++i) v += 0.05f;
  ASSERT_LT(double(v), 1.15);
  EXPECT_EQ(akf::EncodeChange(v, Encoding::A), 23);
}

TEST(AircraftFile, RecordsReadTheWayTheyWereWritten) {
  const struct {
    const char* text;
    int record;
    float value;
  } cases[] = {
      // Models: 1..8 kept, 0 or less is model 1, more than 8 is model 8.
      {"000", 1, 1},
      {"007", 1, 7},
      {"005", 2, 5},
      {"009", 3, 8},
      {"110", 1, 1},
      {"-03", 2, 1},
      {"abc", 3, 1},
      {"  4", 1, 4},
      // Sizes (encoding A): -19..50 steps, anything else is 0.
      {"005", 5, 0.25f},
      {"119", 4, -0.95f},
      {"120", 4, 0},
      {"050", 6, 0},
      {"051", 8, 0},
      {"100", 9, 0},
      {"149", 10, 0},
      {"-19", 12, -0.95f},
      {"-20", 13, 0},
      {"249", 14, 0},
      {" 7 ", 4, 0.35f},
      {"x12", 4, 0},
      {"+03", 5, 0.15f},
      // Vertical positions (A): up to 49 steps up, 49 down.
      {"102", 11, -0.1f},
      {"149", 7, -2.45f},
      {"049", 15, 2.45f},
      {"050", 11, 0},
      {"150", 7, 0},
      // Fore/aft positions (B): 1..49 towards the nose, 201..250 towards the tail.
      {"003", 18, -0.15f},
      {"203", 18, 0.15f},
      {"250", 16, 2.5f},
      {"251", 17, 0},
      {"200", 16, 0},
      {"049", 17, -2.45f},
      {"050", 16, 0},
      {"-05", 16, 0.25f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(akf::DecodeRecord(c.text, c.record), c.value) << c.text << " in record " << c.record;
  // Written by the old truncating rule, 23 steps came out as 22: still read as 1.10.
  EXPECT_EQ(akf::DecodeRecord("022", 4), float(0.05 * 22));
}

TEST(AircraftFile, OnlyNinetyBytesAreAFile) {
  std::string f = Text(akf::BuildFile({}));
  akf::Shape out;
  out.wingModel = 3;
  for (size_t size : {89u, 91u, 0u}) {
    std::string g = f;
    g.resize(size, '\n');
    EXPECT_FALSE(akf::ParseFile(std::span<const char>(g.data(), g.size()), &out)) << size;
    EXPECT_EQ(out.wingModel, 3);
  }
  // The separators are never looked at.
  std::string spaced = std::string("002  003xx004\t ") + std::string("005\0\0", 5);
  for (int i = 0; i < 14; ++i) spaced += "120  ";
  ASSERT_EQ(spaced.size(), 90u);
  ASSERT_TRUE(akf::ParseFile(std::span<const char>(spaced.data(), spaced.size()), &out));
  EXPECT_EQ(out.fuselageModel, 2);
  EXPECT_EQ(out.wingModel, 3);
  EXPECT_EQ(out.stabModel, 4);
  EXPECT_EQ(out.sizeChange[0], 0.25f);
  EXPECT_EQ(out.sizeChange[2], 0.0f);       // 120 is beyond the size limit
  EXPECT_EQ(out.positionChange[1], -1.0f);  // record 7: 20 steps down
  EXPECT_EQ(out.positionChange[0], 1.0f);   // record 16: B reads 120 as 20 steps back
}

// Every value a field can take in the workshop: presses from zero, or from any value a file
// can give it, in single precision within the limits.
std::set<float> Reachable(workshop::ChangeKind kind, int record) {
  std::set<float> seen;
  std::vector<float> todo;
  auto add = [&](float v) {
    if (seen.insert(v).second) todo.push_back(v);
  };
  add(0.0f);
  for (int n = 0; n < 1000; ++n) {
    char text[4];
    std::snprintf(text, sizeof text, "%03d", n);
    add(akf::DecodeRecord(text, record));
  }
  while (!todo.empty()) {
    const float v = todo.back();
    todo.pop_back();
    float up = v, down = v;
    if (workshop::StepUp(&up)) add(up);
    if (workshop::StepDown(&down, kind)) add(down);
  }
  return seen;
}

TEST(AircraftFile, EveryReachableValueComesBackAsShown) {
  const struct {
    const char* field;
    int record;
    workshop::ChangeKind kind;
    Encoding encoding;
    float shownFactor;  // what the panel multiplies by
  } fields[] = {{"size", 4, workshop::ChangeKind::Size, Encoding::A, 20},
                {"vertical position", 7, workshop::ChangeKind::Position, Encoding::A, 20},
                {"fore/aft position", 16, workshop::ChangeKind::Position, Encoding::B, -20}};
  for (const auto& f : fields) {
    const std::set<float> values = Reachable(f.kind, f.record);
    ASSERT_GT(values.size(), 70u) << f.field;
    int extremes = 0;
    for (const float v : values) {
      const int n = akf::EncodeChange(v, f.encoding);
      char text[4];
      std::snprintf(text, sizeof text, "%03d", n);
      const float back = akf::DecodeRecord(text, f.record);
      const std::string shown = workshop::FormatSteps(f.shownFactor * v);
      const std::string shownBack = workshop::FormatSteps(f.shownFactor * back);
      const double steps = std::nearbyint(20.0 * double(v));
      const bool beyondRecord = f.encoding == Encoding::A ? std::abs(steps) >= 50 : steps <= -50;
      if (beyondRecord) {
        ++extremes;
        EXPECT_EQ(std::abs(std::nearbyint(20.0 * double(back))), 49) << f.field << " " << v;
      } else {
        EXPECT_EQ(shownBack, shown) << f.field << ": " << v << " written as " << text;
      }
      // A value read back is written again as the same record.
      EXPECT_EQ(akf::EncodeChange(back, f.encoding), n) << f.field << " " << v;
    }
    EXPECT_GT(extremes, 0) << f.field;
  }
}

}  // namespace

// The records the reader took other than as written are the ones a save would change: out of
// range, or not a number; a number written another way ("  5", "-05") is the same number only
// when the program writes it so.
TEST(AircraftFileNormalised, NamesEachRecordASaveWouldChange) {
  struct Case {
    int record;
    const char* text;
    int read;  // -1: not changed
  } const cases[] = {
      {1, "009", 8},  {2, "000", 1},   {3, "abc", 1},  {3, "008", -1},  {4, "075", 0},
      {4, "149", 0}, {4, "049", -1},  {4, "  5", -1}, {4, "-05", 105}, {7, "050", 0},
      {16, "100", 0}, {16, "201", -1}, {16, "251", 0}, {17, "049", -1}, {18, "x12", 0},
  };
  for (const Case& c : cases) {
    std::string file = Text(akf::BuildFile({}));
    file.replace(size_t(c.record - 1) * 5, 3, c.text);
    const auto changed = akf::NormalisedRecords(std::span<const char>(file.data(), file.size()));
    if (c.read < 0) {
      EXPECT_TRUE(changed.empty()) << c.record << " " << c.text;
      continue;
    }
    ASSERT_EQ(changed.size(), 1u) << c.record << " " << c.text;
    EXPECT_EQ(changed[0].record, c.record);
    EXPECT_EQ(changed[0].written, c.text);
    EXPECT_EQ(changed[0].read, c.read) << c.record << " " << c.text;
  }
  const std::string shortFile(89, '0');
  EXPECT_TRUE(
      akf::NormalisedRecords(std::span<const char>(shortFile.data(), shortFile.size())).empty());
}
