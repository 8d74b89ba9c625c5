// The state's own checks: a state as written passes; any single bit
// flipped anywhere in it, a cut or an added element, a header field
// changed and resealed, and a state of another network are each refused
// with their verdict. Only a NaN's payload may change.
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "bit_compare.h"
#include "core/kernels/network_history.h"
#include "core/network_state.h"

namespace {

struct Network {
  std::int32_t L, Nb, Na;
  std::vector<std::int32_t> d;
};

const Network network = {3, 2, 3, {4, 0, 9}};

// A state of net with a history of distinct values, a NaN and both zeros
// among them.
std::vector<double> stateOf(const Network &net) {
  std::vector<double> state(networkStateLength(net.L, net.d.data(), net.Nb, net.Na));
  const std::size_t header = stateHeaderLength(net.L);
  for (std::size_t i = header; i < state.size(); ++i) state[i] = 0.5 + double(i) * 0.25;
  state[header] = std::numeric_limits<double>::quiet_NaN();
  state[header + 1] = -0.0;
  state[header + 2] = 0.0;
  writeNetworkState(state.data(), net.L, net.d.data(), net.Nb, net.Na);
  return state;
}

StateVerdict verdict(const std::vector<double> &state, const Network &net = network) {
  return checkNetworkState(state.data(), state.size(), 1, net.L, net.d.data(), net.Nb, net.Na);
}

TEST(NetworkState, AsWrittenItFitsItsNetwork) {
  const std::vector<double> state = stateOf(network);
  EXPECT_EQ(state.size(), std::size_t(8 + 3 + (4 + 1) + (0 + 1) + (9 + 1) + 3 * 2));
  EXPECT_EQ(verdict(state), stateFits);
  const double check = state[7];
  EXPECT_TRUE(check >= 0 && check < 9007199254740992.0 && check == double(std::int64_t(check)))
      << check;
}

TEST(NetworkState, EveryFlippedBitIsDamage) {
  const std::vector<double> state = stateOf(network);
  const std::size_t nanAt = stateHeaderLength(network.L);
  for (std::size_t i = 0; i < state.size(); ++i) {
    for (int bit = 0; bit < 64; ++bit) {
      std::vector<double> damaged = state;
      damaged[i] = withBitFlipped(state[i], bit);
      // A NaN's payload is no part of the state; its sign and exponent
      // bits still are only as far as they keep it a NaN.
      const bool stillNaN = i == nanAt && damaged[i] != damaged[i];
      EXPECT_EQ(verdict(damaged), stillNaN ? stateFits : stateDamaged)
          << "element " << i + 1 << ", bit " << bit;
    }
  }
}

// A header field changed, the check value computed again: what a careless
// hand (or a later version) makes.
std::vector<double> resealed(std::vector<double> state, std::size_t at, double value) {
  state[at] = value;
  state[7] = stateCheckDouble(stateCheckValue(state.data(), state.size()));
  return state;
}

TEST(NetworkState, ShapesAndHeadersNotWrittenHereAreRefused) {
  const std::vector<double> state = stateOf(network);
  const std::size_t S = state.size();
  std::vector<double> cut(state.begin(), state.end() - 1);
  std::vector<double> longer = state;
  longer.push_back(0.0);
  std::vector<double> longerResealed = resealed(longer, 6, double(S + 1));
  struct Case {
    const char *what;
    std::vector<double> state;
    StateVerdict verdict;
  };
  const Case cases[] = {
      {"one element short", cut, stateDamaged},
      {"fixed fields only", std::vector<double>(state.begin(), state.begin() + 8), stateDamaged},
      {"seven elements", std::vector<double>(state.begin(), state.begin() + 7), stateDamaged},
      {"one element more", longer, stateDamaged},
      {"one element more, its length resealed", longerResealed, stateDamaged},
      {"version 2", resealed(state, 1, 2.0), stateDamaged},
      {"another tag", resealed(state, 0, stateTag + 1), stateDamaged},
      {"header one longer", resealed(state, 2, 12.0), stateDamaged},
      {"lines 2.5", resealed(state, 3, 2.5), stateDamaged},
      {"Nb NaN", resealed(state, 4, std::numeric_limits<double>::quiet_NaN()), stateDamaged},
      {"Na -1", resealed(state, 5, -1.0), stateDamaged},
      {"length one less", resealed(state, 6, double(S - 1)), stateDamaged},
      {"all zeros", std::vector<double>(S, 0.0), stateDamaged},
  };
  for (const Case &c : cases) EXPECT_EQ(verdict(c.state), c.verdict) << c.what;
  EXPECT_EQ(checkNetworkState(state.data(), 1, S, 3, network.d.data(), 2, 3), stateNotAnArray);
  EXPECT_EQ(checkNetworkState(state.data(), S / 2, 2, 3, network.d.data(), 2, 3), stateNotAnArray);
  // Claims no state can have: refused before any element is read.
  EXPECT_EQ(checkNetworkState(nullptr, std::uint64_t(1) << 31, 1, 3, network.d.data(), 2, 3),
            stateDamaged);
}

TEST(NetworkState, AStateOfAnotherNetworkIsRefusedAsSuch) {
  const std::vector<double> state = stateOf(network);
  const Network others[] = {
      {3, 2, 3, {4, 0, 8}}, {3, 2, 3, {9, 0, 4}},    {3, 1, 3, {4, 0, 9}}, {3, 2, 2, {4, 0, 9}},
      {2, 2, 3, {4, 0}},    {4, 2, 3, {4, 0, 9, 1}}, {3, 0, 3, {4, 0, 9}},
  };
  for (const Network &other : others)
    EXPECT_EQ(verdict(state, other), stateOfOtherNetwork)
        << "L " << other.L << " Nb " << other.Nb << " Na " << other.Na;
  // And the other way round, a state of each of those against this one.
  for (const Network &other : others) EXPECT_EQ(verdict(stateOf(other)), stateOfOtherNetwork);
}

}  // namespace
