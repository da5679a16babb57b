// TestRows: how a parameterised test names its rows. A row is a struct with a
// member `std::string name`; the test name's suffix and the parameter that
// gtest (and so ctest) shows are then that name, not the struct's raw bytes,
// which differ from build to build.
//
//   struct SpeedRow { std::string name; int bitsPerSecond; };
//   using px9test::PrintTo;  // in the namespace of the row type
//   INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest, testing::Values(SpeedRow{"Slowest", 110}), px9test::rowName);
#pragma once

#include <ostream>
#include <string>

namespace px9test {

template <typename Row>
concept NamedRow = requires(const Row& row) { { row.name } -> std::convertible_to<std::string>; };

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto rowName = [](const auto& info) { return std::string(info.param.name); };

} // namespace px9test
