#pragma once

#include <string>
#include <vector>

namespace pelmora::server::bench {

// A household written into a data file before the service's program starts on it: its transactions
// are of the longest texts the service takes (5,600 make an answer of about 6.9 MB, 11,500 about
// 14 MB), and its access token is filled in.
struct Household {
  std::string token;
  int transactions = 0;
};

// Signs up `households` (each from an address of its own) in the data file `data` and writes their
// transactions straight in the store.
void prepare(const std::string& data, std::vector<Household>& households);

// Reads one answer from `fd` at about `bytesPerSecond` (all at once for 0): whether it came whole.
bool readAnswer(int fd, double bytesPerSecond);

}  // namespace pelmora::server::bench
