// Runs every network of networkCases() through a module file, loaded into
// the stand-in host the way the host loads it, and writes what the module
// handed back to a file, which outputs_check compares with the reference
// loop. Built for each platform whose module can run here.
//
// usage: network_outputs --module=PATH [--entry=NAME] OUTPUT_FILE
#include <cstdio>
#include <cstring>
#include <string>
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

}  // namespace

int main(int argc, char **argv) {
  std::string path, entryName = "mexFunction", outputPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--module=", 9) == 0) path = argv[i] + 9;
    else if (std::strncmp(argv[i], "--entry=", 8) == 0) entryName = argv[i] + 8;
    else outputPath = argv[i];
  }
  if (path.empty() || outputPath.empty()) {
    std::fprintf(stderr, "usage: %s --module=PATH [--entry=NAME] OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  std::string error;
  const StandinEntry entry = loadModuleEntry(path, entryName, &error);
  if (entry == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
    return 2;
  }
  // Binary mode matters: text mode on Windows would expand every 0x0A byte, in the header line and
  // inside doubles alike, and shift all that follows.
  std::FILE *file = std::fopen(outputPath.c_str(), "wb");
  if (file == nullptr || !writeRaw(file, outputsFileMagic, sizeof outputsFileMagic)) {
    std::fprintf(stderr, "cannot write %s\n", outputPath.c_str());
    return 2;
  }

  int failed = 0;
  for (const NetworkCase &c : networkCases()) {
    const ReferenceNetwork &net = c.net;
    // The order is the module's argument order: x, m, b, a, A. `args` has to stay alive through
    // the call, since `prhs` holds only pointers to its arrays.
    const std::vector<HostArray> args = [&] {
      std::vector<HostArray> a;
      a.push_back(realMatrix(net.N, net.L, net.x));
      a.push_back(realMatrix(net.L, 1, delaysAsDoubles(net)));
      a.push_back(realMatrix(net.L, net.Nb, net.b));
      a.push_back(realMatrix(net.L, net.Na, net.a));
      a.push_back(realMatrix(net.L, net.L, net.A));
      return a;
    }();
    const std::vector<const mxArray *> prhs = handles(args);
    mxArray *plhs[2] = {nullptr, nullptr};
    const StandinCallResult result =
        standinCall(entry, 2, plhs, int(prhs.size()), prhs.data(), nullptr);
    const HostArray Y(plhs[0]), ysum(plhs[1]);
    // Both outputs were requested, so a call that reports success but leaves either one null
    // counts as failed too.
    if (!result.ok || !Y || !ysum) {
      std::fprintf(stderr, "%s: the call failed: %s\n", c.name.c_str(), result.message);
      // A failed case gets no record and the run goes on, so stderr names each failing case.
      // outputs_check then meets another name, or the end of the file, where this case should be.
      ++failed;
      continue;
    }
    CaseOutputs out = outputsOf(Y.get(), ysum.get());
    out.name = c.name;
    if (!writeCase(file, out)) {
      std::fprintf(stderr, "cannot write %s\n", outputPath.c_str());
      return 2;
    }
  }
  // Buffered bytes may reach the disk only at this point, so a full disk can first show here.
  if (std::fclose(file) != 0) return 2;
  return failed == 0 ? 0 : 1;
}
