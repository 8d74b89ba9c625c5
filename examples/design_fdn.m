function net = design_fdn(fs, L, delay_range, t60_dc, t60_nyquist, seed)
%DESIGN_FDN  Design a feedback delay network for quorvane.
%   net = design_fdn(fs, L, delay_range, t60_dc, t60_nyquist, seed)
%
%   fs           sample rate in Hz
%   L            number of delay lines
%   delay_range  [shortest longest] delay in seconds
%   t60_dc       reverberation time at 0 Hz, in seconds
%   t60_nyquist  reverberation time at fs/2, in seconds
%   seed         seed of the random feedback matrix and gains
%
%   net holds quorvane's arguments m (1 x L), b (L x 1), a (L x 2) and
%   A (L x L), the input gains (1 x L, one per line), the output gains
%   (L x 2, a left and a right column) and the design values.

% 1. Delay lengths. Mutually prime lengths keep the lines' echoes from
%    piling up on common multiples, which would be heard as flutter or
%    ringing. Spread the lengths geometrically over the range and move
%    each to the nearest prime not taken yet: distinct primes are
%    mutually prime.
targets = logspace(log10(delay_range(1) * fs), log10(delay_range(2) * fs), L);
candidates = primes(ceil(2 * delay_range(2) * fs));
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
rng(seed);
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
