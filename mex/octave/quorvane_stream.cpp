// [Y, ysum, state] = quorvane_stream(x, m, b, a, A, state) as a native
// Octave function: one block of a longer signal, from the state an earlier
// call returned to the state after the block's last sample.
//
// The same checks (mex/arguments.h for the five network arguments,
// mex/state_argument.h for the state), messages and sample loop as the MEX
// modules; the arguments are read where Octave keeps them and the outputs
// are Octave arrays from the start, as quorvane.cpp does it, through what
// the two share (network_arguments.h). Every check and every allocation
// comes before the loop runs. Nothing is kept between calls: the state
// lives in the caller's arrays alone.
#include <cstdint>

#include <octave/oct.h>

#include "core/delay_network.h"
#include "core/network_state.h"
#include "mex/arguments.h"
#include "mex/octave/network_arguments.h"
#include "mex/state_argument.h"
#include "quorvane_stream_help.h"

DEFUN_DLD(quorvane_stream, args, nargout, quorvane_streamHelp) {
  const int nlhs = nargout;
  const int nrhs = args.length();
  if (const char *problem = checkCounts(nlhs, nrhs, 6, 3)) error("quorvane_stream: %s", problem);

  octave_network::CheckedNetwork net;
  octave_network::checkNetwork("quorvane_stream", args, net);
  const CheckedCall &call = net.call;

  NDArray stateData;
  const ArgumentView state =
      nrhs == 6 ? octave_network::viewOf(args(5), stateData) : ArgumentView{};
  const double *historyIn = nullptr;
  if (const char *problem = checkStateArgument(nrhs == 6 ? &state : nullptr, call, &historyIn))
    error("quorvane_stream: %s", problem);

  // Y unfilled, as the loop writes every element (network_arguments.h).
  NDArray Y = octave_network::unfilledMatrix(call.N, call.L);
  NDArray ysum;
  if (nlhs >= 2) ysum = NDArray(dim_vector(call.N, 1), 0.0);
  NDArray stateOut;
  double *historyOut = nullptr;
  if (nlhs == 3) {
    const std::uint64_t length = networkStateLength(call.L, call.d, call.Nb, call.Na);
    stateOut = NDArray(dim_vector(static_cast<octave_idx_type>(length), 1));
    historyOut = stateOut.fortran_vec() + stateHeaderLength(call.L);
  }

  const octave_network::Scratch scratch(call, true);
  runDelayNetworkWithHistoryInScratch(call.x, call.N, call.L, call.d, call.b, call.Nb, call.a,
                                      call.Na, call.A, Y.fortran_vec(),
                                      nlhs >= 2 ? ysum.fortran_vec() : nullptr, historyIn,
                                      historyOut, scratch.s.get(), scratch.y.get());
  if (historyOut) writeNetworkState(stateOut.fortran_vec(), call.L, call.d, call.Nb, call.Na);

  octave_value_list out;
  out(0) = Y;
  if (nlhs >= 2) out(1) = ysum;
  if (nlhs == 3) out(2) = stateOut;
  return out;
}

