// [Y, ysum] = quorvane(x, m, b, a, A) as a native Octave function.
//
// The same checks (arguments.h), messages and sample loop as the MEX
// modules, without Octave's MEX layer: the arguments' data is read where
// Octave keeps it, and the outputs are Octave arrays from the start, so
// nothing is copied on the way in or out. Messages are reported as
// "quorvane: <message>", the form Octave gives a MEX function's errors.
//
// Memory. Octave allocates with operator new, which throws std::bad_alloc
// when memory runs out; Octave turns that into its own out-of-memory error.
// Everything this function takes (the delay array, the outputs and the
// loop's two scratch blocks) is owned by Octave arrays or smart pointers and
// taken before the loop runs, so a failure anywhere leaks nothing and never
// unwinds through the loop. The scratch blocks are left uninitialised and
// sized as the loop uses them (delays taken as at most N): it touches only
// what it uses of them.
//
// The function keeps no state between calls; the loop throws nothing.
#include <octave/oct.h>

#include "core/delay_network.h"
#include "mex/arguments.h"
#include "mex/octave/network_arguments.h"
#include "quorvane_help.h"

DEFUN_DLD(quorvane, args, nargout, quorvaneHelp) {
  const int nlhs = nargout;
  const int nrhs = args.length();
  if (const char *problem = checkCounts(nlhs, nrhs)) error("quorvane: %s", problem);

  octave_network::CheckedNetwork net;
  octave_network::checkNetwork("quorvane", args, net);
  const CheckedCall &call = net.call;

  // Y is left unfilled, as the loop writes every element of it: most of a
  // new array's cost is the system's first touch of its fresh pages, and
  // Octave's own constructors fill it with zeros, one touch the loop would
  // only repeat. ysum is a sum onto +0, so it keeps Octave's zeros.
  NDArray Y = octave_network::unfilledMatrix(call.N, call.L);
  NDArray ysum;
  if (nlhs == 2) ysum = NDArray(dim_vector(call.N, 1), 0.0);

  const octave_network::Scratch scratch(call, false);
  runDelayNetworkInScratch(call.x, call.N, call.L, call.d, call.b, call.Nb, call.a, call.Na, call.A,
                           Y.fortran_vec(), nlhs == 2 ? ysum.fortran_vec() : nullptr,
                           scratch.s.get(), scratch.y.get());

  octave_value_list out;
  out(0) = Y;
  if (nlhs == 2) out(1) = ysum;
  return out;
}

