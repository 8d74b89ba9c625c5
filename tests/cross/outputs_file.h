// The file in which network_outputs hands a module's results to
// outputs_check: a header line, then per case its name, Y's and ysum's
// dimensions and their elements, all as raw little-endian bytes (every
// platform built for is x86).
#ifndef QUORVANE_TESTS_CROSS_OUTPUTS_FILE_H
#define QUORVANE_TESTS_CROSS_OUTPUTS_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

const char outputsFileMagic[8] = {'Q', 'V', 'O', 'U', 'T', '1', '\n', '\0'};

struct CaseOutputs {
  std::string name;
  std::uint64_t rowsY = 0, colsY = 0, rowsSum = 0, colsSum = 0;
  std::vector<double> Y, ysum;
};

inline bool writeRaw(std::FILE *f, const void *data, std::size_t bytes) {
  return bytes == 0 || std::fwrite(data, 1, bytes, f) == bytes;
}
inline bool readRaw(std::FILE *f, void *data, std::size_t bytes) {
  return bytes == 0 || std::fread(data, 1, bytes, f) == bytes;
}

inline bool writeCase(std::FILE *f, const CaseOutputs &c) {
  const std::uint64_t nameLength = c.name.size();
  const std::uint64_t dims[4] = {c.rowsY, c.colsY, c.rowsSum, c.colsSum};
  return writeRaw(f, &nameLength, sizeof nameLength) && writeRaw(f, c.name.data(), c.name.size()) &&
         writeRaw(f, dims, sizeof dims) && writeRaw(f, c.Y.data(), c.Y.size() * sizeof(double)) &&
         writeRaw(f, c.ysum.data(), c.ysum.size() * sizeof(double));
}

// False at the end of the file or on a malformed record.
inline bool readCase(std::FILE *f, CaseOutputs *c) {
  std::uint64_t nameLength = 0, dims[4];
  if (!readRaw(f, &nameLength, sizeof nameLength) || nameLength > 1000) return false;
  c->name.assign(nameLength, '\0');
  if (!readRaw(f, &c->name[0], nameLength) || !readRaw(f, dims, sizeof dims)) return false;
  c->rowsY = dims[0];
  c->colsY = dims[1];
  c->rowsSum = dims[2];
  c->colsSum = dims[3];
  const std::uint64_t limit = 1u << 26;  // far above any case's size
  if (c->rowsY * c->colsY > limit || c->rowsSum * c->colsSum > limit) return false;
  c->Y.resize(c->rowsY * c->colsY);
  c->ysum.resize(c->rowsSum * c->colsSum);
  return readRaw(f, c->Y.data(), c->Y.size() * sizeof(double)) &&
         readRaw(f, c->ysum.data(), c->ysum.size() * sizeof(double));
}

#endif
