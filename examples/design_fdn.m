function net = design_fdn(fs, L, delay_range, t60_dc, t60_nyquist, seed)
%DESIGN_FDN  Design a feedback delay network for quorvane.
%   net = design_fdn(fs, L, delay_range, t60_dc, t60_nyquist)
%   net = design_fdn(fs, L, delay_range, t60_dc, t60_nyquist, seed)
%
%   fs           sample rate in Hz
%   L            number of delay lines
%   delay_range  [shortest longest] delay in seconds, not milliseconds:
%                [0.020 0.045] for 20 to 45 ms. A longest delay of 1 s or
%                more is refused as a range in milliseconds.
%   t60_dc       reverberation time at 0 Hz, in seconds
%   t60_nyquist  reverberation time at fs/2, in seconds
%   seed         seed of the random feedback matrix and gains (default 1):
%                the same seed gives the same network. The random numbers
%                are drawn with the seed set and the generator's state is
%                put back afterwards, so the caller's own random sequence
%                goes on as if design_fdn had not been called.
%
%   net holds quorvane's arguments m (1 x L), b (L x 1), a (L x 2) and
%   A (L x L), the input gains (1 x L, one per line), the output gains
%   (L x 2, a left and a right column) and the design values.
%
%   The delays are distinct primes, so the range must hold enough of
%   them: at 48 kHz, 20 to 45 ms holds 163 primes, while 20 to 21 ms
%   holds 6. A range with fewer primes near it than lines is refused with
%   a message that says so.
%
%   Example: 16 lines of 20 to 45 ms at 48 kHz, 2 s at 0 Hz and 0.6 s at
%   24 kHz, and its impulse response (left channel).
%     net = design_fdn(48000, 16, [0.020 0.045], 2, 0.6);
%     x = zeros(3 * 48000, 16);  x(1, :) = net.input;
%     ir = quorvane(x, net.m, net.b, net.a, net.A) * net.output(:, 1);
%
%   See also quorvane, designed_t60, decay_time, render_many.
if nargin < 5 || nargin > 6
  stop_with_usage('design_fdn', 'net = design_fdn(fs, L, delay_range, t60_dc, t60_nyquist, seed)');
end
if nargin < 6
  seed = 1;
end
validateattributes(fs, {'numeric'}, {'scalar', 'real', 'positive', 'finite'}, 'design_fdn', 'fs', 1);
validateattributes(L, {'numeric'}, {'scalar', 'positive', 'integer'}, 'design_fdn', 'L', 2);
validateattributes(delay_range, {'numeric'}, {'numel', 2, 'real', 'positive', 'finite', ...
                   'nondecreasing'}, 'design_fdn', 'delay_range', 3);
validateattributes(t60_dc, {'numeric'}, {'scalar', 'real', 'positive', 'finite'}, 'design_fdn', 't60_dc', 4);
validateattributes(t60_nyquist, {'numeric'}, {'scalar', 'real', 'positive', 'finite'}, ...
                   'design_fdn', 't60_nyquist', 5);
validateattributes(seed, {'numeric'}, {'scalar', 'nonnegative', 'integer'}, 'design_fdn', 'seed', 6);
if delay_range(2) >= 1
  error('design_fdn:milliseconds', ['design_fdn: delay_range is in seconds: [%g %g] asks for ' ...
        'delays of up to %g s. For %g to %g ms give [%g %g].'], delay_range, delay_range(2), ...
        delay_range, delay_range / 1000);
end

% 1. Delay lengths. Mutually prime lengths keep the lines' echoes from
%    piling up on common multiples, which would be heard as flutter or
%    ringing. Spread the lengths geometrically over the range and move
%    each to the nearest prime not taken yet: distinct primes are
%    mutually prime.
%    The candidates are the primes of the range and the nearest one
%    outside it at each end.
targets = logspace(log10(delay_range(1) * fs), log10(delay_range(2) * fs), L);
candidates = primes(ceil(2 * delay_range(2) * fs) + 3);
low = find(candidates <= delay_range(1) * fs, 1, 'last');
high = find(candidates >= delay_range(2) * fs, 1, 'first');
candidates = candidates(max([low 1]):min([high numel(candidates)]));
if numel(candidates) < L
  error('design_fdn:fewPrimes', ['design_fdn: %d lines need %d distinct prime delays, but ' ...
        '%g to %g s at %g Hz has only %d near it (%d to %d samples): widen the range, ' ...
        'or use fewer lines.'], L, L, delay_range, fs, numel(candidates), ...
        candidates([1 end]));
end
m = zeros(1, L);
for j = 1:L
  [~, k] = min(abs(candidates - targets(j)));
  m(j) = candidates(k);
  candidates(k) = [];
end

% 2. Feedback matrix. An orthogonal matrix mixes the lines without adding
%    or removing energy, so all decay comes from the absorption filters
%    below. The Q factor of a QR decomposition of a Gaussian matrix is a
%    random orthogonal matrix; fixing the signs of R's diagonal makes it
%    uniformly distributed. (hadamard(16) / 4 is a fixed alternative.)
%    The seed is set for this design only: the generators' state goes back
%    to the caller's when the function ends.
previous = rng(seed);
restore = onCleanup(@() rng(previous));
[Q, R] = qr(randn(L));
A = Q * diag(sign(diag(R)));

