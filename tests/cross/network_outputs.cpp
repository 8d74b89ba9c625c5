// Runs every network of networkCases() through a module file, loaded into
// the stand-in host the way the host loads it, and writes what the module
// handed back to a file, which outputs_check compares with the reference
// loop. Built for each platform whose module can run here.
//
// With --blocks the module is quorvane_stream's: each network's signal is
// cut into blocks of uneven lengths (0 and 1 among them) and rendered block
// by block, each call handed the state the one before returned; the
// blocks, stacked, must still be the reference's whole render. With
// --states=FILE the state after each network's last block is written to
// FILE (as a record of the same kind, the state as an S x 1 Y); with
// --from=FILE each network starts from the state FILE holds for it, made
// by this platform's module or another's, and renders its signal once
// more.
//
// usage: network_outputs --module=PATH [--entry=NAME]
//                        [--blocks [--states=FILE | --from=FILE]] OUTPUT_FILE
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../gateway/module_loader.h"
#include "network_cases.h"
#include "outputs_file.h"
#include "standin_arrays.h"

namespace {

// The module refuses anything but full double matrices, so the integer delays are widened here.
// Every 32-bit integer is exact as a double, so nothing is rounded on the way.
std::vector<double> delaysAsDoubles(const ReferenceNetwork &net) {
  return std::vector<double>(net.d.begin(), net.d.end());
}

// Copies both results out of the host's arrays, with the dimensions the module gave them rather
// than those the network implies, so that a wrong shape reaches outputs_check. The name is left
// for the caller to fill.
CaseOutputs outputsOf(const mxArray *Y, const mxArray *ysum) {
  CaseOutputs out;
  out.rowsY = mxGetM(Y);
  out.colsY = mxGetN(Y);
  out.rowsSum = mxGetM(ysum);
  out.colsSum = mxGetN(ysum);
  out.Y.assign(out.rowsY * out.colsY, 0.0);
  out.ysum.assign(out.rowsSum * out.colsSum, 0.0);
  // An empty matrix may have no data pointer at all, and memcpy must not be given null even for
  // zero bytes.
  if (!out.Y.empty()) std::memcpy(out.Y.data(), mxGetPr(Y), out.Y.size() * sizeof(double));
  if (!out.ysum.empty())
    std::memcpy(out.ysum.data(), mxGetPr(ysum), out.ysum.size() * sizeof(double));
  return out;
}

// The lengths the blocks take in turn, the last one cut to what is left.
const std::int32_t blockLengths[] = {0, 1, 7, 64, 3, 1, 0, 250, 2, 1000};

// The network through quorvane_stream in blocks, the state carried; the
// blocks' outputs stacked as one call's. False with the message when a
// call fails.
// The network through quorvane_stream in blocks, from `state` (empty:
// silence), which is left holding the state after the last block.
bool renderInBlocks(StandinEntry entry, const ReferenceNetwork &net,
                    const std::vector<HostArray> &network, HostArray &state, CaseOutputs *out,
                    std::string *message) {
  out->rowsY = std::uint64_t(net.N);
  out->colsY = std::uint64_t(net.L);
  out->rowsSum = std::uint64_t(net.N);
  out->colsSum = 1;
  out->Y.assign(std::size_t(net.N) * std::size_t(net.L), 0.0);
  out->ysum.assign(std::size_t(net.N), 0.0);
  std::int32_t first = 0;
  for (std::size_t k = 0; first < net.N || k == 0; ++k) {
    const std::int32_t rows =
        std::min(blockLengths[k % (sizeof blockLengths / sizeof blockLengths[0])], net.N - first);
    std::vector<double> x(std::size_t(rows) * std::size_t(net.L));
    for (std::int32_t j = 0; j < net.L; ++j)
      for (std::int32_t n = 0; n < rows; ++n)
        x[std::size_t(j) * rows + n] = net.x[std::size_t(j) * net.N + first + n];
    const HostArray block = realMatrix(rows, net.L, x);
    std::vector<const mxArray *> prhs = handles(network);
    prhs[0] = block.get();
    prhs.push_back(state.get());
    mxArray *plhs[3] = {nullptr, nullptr, nullptr};
    const StandinCallResult result =
        standinCall(entry, 3, plhs, int(prhs.size()), prhs.data(), nullptr);
    HostArray Y(plhs[0]), ysum(plhs[1]), next(plhs[2]);
    if (!result.ok || !Y || !ysum || !next) {
      *message = result.ok ? "an output is missing" : result.message;
      return false;
    }
    for (std::int32_t j = 0; j < net.L; ++j)
      std::memcpy(&out->Y[std::size_t(j) * net.N + first], mxGetPr(Y.get()) + std::size_t(j) * rows,
                  std::size_t(rows) * sizeof(double));
    if (rows > 0)
      std::memcpy(&out->ysum[first], mxGetPr(ysum.get()), std::size_t(rows) * sizeof(double));
    state = std::move(next);
    first += rows;
  }
  return true;
}

// A file of records, its header written or checked; null, said why, when
// it cannot be.
std::FILE *openOutputs(const std::string &path, const char *mode) {
  std::FILE *f = std::fopen(path.c_str(), mode);
  char magic[sizeof outputsFileMagic];
  const bool ok = f != nullptr && (mode[0] == 'w'
                                       ? writeRaw(f, outputsFileMagic, sizeof outputsFileMagic)
                                       : readRaw(f, magic, sizeof magic) &&
                                             std::memcmp(magic, outputsFileMagic, sizeof magic) == 0);
  if (!ok) {
    std::fprintf(stderr, "cannot %s %s\n", mode[0] == 'w' ? "write" : "read", path.c_str());
    if (f) std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

int main(int argc, char **argv) {
  std::string path, entryName = "mexFunction", outputPath, statesPath, fromPath;
  bool blocks = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--module=", 9) == 0) path = argv[i] + 9;
    else if (std::strncmp(argv[i], "--entry=", 8) == 0) entryName = argv[i] + 8;
    else if (std::strcmp(argv[i], "--blocks") == 0) blocks = true;
    else if (std::strncmp(argv[i], "--states=", 9) == 0) statesPath = argv[i] + 9;
    else if (std::strncmp(argv[i], "--from=", 7) == 0) fromPath = argv[i] + 7;
    else outputPath = argv[i];
  }
  if (path.empty() || outputPath.empty() || (!blocks && !(statesPath + fromPath).empty()) ||
      !(statesPath.empty() || fromPath.empty())) {
    std::fprintf(stderr,
                 "usage: %s --module=PATH [--entry=NAME] [--blocks [--states=FILE | --from=FILE]] "
                 "OUTPUT_FILE\n",
                 argv[0]);
    return 2;
  }
  std::string error;
  const StandinEntry entry = loadModuleEntry(path, entryName, &error);
  if (entry == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
    return 2;
  }
  std::FILE *file = openOutputs(outputPath, "wb");
  std::FILE *states = statesPath.empty() ? nullptr : openOutputs(statesPath, "wb");
  std::FILE *from = fromPath.empty() ? nullptr : openOutputs(fromPath, "rb");
  if (file == nullptr || (!statesPath.empty() && states == nullptr) ||
      (!fromPath.empty() && from == nullptr))
    return 2;

  int failed = 0;
  for (const NetworkCase &c : networkCases()) {
    const ReferenceNetwork &net = c.net;
    const std::vector<HostArray> args = [&] {
      std::vector<HostArray> a;
      a.push_back(realMatrix(net.N, net.L, net.x));
      a.push_back(realMatrix(net.L, 1, delaysAsDoubles(net)));
      a.push_back(realMatrix(net.L, net.Nb, net.b));
      a.push_back(realMatrix(net.L, net.Na, net.a));
      a.push_back(realMatrix(net.L, net.L, net.A));
      return a;
    }();
    CaseOutputs out;
    if (blocks) {
      HostArray state = realMatrix(0, 0);
      if (from) {
        CaseOutputs made;
        if (!readCase(from, &made) || made.name != c.name || made.colsY != 1) {
          std::fprintf(stderr, "%s: no state for it in %s\n", c.name.c_str(), fromPath.c_str());
          return 2;
        }
        state = realMatrix(made.rowsY, 1, made.Y);
      }
      std::string message;
      if (!renderInBlocks(entry, net, args, state, &out, &message)) {
        std::fprintf(stderr, "%s: a block failed: %s\n", c.name.c_str(), message.c_str());
        ++failed;
        continue;
      }
      if (states) {
        CaseOutputs made;
        made.name = c.name;
        made.rowsY = mxGetM(state.get());
        made.colsY = 1;
        made.Y.assign(mxGetPr(state.get()), mxGetPr(state.get()) + made.rowsY);
        if (!writeCase(states, made)) {
          std::fprintf(stderr, "cannot write %s\n", statesPath.c_str());
          return 2;
        }
      }
    } else {
      const std::vector<const mxArray *> prhs = handles(args);
      mxArray *plhs[2] = {nullptr, nullptr};
      const StandinCallResult result =
          standinCall(entry, 2, plhs, int(prhs.size()), prhs.data(), nullptr);
      const HostArray Y(plhs[0]), ysum(plhs[1]);
      if (!result.ok || !Y || !ysum) {
        std::fprintf(stderr, "%s: the call failed: %s\n", c.name.c_str(), result.message);
        ++failed;
        continue;
      }
      out = outputsOf(Y.get(), ysum.get());
    }
    out.name = c.name;
    if (!writeCase(file, out)) {
      std::fprintf(stderr, "cannot write %s\n", outputPath.c_str());
      return 2;
    }
  }
  if (from) std::fclose(from);
  if ((states && std::fclose(states) != 0) || std::fclose(file) != 0) return 2;
  return failed == 0 ? 0 : 1;
}