/*
Tests, in Octave's convention: `test quorvane_stream` runs them once the
package is installed, with the test suite's reference loop (reference_fdn)
and bit-for-bit comparison (assert_same_bits: signed zeros must match, any
NaN matches any NaN) added to the test file when the package is made.

Demo, for `demo quorvane_stream`: an impulse response rendered in blocks,
its tail, and a feedback matrix switched halfway through the decay.
%!demo
%! ## Four lines through a Householder matrix, rendered in blocks of 1024
%! ## samples, as a plug-in would: each call continues where the one before
%! ## ended, so the blocks join into one impulse response, the same bits as
%! ## one quorvane call. After 0.75 s the feedback matrix is switched to a
%! ## permutation: the lines stop mixing, and the decay turns into four
%! ## separate combs whose echoes repeat at their own delays.
%! fs = 44100;
%! m = [1031 1327 1523 1871];
%! g = 10 .^ (-3 * m' / (1.5 * fs));      # -60 dB in 1.5 s
%! b = g; a = ones (4, 1);
%! householder = eye (4) - ones (4) / 2;
%! permutation = eye (4)([2 3 4 1], :);
%! block = 1024;
%! blocks = ceil (1.5 * fs / block);
%! h = zeros (blocks * block, 1);
%! state = [];
%! for k = 1:blocks
%!   x = zeros (block, 4);
%!   if (k == 1)
%!     x(1, :) = 0.5;
%!   endif
%!   A = householder;
%!   if ((k - 1) * block >= 0.75 * fs)
%!     A = permutation;
%!   endif
%!   [~, h((k - 1) * block + (1:block)), state] = quorvane_stream (x, m, b, a, A, state);
%! endfor
%! t = (0:numel (h) - 1)' / fs;
%! plot (t, h);
%! xlabel ("time (s)"); ylabel ("amplitude");
%! title (sprintf ("%d blocks of %d samples; the matrix switched at 0.75 s", blocks, block));

Blocks of many lengths, 0 and 1 among them, each from the state the one
before returned, give one whole render's bits: the reference loop's and
quorvane's. The delays 0, 3 and 9 are longer than some blocks.
%!test
%! rand ("seed", 3);
%! x = 2 * rand (40, 3) - 1;
%! m = [0 3 9];
%! b = 2 * rand (3, 2) - 1;
%! a = [1 + rand(3, 1), 0.4 * rand(3, 1) - 0.2];
%! A = (2 * rand (3) - 1) / 3;
%! [Yr, ysumr] = reference_fdn (x, m, b, a, A);
%! [Yq, ysumq] = quorvane (x, m, b, a, A);
%! assert_same_bits (Yq, Yr);
%! for lengths = {[40], [1 0 2 37], ones(1, 40), [8 0 0 32], [20 20]}
%!   Y = zeros (0, 3); ysum = zeros (0, 1); state = [];
%!   first = 1;
%!   for n = lengths{1}
%!     rows = first:first + n - 1;
%!     [Yk, ysumk, state] = quorvane_stream (x(rows, :), m, b, a, A, state);
%!     Y = [Y; Yk]; ysum = [ysum; ysumk];
%!     first += n;
%!   endfor
%!   assert_same_bits (Y, Yr);
%!   assert_same_bits (ysum, ysumr);
%! endfor

A block of zeros continues the network: the tail after the input.
%!test
%! x = [1 0; 0 0.5];
%! m = [3 11]; b = [1 0.5; 0.5 0]; a = [1 -0.5; 1 0.25]; A = [0.5 0.5; -0.5 0.5];
%! [Y, ysum, state] = quorvane_stream (x, m, b, a, A);
%! [tail, tailsum] = quorvane_stream (zeros (30, 2), m, b, a, A, state);
%! [Yr, ysumr] = reference_fdn ([x; zeros(30, 2)], m, b, a, A);
%! assert_same_bits ([Y; tail], Yr);
%! assert_same_bits ([ysum; tailsum], ysumr);

The state's refusals, after quorvane's checks, and the counts.
%!shared x3, m3, b3, a3, A3, good
%! x3 = [1 0 -2; 0 0.5 0; 0 0 0; 0.25 0 1];
%! m3 = [1; 3; 0];
%! b3 = [1 0.5; 0.25 -0.5; 2 0];
%! a3 = [1 -0.25; 2 0.5; -1 0];
%! A3 = [0.5 -0.5 0.25; 0.5 0.5 0; -0.25 0 0.5];
%! [~, ~, good] = quorvane_stream (x3, m3, b3, a3, A3);
%!error <^quorvane_stream: Too many inputs arguments\.$> quorvane_stream (x3, m3, b3, a3, A3, good, 1)
%!error <^quorvane_stream: At least 5 inputs required\.$> quorvane_stream (x3, m3, b3, a3)
%!error <^quorvane_stream: Too many output arguments\.$> [p, q, r, s] = quorvane_stream (x3, m3, b3, a3, A3)
%!error <^quorvane_stream: Input signal must have length\(m\) channels\.$> quorvane_stream (x3(:, 1:2), m3, b3, a3, A3, "state")
%!error <^quorvane_stream: State must be a real double column vector returned by quorvane_stream\.$> quorvane_stream (x3, m3, b3, a3, A3, single (good))
%!error <^quorvane_stream: State must be a real double column vector returned by quorvane_stream\.$> quorvane_stream (x3, m3, b3, a3, A3, good')
%!error <^quorvane_stream: State is damaged or was not made by quorvane_stream\.$> quorvane_stream (x3, m3, b3, a3, A3, good(1:end - 1))
%!error <^quorvane_stream: State is damaged or was not made by quorvane_stream\.$> quorvane_stream (x3, m3, b3, a3, A3, [good(1:end - 1); good(end) + 1])
%!error <^quorvane_stream: State belongs to a network of other delays, filter lengths or number of lines\.$> quorvane_stream (x3, [1; 4; 0], b3, a3, A3, good)
%!error <^quorvane_stream: State belongs to a network of other delays, filter lengths or number of lines\.$> quorvane_stream (x3, m3, b3(:, 1), a3, A3, good)
*/