/*
Tests, in Octave's convention: `test quorvane` runs them once the package is
installed. reference_fdn, the plain reference loop they compare with, is the
test suite's own (tests/matlab/reference_fdn.m); the package's test file
carries a copy of it, added when the package is made.

Demos, for `demo quorvane`: a single comb, a small network, and the
package's reverb demo.
%!demo
%! ## A single feedback comb: one line of 10 ms at 44.1 kHz that feeds 0.7
%! ## of its output back. The impulse returns every 441 samples, 3 dB
%! ## quieter each time; its spectrum has a peak every 100 Hz, 15 dB above
%! ## the troughs between them. The two plots are placed by hand, so that
%! ## titles and labels keep clear of each other in every toolkit.
%! fs = 44100;
%! x = [1; zeros(fs / 2 - 1, 1)];
%! y = quorvane (x, 441, 1, 1, 0.7);
%! t = (0:numel (y) - 1)' / fs;
%! f = (0:numel (y) - 1)' * fs / numel (y);
%! clf;
%! axes ("position", [0.15 0.62 0.78 0.26]);
%! plot (1000 * t, y);
%! xlim ([0 100]);
%! xlabel ("time (ms)"); ylabel ("amplitude");
%! title ("A feedback comb: 441 samples, gain 0.7");
%! axes ("position", [0.15 0.11 0.78 0.26]);
%! plot (f, 20 * log10 (abs (fft (y))));
%! xlim ([0 1000]);
%! xlabel ("frequency (Hz)"); ylabel ("gain (dB)");
%! title ("Its spectrum: peaks 100 Hz apart");

%!demo
%! ## Four combs that feed each other through a Householder matrix (an
%! ## orthogonal matrix: the mixing is lossless), each line with a
%! ## one-pole lowpass that loses 60 dB in 1.2 s at 0 Hz. The echoes
%! ## multiply: ysum, the lines' sum, grows denser as it decays, and its
%! ## level falls by 60 dB in 1.2 s or sooner (the higher frequencies).
%! fs = 44100;
%! m = [1031 1327 1523 1871];
%! g = 10 .^ (-3 * m' / (1.2 * fs));
%! a = [ones(4, 1), -0.4 * ones(4, 1)];
%! b = g * 0.6;                          # gain g at 0 Hz: 0.6 / (1 - 0.4)
%! A = eye (4) - ones (4) / 2;
%! x = zeros (1.5 * fs, 4);
%! x(1, :) = 0.5;
%! [Y, ysum] = quorvane (x, m, b, a, A);
%! t = (0:numel (ysum) - 1)' / fs;
%! clf;
%! axes ("position", [0.15 0.62 0.78 0.26]);
%! plot (t, ysum);
%! xlabel ("time (s)"); ylabel ("amplitude");
%! title ("Four lines through a Householder matrix");
%! axes ("position", [0.15 0.11 0.78 0.26]);
%! frames = reshape (ysum, fs / 100, []);   # 10 ms each
%! energy = mean (frames .^ 2);
%! plot ((0.5:columns (frames)) / 100, 10 * log10 (energy / max (energy) + eps));
%! ylim ([-80 0]); grid on;
%! xlabel ("time (s)"); ylabel ("level (dB)");
%! title ("Level in 10 ms frames, re the loudest");

%!demo
%! ## The package's reverb demo (examples/reverb_demo.m): a 16-line network
%! ## designed for 2 s at low and 0.6 s at high frequencies, rendered,
%! ## measured and used on a test signal. It writes three WAV and three
%! ## PNG files to quorvane_demo in tempdir (), and names each; to choose
%! ## the folder, set output_dir and run reverb_demo.m from the package's
%! ## examples folder (its first lines say how).
%! installed = pkg ("list", "quorvane");
%! output_dir = fullfile (tempdir (), "quorvane_demo");
%! printf ("The reverb demo writes its files to %s\n", output_dir);
%! show_figures = true;
%! run (fullfile (installed{1}.dir, "examples", "reverb_demo.m"));

%!function same_bits (actual, expected)
%!  assert (isa (actual, "double") && isreal (actual));
%!  assert (size (actual), size (expected));
%!  nan_a = isnan (actual(:));
%!  nan_e = isnan (expected(:));
%!  bits_a = typecast (actual(:), "uint64");
%!  bits_e = typecast (expected(:), "uint64");
%!  assert (nan_a, nan_e);
%!  assert (bits_a(! nan_e), bits_e(! nan_e));
%!endfunction

Worked examples: each row x, m, b, a, A, then Y and ysum worked out by hand.
The reference is held to the hand-worked values, the function to both.
%!test
%! cases = {
%!   [1;0;0;0;0;0], 2, 1, 1, 0.5, [0;0;1;0;0.5;0], [0;0;1;0;0.5;0]
%!   [1;0;0;0], 0, [1 0.5], 2, 0.5, ...
%!       [0.5;0.3125;0.0390625;0.0048828125], [0.5;0.3125;0.0390625;0.0048828125]
%!   [1 0;0 0;0 0;0 0;0 0], [1 2], [1 0;0.5 0.5], [1 -0.5;2 0], [0 0.5;0.5 0], ...
%!       [0 0;1 0;0.5 0;0.25 0.125;0.1875 0.1875], [0;1;0.5;0.375;0.375]
%!   [1;2;3], 1, zeros(1, 0), -2, 0.5, [-0;-0;-0], [0;0;0]
%!   ones(3, 2), [0 3], [1;-1], [1;-1], ones(2), [1 -0;1 -0;1 -0], [1;1;1]
%!   [1;0;-1], 0, 1, 0, 0, [Inf;NaN;-Inf], [Inf;NaN;-Inf]
%!   [NaN 1;0 0;0 0], [0 1], [1;1], [1;1], zeros(2), [NaN 0;0 NaN;0 NaN], [NaN;NaN;NaN]
%! };
%! for c = 1:rows (cases)
%!   [x, m, b, a, A, Yw, ysumw] = cases{c, :};
%!   [Yr, ysumr] = reference_fdn (x, m, b, a, A);
%!   same_bits (Yr, Yw);
%!   same_bits (ysumr, ysumw);
%!   [Y, ysum] = quorvane (x, m, b, a, A);
%!   same_bits (Y, Yw);
%!   same_bits (ysum, ysumw);
%! endfor

Empty networks and empty signals.
%!test
%! [Y, ysum] = quorvane (zeros (5, 0), [], zeros (0, 2), zeros (0, 1), []);
%! same_bits (Y, zeros (5, 0));
%! same_bits (ysum, zeros (5, 1));
%! [Y, ysum] = quorvane (zeros (0, 2), [1 2], ones (2, 1), ones (2, 1), eye (2));
%! same_bits (Y, zeros (0, 2));
%! same_bits (ysum, zeros (0, 1));

Seeded random networks of many shapes against the reference, bit for bit:
each row L, N, Nb, Na and the largest delay; the last rows are wide enough
and long enough for the block kernels, and one has no samples.
%!test
%! shapes = [1 40 1 1 0; 1 40 0 1 3; 2 30 1 1 5; 3 40 3 2 4; 4 50 2 4 7; ...
%!           5 25 4 3 2; 8 70 2 2 1; 16 300 2 2 40; 13 200 4 4 20; 3 0 2 2 3];
%! rand ("seed", 7);
%! for c = 1:rows (shapes)
%!   L = shapes(c, 1); N = shapes(c, 2); Nb = shapes(c, 3); Na = shapes(c, 4);
%!   x = 2 * rand (N, L) - 1;
%!   m = floor (rand (1, L) * (shapes(c, 5) + 1)) + 0.5 * rand (1, L);
%!   b = 2 * rand (L, Nb) - 1;
%!   a = [1 + rand(L, 1), 0.4 * rand(L, Na - 1) - 0.2];
%!   A = (2 * rand (L) - 1) / L;
%!   [Yr, ysumr] = reference_fdn (x, m, b, a, A);
%!   [Y, ysum] = quorvane (x, m, b, a, A);
%!   same_bits (Y, Yr);
%!   same_bits (ysum, ysumr);
%!   same_bits (quorvane (x, m', b, a, A), Yr);
%! endfor

A delay far past the signal costs no scratch: with 10 samples, a delay of
10^8 reads only the lead-in's zeros, as one of 10 does, and the loop and
its scratch take it as 10 (the blocks of the delay as given would be
12.8 GB each).
%!test
%! rand ("seed", 30);
%! L = 16;
%! N = 10;
%! x = 2 * rand (N, L) - 1;
%! m = 3 + (0:L-1);
%! m(7) = 1e8;
%! b = 2 * rand (L, 2) - 1;
%! a = [1 + rand(L, 1), 0.4 * rand(L, 1) - 0.2];
%! A = (2 * rand (L) - 1) / L;
%! [Y, ysum] = quorvane (x, m, b, a, A);
%! m(7) = N;
%! [Yr, ysumr] = reference_fdn (x, m, b, a, A);
%! same_bits (Y, Yr);
%! same_bits (ysum, ysumr);

Special values travel by IEEE rules; a complex x counts with its real part;
a sixth and seventh argument of any kind are never read.
%!test
%! x = [Inf 0; -0 NaN; 0 0; 1 -Inf; 0 0; 0 0];
%! args = {x, [1 0], [1 0; -0 1], [1 0.5; -2 0], [0 1; 0 0]};
%! [Yr, ysumr] = reference_fdn (args{:});
%! [Y, ysum] = quorvane (args{:});
%! same_bits (Y, Yr);
%! same_bits (ysum, ysumr);
%! [Y, ysum] = quorvane (complex (x, 1), args{2:end}, {1}, "never read");
%! same_bits (Y, Yr);
%! same_bits (ysum, ysumr);

The nine messages, each from the first check that fails, and the refusals.
%!shared x3, m3, b3, a3, A3
%! x3 = [1 0 -2; 0 0.5 0; 0 0 0; 0.25 0 1];
%! m3 = [1; 3; 0];
%! b3 = [1 0.5; 0.25 -0.5; 2 0];
%! a3 = [1 -0.25; 2 0.5; -1 0];
%! A3 = [0.5 -0.5 0.25; 0.5 0.5 0; -0.25 0 0.5];
%!error <^quorvane: Too many inputs arguments\.$> [p, q, r] = quorvane (x3, m3, b3, a3, A3, 1, 2, 3)
%!error <^quorvane: At least 5 inputs required\.$> [p, q, r] = quorvane (x3, m3, b3, a3)
%!error <^quorvane: Too many output arguments\.$> [p, q, r] = quorvane (x3(:, 1:2), m3 * 1i, b3, a3, A3)
%!error <^quorvane: Input parameter no\. 2 must be real\.$> quorvane (x3(:, 1:2), m3 * 1i, b3, a3, A3)
%!error <^quorvane: Input signal must have length\(m\) channels\.$> quorvane (1:4, 2, 1, 1, 0.5)
%!error <^quorvane: Absorption filter coefficient matrices must have length\(m\) rows\.$> quorvane (x3, m3, 1i * b3(1:2, :), a3, A3)
%!error <^quorvane: Absorption filter coefficient matrices must be real\.$> quorvane (x3, m3, b3, 1i * a3, A3(1:2, 1:2))
%!error <^quorvane: Feedbackmatrix must be of size length\(m\) x length\(m\)\.$> quorvane (x3, m3, b3, a3, 1i * A3(1:2, :))
%!error <^quorvane: Feedbackmatrix must be real\.$> quorvane (x3, m3, b3, a3, 1i * A3)
%!error <^quorvane: Input parameter no\. 1 must be a full double matrix\.$> quorvane (single (x3), m3, b3, a3, A3)
%!error <^quorvane: Input parameter no\. 2 must be a full double matrix\.$> quorvane (x3, int32 (m3), b3, a3, A3)
%!error <^quorvane: Input parameter no\. 5 must be a full double matrix\.$> quorvane (x3, m3, b3, a3, sparse (A3))
%!error <^quorvane: Input parameter no\. 2 has rows but no columns\.$> quorvane (zeros (4, 0), zeros (3, 0), b3, a3, A3)
%!error <^quorvane: Delays must be finite, at least 0 and below 2\^31 samples\.$> quorvane (1, NaN, 1, 1, 0)
%!error <^quorvane: Delays must be finite, at least 0 and below 2\^31 samples\.$> quorvane (1, -1, 1, 1, 0)
%!error <^quorvane: Absorption filter denominator must have at least one column\.$> quorvane (1, 0, 1, zeros (1, 0), 0)
%!error <^quorvane: Signal length, filter lengths and delays are too large\.$> quorvane (1, 2^31 - 0.5, 1, 1, 0)
%!error <^quorvane: Input dimensions must be below 2\^31\.$> quorvane (1, sparse (2^31, 1), 1, 1, 0)
*/