% 3. Absorption filters. To decay by 60 dB in t60 seconds, a signal must
%    lose 60 / (t60 * fs) dB per sample, so line j, which delays by m(j)
%    samples, needs the gain g = 10^(-3 m(j) / (t60 fs)) per pass. With a
%    different t60 at 0 Hz and at fs/2 each line gets a one-pole lowpass
%        H(z) = b0 / (1 + a1 z^-1)
%    whose gain is g_dc at 0 Hz (z = 1) and g_nyquist at fs/2 (z = -1):
%        a1 = (g_nyquist - g_dc) / (g_nyquist + g_dc),  b0 = g_dc (1 + a1).
g_dc = 10 .^ (-3 * m' / (t60_dc * fs));
g_nyquist = 10 .^ (-3 * m' / (t60_nyquist * fs));
a1 = (g_nyquist - g_dc) ./ (g_nyquist + g_dc);
b = g_dc .* (1 + a1);
a = [ones(L, 1), a1];

% 4. Input and output gains: random signs spread the input over the lines
%    and give two decorrelated outputs for a stereo image.
signs = 2 * (rand(L, 3) > 0.5) - 1;
net = struct('fs', fs, 'm', m, 'b', b, 'a', a, 'A', A, ...
             'input', signs(:, 1)' / sqrt(L), ...
             'output', signs(:, 2:3) / sqrt(L), ...
             't60_dc', t60_dc, 't60_nyquist', t60_nyquist);
end

%!test
%! ## Distinct primes spread over the range, from the primes nearest its
%! ## ends; an orthogonal feedback matrix; absorption that meets both
%! ## reverberation times; gains of one magnitude, as quorvane's shapes.
%! fs = 48000;
%! net = design_fdn (fs, 8, [0.01 0.03], 1.5, 0.4, 3);
%! assert (size (net.m), [1 8]);
%! assert (all (isprime (net.m)) && all (diff (net.m) > 0));
%! assert (net.m([1 end]), [479 1439]);   # nearest 480 and 1440 samples
%! assert (net.A' * net.A, eye (8), 1e-12);
%! assert (designed_t60 (net, [0 fs/2]), [1.5 0.4], 1e-12);
%! assert (size (net.b), [8 1]);
%! assert (net.a(:, 1), ones (8, 1));
%! assert (size (net.a), [8 2]);
%! assert (abs (net.input), ones (1, 8) / sqrt (8));
%! assert (abs (net.output), ones (8, 2) / sqrt (8));
%! assert ([net.fs net.t60_dc net.t60_nyquist], [fs 1.5 0.4]);

%!test
%! ## The seed alone picks the matrix and the gains; the delays and
%! ## filters follow from the range and times.
%! args = {48000, 6, [0.02 0.045], 2, 0.6};
%! first = design_fdn (args{:}, 1);
%! assert (isequal (design_fdn (args{:}, 1), first));
%! other = design_fdn (args{:}, 2);
%! assert (isequal ([other.m; other.b'; other.a'], [first.m; first.b'; first.a']));
%! assert (norm (other.A - first.A) > 0.1);

%!test
%! ## Without a seed the design is seed 1's; the caller's generators go on
%! ## where they were.
%! args = {48000, 6, [0.02 0.045], 2, 0.6};
%! assert (isequal (design_fdn (args{:}), design_fdn (args{:}, 1)));
%! rand ("state", 42); randn ("state", 43);
%! expected = [rand(1, 3), randn(1, 3)];
%! rand ("state", 42); randn ("state", 43);
%! design_fdn (args{:}, 7);
%! assert ([rand(1, 3), randn(1, 3)], expected);

%!test
%! ## A range dense with lines keeps its delays in the range.
%! net = design_fdn (48000, 60, [0.02 0.03], 2, 0.6, 1);
%! assert (all (isprime (net.m)) && numel (unique (net.m)) == 60);
%! assert (net.m(1) >= primes (960)(end) && net.m(end) <= 1447);

%!error <Invalid call to design_fdn> design_fdn ()
%!error <Invalid call to design_fdn> design_fdn (48000, 16, [0.02 0.045], 2)
%!error <delay_range is in seconds: \[20 45\].*give \[0.02 0.045\]> design_fdn (48000, 16, [20 45], 2, 0.6)
%!error <1000 lines need 1000 distinct prime delays.*has only 8 near it \(953 to 1009 samples\)> design_fdn (48000, 1000, [0.02 0.021], 2, 0.6)
%!error <fs \(argument #1\) must be positive> design_fdn (-48000, 16, [0.02 0.045], 2, 0.6)
%!error <L \(argument #2\) must be integer> design_fdn (48000, 2.5, [0.02 0.045], 2, 0.6)
%!error <delay_range \(argument #3\) must be nondecreasing> design_fdn (48000, 16, [0.045 0.02], 2, 0.6)
%!error <t60_nyquist \(argument #5\) must be positive> design_fdn (48000, 16, [0.02 0.045], 2, 0)
%!error <seed \(argument #6\) must be integer> design_fdn (48000, 16, [0.02 0.045], 2, 0.6, 0.5)

%!demo
%! ## A 16-line design for 2 s at 0 Hz and 0.6 s at 24 kHz: its delays, and
%! ## the reverberation time its absorption filters aim for.
%! fs = 48000;
%! net = design_fdn (fs, 16, [0.020 0.045], 2, 0.6);
%! printf ("delays (samples): %s\n", mat2str (net.m));
%! f = linspace (0, fs / 2, 200);
%! plot (f / 1000, designed_t60 (net, f), "linewidth", 1.5);
%! grid on; ylim ([0 2.2]);
%! xlabel ("frequency (kHz)"); ylabel ("reverberation time (s)");
%! title ("What the absorption filters aim for");
